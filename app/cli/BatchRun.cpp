#include "BatchRun.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "OutputPath.h"
#include "TerminalProgress.h"

namespace {

// Wakes the main thread whenever the worker reaches a step or ends its file.
class WorkerSignal : public ProgressObserver {
public:
    void taskStarted(const std::string&) override { Notify(false); }
    void currentProgressChanged(int32_t) override { Notify(false); }
    void Finished() { Notify(true); }

    // Waits for a change or the timeout; true once the file is done.
    bool Wait(std::chrono::milliseconds timeout) {
        std::unique_lock lock(m_Mutex);
        m_Changed.wait_for(lock, timeout, [&] { return m_Finished || m_Pending; });
        m_Pending = false;
        return m_Finished;
    }

private:
    void Notify(bool finished) {
        {
            std::lock_guard lock(m_Mutex);
            m_Pending = true;
            m_Finished = m_Finished || finished;
        }
        m_Changed.notify_one();
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Pending = false;
    bool m_Finished = false;
};

std::string ResultLine(const ProgressController& sheet, size_t index, size_t count) {
    const TaskRecord& task = sheet.tasks()[index];
    std::string line = "[";
    line += std::to_string(index + 1);
    line += "/";
    line += std::to_string(count);
    line += "] ";
    line += task.name;
    line += ": ";
    if (sheet.terminateFlag()) return line + "stopped";
    if (task.after == 0) return line + "failed";
    return line + std::to_string(task.before) + " -> " + std::to_string(task.after) + " bytes";
}

}  // namespace

std::vector<TaskRecord> TasksForFiles(const std::vector<std::string>& files) {
    std::vector<TaskRecord> tasks;
    std::set<std::string> seen;
    for (const std::string& file : files) {
        std::error_code error;
        std::filesystem::path path = std::filesystem::absolute(file, error);
        if (error) path = file;
        const std::string name = path.lexically_normal().string();
        if (!seen.insert(name).second) continue;
        const uintmax_t size = std::filesystem::file_size(name, error);
        tasks.push_back({name, error ? 0 : static_cast<int64_t>(size), 0});
    }
    return tasks;
}

std::optional<std::filesystem::path> SharedOutputPath(const std::vector<TaskRecord>& tasks, const std::string& suffix,
                                                      const std::filesystem::path& folder) {
    std::set<std::filesystem::path> outputs;
    for (const TaskRecord& task : tasks) {
        const auto output = OutputPathFor(task.name, suffix, folder);
        if (output && !outputs.insert(output->lexically_normal()).second) return output;
    }
    return std::nullopt;
}

void RunBatch(ProgressController& sheet, TerminalProgress* display, const std::atomic<bool>& stopRequested) {
    const size_t count = sheet.tasks().size();
    const auto start = std::chrono::steady_clock::now();
    for (size_t index = 0; index < count && !sheet.terminateFlag(); ++index) {
        sheet.setCurrentTask(index);
        // Read before the worker starts: it replaces the record when done.
        const std::string name = sheet.tasks()[index].name;
        WorkerSignal signal;
        sheet.setObserver(&signal);
        std::thread worker([&] {
            sheet.optimizationTask();
            signal.Finished();
        });
        for (bool finished = false; !finished;) {
            finished = signal.Wait(std::chrono::milliseconds(100));
            if (stopRequested) sheet.setTerminateFlag(true);
            if (display != nullptr) {
                const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
                display->Draw(index + 1, count, name, sheet.currentProgress(), elapsed.count());
            }
        }
        worker.join();
        sheet.setObserver(nullptr);
        if (display != nullptr) display->Print(ResultLine(sheet, index, count));
    }
}
