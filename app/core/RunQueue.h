// The queue of a run, for both front ends: the driver works on one file at a
// time on a worker thread; each file's completion is handed to the main
// thread, which joins the worker, reports the file and starts the next. The
// run works on its own copy of the tasks: the front end puts each finished
// record back into its list.
//
// Everything here is called on the main thread. The graphic-filter question
// is asked there too, while the worker waits for the answer.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ProgressController.h"

// Runs a closure later on the main thread; callable from any thread.
using PostToMainThread = std::function<void(std::function<void()>)>;

class RunQueueListener {
public:
    virtual ~RunQueueListener() = default;
    // The file at `index` of the run goes to the worker.
    virtual void fileStarted(size_t index, const std::string& path) = 0;
    // The file at `index` ended: `record` is how the run left it ("after" 0
    // when it failed; unchanged when the run was stopped in it).
    virtual void fileFinished(size_t index, const TaskRecord& record) = 0;
    // The last file ended, or the run was stopped.
    virtual void runEnded() = 0;
};

class RunQueue {
public:
    explicit RunQueue(PostToMainThread post);
    // A run still going is stopped, and its worker waited for.
    ~RunQueue();
    RunQueue(const RunQueue&) = delete;
    RunQueue& operator=(const RunQueue&) = delete;

    // Set up the run here before start(); read its results here after.
    ProgressController& sheet() { return m_Sheet; }
    const ProgressController& sheet() const { return m_Sheet; }
    void setListener(RunQueueListener* listener) { m_Listener = listener; }
    // Who answers the graphic-filter question, on the main thread.
    void setFilterQuestion(FilterQuestion* question, FilterCancelFlag* flag);

    // Starts the first file; false, and nothing happens, without tasks or
    // while a run is going on.
    bool start();
    // Asks the run to stop at the next step of the file in work.
    void stop();

    bool inProgress() const { return m_InProgress; }
    bool stopped() const { return m_Sheet.terminateFlag(); }
    // The files ended so far, and the file in work while the run goes on.
    size_t finishedCount() const { return m_Finished; }
    // The path of the file in work (the worker may be replacing its record).
    const std::string& currentPath() const { return m_CurrentPath; }
    // Seconds since the start; the run's length once it has ended.
    double elapsedSeconds() const;

private:
    class FilterRelay;

    void startFile();
    void fileDone();
    void endRun();

    PostToMainThread m_Post;
    ProgressController m_Sheet;
    RunQueueListener* m_Listener = nullptr;
    std::unique_ptr<FilterRelay> m_Relay;
    std::thread m_Worker;
    bool m_InProgress = false;
    size_t m_Finished = 0;
    std::string m_CurrentPath;
    std::chrono::steady_clock::time_point m_Start;
    std::optional<std::chrono::steady_clock::time_point> m_End;
    // Closures posted to the main thread hold it weakly: once the queue is
    // gone they do nothing.
    std::shared_ptr<RunQueue*> m_Alive;
};
