#include "WorkLoop.h"

void WorkLoop::post(std::function<void()> work) {
    {
        std::lock_guard lock(m_Mutex);
        m_Work.push_back(std::move(work));
    }
    m_Posted.notify_one();
}

bool WorkLoop::runFor(std::chrono::milliseconds timeout) {
    std::deque<std::function<void()>> work;
    {
        std::unique_lock lock(m_Mutex);
        m_Posted.wait_for(lock, timeout, [&] { return !m_Work.empty(); });
        work.swap(m_Work);
    }
    for (auto& item : work) item();
    return !work.empty();
}
