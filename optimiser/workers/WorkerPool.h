// Threads for the items a pass handles each on its own (shapes, glyphs,
// pictures, sounds, video streams), and the walk that hands the items to
// them while the pass still takes the results in item order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    // `threads` in all, the calling thread included: threads - 1 are started
    // (fewer when the system refuses more). 0 stands for the machine's cores.
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned Threads() const { return m_Threads; }

private:
    friend class OrderedRun;

    // Takes one queued task and runs it on the calling thread, `lock` (on
    // m_Mutex) released meanwhile; false when none is queued.
    bool RunQueued(std::unique_lock<std::mutex>& lock);
    void Serve();

    unsigned m_Threads;
    std::mutex m_Mutex;
    std::condition_variable m_Queued;
    std::deque<std::function<void()>> m_Queue;
    bool m_Closing = false;
    std::vector<std::thread> m_Workers;
};

// The machine's hardware threads; 1 when it cannot be told.
unsigned MachineThreads();

// Calls work(i) for every i below count, on the pool's threads and on the
// calling thread, and finish(i) on the calling thread in the order of i, as
// soon as work(i) has ended and finish(i - 1) has run: work handles an item
// on its own, finish puts what it made where other items could see it.
// At most four items per thread are begun and not yet finished: what waits
// for its finish stays bounded, and a thread that the system holds back
// with the next item to finish does not stop the others at once. An exception out of work(i) or
// finish(i) comes out of this call once the items in work have ended,
// with no finish called for i or any later item. Without a pool, or with a
// pool of one thread, each item's work and finish run in turn on the
// calling thread. `finish` may be empty.
void RunInOrder(WorkerPool* pool, size_t count, const std::function<void(size_t)>& work,
                const std::function<void(size_t)>& finish = {});
