// Work handed to one thread by others: closures posted from any thread, run
// in order by the thread that calls runFor(). The command line's main thread
// and the tests take a run's completions through it; the window has Qt's
// event loop instead.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class WorkLoop {
public:
    void post(std::function<void()> work);
    // Runs what was posted, first waiting up to `timeout` for something to
    // arrive; returns whether anything ran.
    bool runFor(std::chrono::milliseconds timeout);

private:
    std::mutex m_Mutex;
    std::condition_variable m_Posted;
    std::deque<std::function<void()>> m_Work;
};
