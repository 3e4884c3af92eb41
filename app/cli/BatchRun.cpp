#include "BatchRun.h"

#include <chrono>
#include <string>

#include "RunQueue.h"
#include "TerminalProgress.h"
#include "WorkLoop.h"

namespace {

// Prints one line for each file as it ends.
class ResultLines : public RunQueueListener {
public:
    ResultLines(const RunQueue& queue, TerminalProgress* display) : m_Queue(queue), m_Display(display) {}

    void fileStarted(size_t, const std::string&) override {}
    void fileFinished(size_t index, const TaskRecord& task) override {
        if (m_Display == nullptr) return;
        std::string line = "[" + std::to_string(index + 1) + "/" + std::to_string(m_Queue.sheet().tasks().size()) +
                           "] " + task.name + ": ";
        if (m_Queue.stopped())
            line += "stopped";
        else if (task.after == 0)
            line += "failed";
        else
            line += std::to_string(task.before) + " -> " + std::to_string(task.after) + " bytes";
        m_Display->Print(line);
    }
    void runEnded() override {}

private:
    const RunQueue& m_Queue;
    TerminalProgress* m_Display;
};

}  // namespace

void RunBatch(RunQueue& queue, WorkLoop& loop, TerminalProgress* display, const std::atomic<bool>& stopRequested) {
    ResultLines lines(queue, display);
    queue.setListener(&lines);
    queue.start();
    const size_t count = queue.sheet().tasks().size();
    while (queue.inProgress()) {
        loop.runFor(std::chrono::milliseconds(100));
        if (stopRequested) queue.stop();
        if (display != nullptr && queue.inProgress())
            display->Draw(queue.finishedCount() + 1, count, queue.currentPath(), queue.sheet().currentProgress(),
                          queue.elapsedSeconds());
    }
    queue.setListener(nullptr);
}
