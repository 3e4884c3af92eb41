#include "RunQueue.h"

#include <condition_variable>
#include <mutex>
#include <utility>

// Asks the graphic-filter question on the main thread for the worker, which
// waits for the answer. A queue going away answers "cancel" to a question
// still open, so the worker can end.
class RunQueue::FilterRelay : public FilterQuestion {
public:
    FilterRelay(PostToMainThread post, FilterQuestion* question, FilterCancelFlag* flag)
        : m_Post(std::move(post)), m_Question(question), m_Flag(flag) {}

    FilterAnswer askAboutFilters(const std::string& path) override {
        auto pending = std::make_shared<Pending>();
        {
            std::lock_guard lock(m_Mutex);
            if (m_Abandoned) return {true, false, {}};
            m_Pending = pending;
        }
        m_Post([this, pending, path, alive = std::weak_ptr<bool>(m_Alive)] {
            if (alive.expired()) return;
            Answer(*pending, AnswerAboutFilters(path, m_Question, m_Flag));
        });
        std::unique_lock lock(pending->mutex);
        pending->answered.wait(lock, [&] { return pending->answer.has_value(); });
        return *pending->answer;
    }

    // Called on the main thread before the worker is joined.
    void abandon() {
        std::shared_ptr<Pending> pending;
        {
            std::lock_guard lock(m_Mutex);
            m_Abandoned = true;
            pending = std::move(m_Pending);
        }
        m_Alive.reset();
        if (pending) Answer(*pending, {true, false, {}});
    }

private:
    struct Pending {
        std::mutex mutex;
        std::condition_variable answered;
        std::optional<FilterAnswer> answer;
    };

    static void Answer(Pending& pending, FilterAnswer answer) {
        {
            std::lock_guard lock(pending.mutex);
            if (!pending.answer) pending.answer = std::move(answer);
        }
        pending.answered.notify_one();
    }

    PostToMainThread m_Post;
    FilterQuestion* m_Question;
    FilterCancelFlag* m_Flag;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    std::mutex m_Mutex;
    bool m_Abandoned = false;
    std::shared_ptr<Pending> m_Pending;
};

RunQueue::RunQueue(PostToMainThread post) : m_Post(std::move(post)), m_Alive(std::make_shared<RunQueue*>(this)) {
    setFilterQuestion(nullptr, nullptr);
}

RunQueue::~RunQueue() {
    m_Alive.reset();
    if (!m_Worker.joinable()) return;
    m_Sheet.setTerminateFlag(true);
    m_Relay->abandon();
    m_Worker.join();
}

void RunQueue::setFilterQuestion(FilterQuestion* question, FilterCancelFlag* flag) {
    m_Relay = std::make_unique<FilterRelay>(m_Post, question, flag);
    // The remembered answer is read on the main thread with the question.
    m_Sheet.setFilterQuestion(m_Relay.get());
    m_Sheet.setFilterCancelFlag(nullptr);
}

bool RunQueue::start() {
    if (m_InProgress || m_Sheet.tasks().empty()) return false;
    m_InProgress = true;
    m_Finished = 0;
    m_Start = std::chrono::steady_clock::now();
    m_End.reset();
    m_Sheet.resetResults();
    startFile();
    return true;
}

void RunQueue::stop() {
    if (m_InProgress) m_Sheet.setTerminateFlag(true);
}

double RunQueue::elapsedSeconds() const {
    const auto end = m_End.value_or(std::chrono::steady_clock::now());
    return std::chrono::duration<double>(end - m_Start).count();
}

void RunQueue::startFile() {
    m_Sheet.setCurrentTask(m_Finished);
    m_Sheet.setCurrentProgress(0);
    m_CurrentPath = m_Sheet.tasks()[m_Finished].name;
    if (m_Listener != nullptr) m_Listener->fileStarted(m_Finished, m_CurrentPath);
    m_Worker = std::thread([this, alive = std::weak_ptr<RunQueue*>(m_Alive)] {
        // The driver never throws; its completion always reaches the main
        // thread, which joins this worker there.
        m_Sheet.optimizationTask();
        try {
            m_Post([alive] {
                if (const auto queue = alive.lock()) (*queue)->fileDone();
            });
        } catch (...) {
            // Nothing may leave a worker; without memory to post, the run
            // cannot end by itself, and the queue's end joins this worker.
        }
    });
}

void RunQueue::fileDone() {
    m_Worker.join();
    const size_t index = m_Finished++;
    if (m_Listener != nullptr) m_Listener->fileFinished(index, m_Sheet.tasks()[index]);
    if (!m_Sheet.terminateFlag() && m_Finished < m_Sheet.tasks().size()) {
        startFile();
        return;
    }
    endRun();
}

void RunQueue::endRun() {
    m_InProgress = false;
    m_End = std::chrono::steady_clock::now();
    if (m_Listener != nullptr) m_Listener->runEnded();
}
