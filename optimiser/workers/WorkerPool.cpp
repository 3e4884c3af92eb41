#include "WorkerPool.h"

#include <atomic>
#include <exception>
#include <system_error>

WorkerPool::WorkerPool(unsigned threads) : m_Threads(threads == 0 ? MachineThreads() : threads) {
    m_Workers.reserve(m_Threads - 1);
    try {
        for (unsigned i = 1; i < m_Threads; ++i) m_Workers.emplace_back([this] { Serve(); });
    } catch (const std::system_error&) {
        // The system gives no more threads: the pool works with those it has.
        m_Threads = static_cast<unsigned>(m_Workers.size()) + 1;
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(m_Mutex);
        m_Closing = true;
    }
    m_Queued.notify_all();
    for (std::thread& worker : m_Workers) worker.join();
}

bool WorkerPool::RunQueued(std::unique_lock<std::mutex>& lock) {
    if (m_Queue.empty()) return false;
    std::function<void()> task = std::move(m_Queue.front());
    m_Queue.pop_front();
    lock.unlock();
    task();
    lock.lock();
    return true;
}

void WorkerPool::Serve() {
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Queued.wait(lock, [this] { return m_Closing || !m_Queue.empty(); });
        if (!RunQueued(lock)) return;
    }
}

unsigned MachineThreads() {
    const unsigned threads = std::thread::hardware_concurrency();
    return threads == 0 ? 1 : threads;
}

// One RunInOrder on a pool. Its tasks refer to it, so it lasts until every
// task it posted has ended, also when an item failed.
class OrderedRun {
public:
    OrderedRun(WorkerPool& pool, size_t count, const std::function<void(size_t)>& work)
        : m_Pool(pool), m_Work(work), m_Done(count, false), m_Errors(count), m_Window(4 * size_t{pool.Threads()}) {}

    ~OrderedRun() {
        m_Stopped = true;
        std::unique_lock lock(m_Pool.m_Mutex);
        while (m_Outstanding > 0) {
            if (!m_Pool.RunQueued(lock)) m_ItemDone.wait(lock);
        }
    }

    OrderedRun(const OrderedRun&) = delete;
    OrderedRun& operator=(const OrderedRun&) = delete;

    // Waits for item `next`, the caller taking queued tasks meanwhile, after
    // posting the items that fit the window; rethrows what its work threw.
    void AwaitItem(size_t next) {
        while (m_Posted < m_Done.size() && m_Posted < next + m_Window) PostItem(m_Posted++);
        std::unique_lock lock(m_Pool.m_Mutex);
        while (!m_Done[next]) {
            if (!m_Pool.RunQueued(lock)) m_ItemDone.wait(lock);
        }
        if (m_Errors[next]) std::rethrow_exception(m_Errors[next]);
    }

private:
    void PostItem(size_t index) {
        std::function<void()> task = [this, index] { RunItem(index); };
        {
            std::lock_guard lock(m_Pool.m_Mutex);
            m_Pool.m_Queue.push_back(std::move(task));
            ++m_Outstanding;
        }
        m_Pool.m_Queued.notify_one();
    }

    void RunItem(size_t index) {
        std::exception_ptr error;
        // Items after a failed one are not worth their work: the caller
        // only waits for them to end.
        if (!m_Stopped) {
            try {
                m_Work(index);
            } catch (...) {
                error = std::current_exception();
            }
        }
        std::lock_guard lock(m_Pool.m_Mutex);
        m_Errors[index] = error;
        m_Done[index] = true;
        --m_Outstanding;
        m_ItemDone.notify_all();
    }

    WorkerPool& m_Pool;
    const std::function<void(size_t)>& m_Work;
    // Guarded by the pool's mutex.
    std::vector<bool> m_Done;
    std::vector<std::exception_ptr> m_Errors;
    size_t m_Outstanding = 0;
    std::condition_variable m_ItemDone;
    // The caller's own.
    const size_t m_Window;
    size_t m_Posted = 0;
    std::atomic<bool> m_Stopped{false};
};

void RunInOrder(WorkerPool* pool, size_t count, const std::function<void(size_t)>& work,
                const std::function<void(size_t)>& finish) {
    if (pool == nullptr || pool->Threads() <= 1 || count <= 1) {
        for (size_t i = 0; i < count; ++i) {
            work(i);
            if (finish) finish(i);
        }
        return;
    }
    OrderedRun run(*pool, count, work);
    for (size_t i = 0; i < count; ++i) {
        run.AwaitItem(i);
        if (finish) finish(i);
    }
}
