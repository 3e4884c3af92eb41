// The worker pool's ordered walk over independent items, and the log of a
// pass whose items report from several threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Document.h"
#include "ItemsInOrder.h"
#include "RecordingSink.h"
#include "WorkerPool.h"

namespace {

using namespace std::chrono_literals;

// Every walk: each item's work once, the finishes in item order, each after
// its own work, and never more than four items per thread between work and
// finish.
TEST(WorkerPool, FinishesComeInItemOrderAfterTheirWork) {
    for (const unsigned threads : {1u, 2u, 3u, 8u}) {
        WorkerPool pool(threads);
        for (const size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{200}}) {
            SCOPED_TRACE(::testing::Message() << threads << " threads, " << count << " items");
            std::vector<std::atomic<int>> worked(count);
            std::vector<size_t> finished;
            std::atomic<int> begun{0};
            int mostPending = 0;
            RunInOrder(
                &pool, count,
                [&](size_t i) {
                    ++begun;
                    // Later items end sooner, so the order comes from the walk.
                    std::this_thread::sleep_for(std::chrono::microseconds((count - i) % 5 * 100));
                    ++worked[i];
                },
                [&](size_t i) {
                    EXPECT_EQ(worked[i].load(), 1);
                    mostPending = std::max(mostPending, begun.load() - static_cast<int>(finished.size()));
                    finished.push_back(i);
                });
            ASSERT_EQ(finished.size(), count);
            for (size_t i = 0; i < count; ++i) {
                EXPECT_EQ(finished[i], i);
                EXPECT_EQ(worked[i].load(), 1);
            }
            EXPECT_LE(mostPending, static_cast<int>(4 * threads));
        }
    }
}

// Item 0 cannot end before item 1 has begun: only a walk that really runs
// two items at once gets through.
TEST(WorkerPool, ItemsRunAtOnce) {
    WorkerPool pool(2);
    std::atomic<bool> secondBegun{false};
    bool waitedInVain = false;
    RunInOrder(&pool, 2, [&](size_t i) {
        if (i == 1) {
            secondBegun = true;
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!secondBegun && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
        waitedInVain = !secondBegun;
    });
    EXPECT_FALSE(waitedInVain);
}

// A failing item: the first failure in item order comes out, after the
// finishes of the items before it and of none after.
TEST(WorkerPool, TheFirstFailureInItemOrderComesOut) {
    struct Case {
        unsigned threads;
        bool failInFinish;
    };
    for (const Case c : {Case{1, false}, Case{4, false}, Case{1, true}, Case{4, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.threads << " threads, failing in " << (c.failInFinish ? "finish" : "work"));
        WorkerPool pool(c.threads);
        std::vector<size_t> finished;
        std::string caught;
        try {
            RunInOrder(
                &pool, 40,
                [&](size_t i) {
                    // Item 9 fails last, item 5 first: the walk still reports 5.
                    std::this_thread::sleep_for(i == 5 ? 5ms : 0ms);
                    if (!c.failInFinish && (i == 5 || i == 9)) throw std::runtime_error("item " + std::to_string(i));
                },
                [&](size_t i) {
                    if (c.failInFinish && i == 5) throw std::runtime_error("item 5");
                    finished.push_back(i);
                });
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
        EXPECT_EQ(caught, "item 5");
        EXPECT_EQ(finished, (std::vector<size_t>{0, 1, 2, 3, 4}));
    }
}

// Two callers on one pool, each with its own walk.
TEST(WorkerPool, CallersShareAPool) {
    WorkerPool pool(4);
    std::vector<std::vector<size_t>> finished(2);
    auto walk = [&](size_t caller) {
        RunInOrder(
            &pool, 300, [](size_t) { std::this_thread::yield(); }, [&](size_t i) { finished[caller].push_back(i); });
    };
    std::thread other(walk, 1);
    walk(0);
    other.join();
    for (const auto& one : finished) {
        ASSERT_EQ(one.size(), 300u);
        for (size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i], i);
    }
}

// Items report through the document's sink and through objects of the
// movie while their work runs on any thread: the log is the one a single
// thread writes, and the document gets its own sink back.
TEST(WorkerPool, ReportsReachTheLogInItemOrder) {
    constexpr size_t Items = 24;
    auto logOf = [&](unsigned threads) {
        CSWF doc(nullptr, NoItemStyle, false);
        RecordingSink sink;
        doc.m_pMessages = &sink;
        std::vector<std::unique_ptr<CTag>> reporters;
        for (size_t i = 0; i < Items; ++i) reporters.push_back(std::make_unique<CTag>(&doc, NoItemStyle));
        WorkerPool pool(threads);
        RunItemsInOrder(
            &doc, &pool, Items,
            [&](size_t i) {
                std::this_thread::sleep_for(std::chrono::microseconds((Items - i) * 200));
                doc.m_pMessages->AddString("work %zu", i);
                reporters[i]->Report(0x8008, static_cast<int64_t>(i), 3, "tag %d", static_cast<int>(i));
                if (i % 3 == 0) reporters[i]->Report(0x8001, 0, 4);
                if (i == 7) doc.m_pMessages->foundFilter();
                // The reporter is gone before its report reaches the log.
                reporters[i].reset();
            },
            [&](size_t i) { doc.m_pMessages->AddString("finish %zu", i); });
        EXPECT_EQ(doc.m_pMessages, &sink);
        return sink;
    };
    const RecordingSink alone = logOf(1);
    ASSERT_EQ(alone.strings.size(), 2 * Items);
    ASSERT_EQ(alone.messages.size(), Items + Items / 3);
    EXPECT_EQ(alone.order.substr(0, 14), "smmssmssmssmms");
    EXPECT_EQ(alone.strings[1], "finish 0");
    EXPECT_EQ(alone.messages[0].source, "CTag");
    EXPECT_EQ(alone.messages[0].detail, "tag 0");

    const RecordingSink shared = logOf(4);
    EXPECT_EQ(shared.order, alone.order);
    EXPECT_EQ(shared.strings, alone.strings);
    ASSERT_EQ(shared.messages.size(), alone.messages.size());
    for (size_t i = 0; i < alone.messages.size(); ++i) {
        const RecordedMessage& a = alone.messages[i];
        const RecordedMessage& b = shared.messages[i];
        EXPECT_EQ(std::tie(b.code, b.value, b.level, b.source, b.detail),
                  std::tie(a.code, a.value, a.level, a.source, a.detail));
    }
    EXPECT_EQ(shared.filters, 1);
}

// A failing item leaves the document with its own sink.
TEST(WorkerPool, AFailureGivesTheSinkBack) {
    CSWF doc(nullptr, NoItemStyle, false);
    RecordingSink sink;
    doc.m_pMessages = &sink;
    WorkerPool pool(3);
    EXPECT_THROW(RunItemsInOrder(&doc, &pool, 10,
                                 [&](size_t i) {
                                     doc.m_pMessages->AddString("work %zu", i);
                                     if (i == 4) throw std::runtime_error("item 4");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(doc.m_pMessages, &sink);
    EXPECT_EQ(sink.strings, (std::vector<std::string>{"work 0", "work 1", "work 2", "work 3"}));
}

}  // namespace
