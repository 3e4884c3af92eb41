#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <utility>

#include "CurveMergeQueue.h"

namespace {

// Random puts (new pairs, and pairs costed again higher or lower), removals
// and equal costs, each followed by a look at the top: the queue always
// offers what a sorted set of the pairs in it offers.
TEST(CurveMergeQueue, TopIsTheCheapestPairAndTheEarliestOnEqualCosts) {
    constexpr uint32_t kSegments = 300;
    std::mt19937 rng(11);
    RdcMergeQueue queue;
    queue.reset(kSegments);
    std::set<std::pair<double, uint32_t>> expected;
    std::map<uint32_t, double> costs;
    for (int op = 0; op < 20000; ++op) {
        const uint32_t a = rng() % kSegments;
        if (rng() % 3 == 0) {
            queue.remove(a);
            if (costs.count(a)) expected.erase({costs[a], a});
            costs.erase(a);
        } else {
            const double cost = double(rng() % 50);  // few values: many ties
            queue.put(a, cost);
            if (costs.count(a)) expected.erase({costs[a], a});
            costs[a] = cost;
            expected.insert({cost, a});
        }
        ASSERT_EQ(queue.empty(), expected.empty()) << "after operation " << op;
        if (!expected.empty()) {
            ASSERT_EQ(queue.top(), expected.begin()->second) << "after operation " << op;
        }
    }
}

TEST(CurveMergeQueue, ResetEmptiesAndTakesNewSegments) {
    RdcMergeQueue queue;
    queue.reset(4);
    queue.put(3, 1.0);
    queue.put(1, 1.0);
    EXPECT_EQ(queue.top(), 1u);
    queue.reset(8);
    EXPECT_TRUE(queue.empty());
    queue.put(7, 2.0);
    queue.remove(5);  // never queued
    EXPECT_EQ(queue.top(), 7u);
    queue.remove(7);
    EXPECT_TRUE(queue.empty());
}

}  // namespace
