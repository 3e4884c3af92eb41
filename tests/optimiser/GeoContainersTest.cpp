/*
 * Exercises the geometry containers and helpers on their edge cases: a growable node array with
 * default and minimum capacities, an open-addressed pair table with prime capacities and a
 * full-cycle probe sequence, a body list that recycles freed cells, and small 2D vector, ordering
 * and rounding functions. Each test builds its own container and checks both results and what a
 * refused call leaves unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "BodyList.h"
#include "Geo2d.h"
#include "GeoArrays.h"
#include "PairHash.h"

namespace {

// std::unique_ptr never calls its deleter on a null pointer, so a failed create is not passed to
// knarDemolish.
struct ArrayDeleter {
    void operator()(_knar_t_* arr) const { knarDemolish(arr); }
};
using NodeArray = std::unique_ptr<_knar_t_, ArrayDeleter>;

struct HashDeleter {
    void operator()(_spaha_t_* table) const { spahaDemolish(table); }
};
using PairTable = std::unique_ptr<_spaha_t_, HashDeleter>;

// Value-initialises the whole record first, so fields other than the key and cost start at zero.
_swfPair_t_ pairOf(uint32_t a, uint32_t b, double cost = 0.0) {
    _swfPair_t_ pair = {};
    pair.key = {a, b};
    pair.cost = cost;
    return pair;
}

// An all-ones argument asks for the default, 64 for both capacity and growth; a growth of zero
// also falls back to 64 while an explicit capacity of 10 is kept.
TEST(GeoArray, CreateTakesDefaultsForAllOnes) {
    NodeArray arr(knarCreate(0xFFFFFFFFu, 0xFFFFFFFFu));
    ASSERT_TRUE(arr);
    EXPECT_EQ(arr->capacity, 64u);
    EXPECT_EQ(arr->growth, 64u);
    EXPECT_EQ(arr->count, 0u);
    NodeArray zeroGrowth(knarCreate(10, 0));
    EXPECT_EQ(zeroGrowth->capacity, 10u);
    EXPECT_EQ(zeroGrowth->growth, 64u);
}

// A capacity of 3 is raised to 8; a capacity of zero releases the storage and leaves items null.
TEST(GeoArray, PutCapRoundsSmallCapacitiesUpAndZeroFrees) {
    NodeArray arr(knarCreate(0, 0xFFFFFFFFu));
    ASSERT_TRUE(knarPutCap(arr.get(), 3));
    EXPECT_EQ(arr->capacity, 8u);
    EXPECT_NE(arr->items, nullptr);
    ASSERT_TRUE(knarPutCap(arr.get(), 0));
    EXPECT_EQ(arr->capacity, 0u);
    EXPECT_EQ(arr->items, nullptr);
}

TEST(GeoArray, PutCapBelowTheCountIsRefused) {
    NodeArray arr(knarCreate(8, 0xFFFFFFFFu));
    for (int i = 0; i < 5; ++i) {
        const _knfNode_t_ node = {double(i), 0.0};
        ASSERT_TRUE(knarAppend(arr.get(), &node));
    }
    // With five elements stored, any capacity below 5, zero included, is refused with 0, and the
    // storage and elements stay as they were.
    EXPECT_EQ(knarPutCap(arr.get(), 4), 0);
    EXPECT_EQ(knarPutCap(arr.get(), 0), 0);
    EXPECT_EQ(arr->capacity, 8u);
    EXPECT_EQ(arr->items[4].x, 4.0);
}

// The expected 125 matches the need plus growth/256 of it: 100 + 100 × 64 / 256 = 125.
TEST(GeoArray, ReserveGrowsByTheGrowthShareOfTheNeed) {
    NodeArray arr(knarCreate(10, 64));
    ASSERT_TRUE(knarReserve(arr.get(), 100));
    EXPECT_EQ(arr->capacity, 125u);
    ASSERT_TRUE(knarReserve(arr.get(), 125));  // fits: no change
    EXPECT_EQ(arr->capacity, 125u);
}

// Appending an element of the array itself checks that the new element's source stays readable
// while the storage moves to a larger block.
TEST(GeoArray, AppendKeepsEarlierElementsAcrossGrowth) {
    NodeArray arr(knarCreate(0, 0xFFFFFFFFu));
    for (int i = 0; i < 1000; ++i) {
        const _knfNode_t_ node = {double(i), double(-i)};
        ASSERT_TRUE(knarAppend(arr.get(), &node));
    }
    // Appending a copy of an element of the array itself survives the move.
    ASSERT_TRUE(knarAppend(arr.get(), &arr->items[0]));
    ASSERT_EQ(arr->count, 1001u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(arr->items[i].y, -i);
    EXPECT_EQ(arr->items[1000].x, 0.0);
    // Empty only resets the count, while shutdown releases the storage and zeroes the capacity.
    knarEmpty(arr.get());
    EXPECT_EQ(arr->count, 0u);
    knarShutdown(arr.get());
    EXPECT_EQ(arr->items, nullptr);
    EXPECT_EQ(arr->capacity, 0u);
}

TEST(GeoArray, GrowthBeyond32BitsFailsAndLeavesTheArray) {
    NodeArray arr(knarCreate(0, 0xFFFFFFFFu));
    const _knfNode_t_ node = {1.0, 2.0};
    ASSERT_TRUE(knarAppend(arr.get(), &node));
    const uint32_t capacity = arr->capacity;
    // Growth needed for an all-ones count cannot fit in 32 bits, so the call returns 0 and the
    // earlier capacity, count and element survive.
    EXPECT_EQ(knarReserve(arr.get(), 0xFFFFFFFFu), 0);
    EXPECT_EQ(arr->capacity, capacity);
    EXPECT_EQ(arr->count, 1u);
    EXPECT_EQ(arr->items[0].y, 2.0);
}

TEST(PairHash, CapacitiesArePrimesOfAtLeastSeven) {
    PairTable table(spahaCreate(0xFFFFFFFFu));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->capacity, 19u);
    struct Case {
        unsigned n;
        uint32_t capacity;
    };
    // Each request is rounded up to a prime of at least 7: 9 gives 11, 20 gives 23, 1 and 5 give
    // 7, and 29 stays 29.
    for (const Case& c : {Case{9, 11}, Case{20, 23}, Case{5, 7}, Case{1, 7}, Case{29, 29}, Case{30, 31}}) {
        ASSERT_TRUE(spahaPutCap(table.get(), c.n)) << c.n;
        EXPECT_EQ(table->capacity, c.capacity) << c.n;
    }
}

TEST(PairHash, GrowsByHalfWhenThreeQuartersWouldBeExceeded) {
    PairTable table(spahaCreate(0xFFFFFFFFu));
    for (uint32_t i = 0; i < 14; ++i) {
        const _swfPair_t_ pair = pairOf(i, i + 1);
        ASSERT_TRUE(spahaInsert(table.get(), &pair));
    }
    EXPECT_EQ(table->capacity, 19u);
    // Room for one more makes 15 records in 19 slots, over 0.75 × 19 = 14.25, so the table grows
    // by half to 28.5 and rounds up to the prime 29; every key must still be found after the
    // rehash.
    ASSERT_TRUE(spahaReserve(table.get(), 1));
    EXPECT_EQ(table->capacity, 29u);
    for (uint32_t i = 0; i < 14; ++i) {
        const _swfPairKey_t_ key = {i, i + 1};
        ASSERT_NE(spahaDirtyFind(table.get(), &key), nullptr) << i;
    }
}

TEST(PairHash, InsertingAStoredKeyFailsAndKeepsTheRecord) {
    PairTable table(spahaCreate(0xFFFFFFFFu));
    const _swfPair_t_ first = pairOf(3, 4, 1.5);
    const _swfPair_t_ second = pairOf(3, 4, 9.0);
    ASSERT_TRUE(spahaInsert(table.get(), &first));
    EXPECT_EQ(spahaInsert(table.get(), &second), 0);
    EXPECT_EQ(table->count, 1u);
    const _swfPairKey_t_ key = {3, 4};
    EXPECT_EQ(spahaDirtyFind(table.get(), &key)->pair.cost, 1.5);
    const _swfPairKey_t_ swapped = {4, 3};
    // Keys are ordered pairs, so (4, 3) is a different key from (3, 4).
    EXPECT_EQ(spahaDirtyFind(table.get(), &swapped), nullptr);
    // FindPlace returns a free slot for a new key and null when the key is already stored.
    EXPECT_EQ(spahaFindPlace(table.get(), &key), nullptr);
}

TEST(PairHash, ProbesVisitEverySlot) {
    PairTable table(spahaCreate(0xFFFFFFFFu));
    for (uint32_t h : {0u, 1u, 17u, 0xFFFFFFFFu, 0x80000000u}) {
        std::set<uint32_t> seen;
        // For every start h, including the all-ones and top-bit values, the first capacity probes
        // must hit capacity distinct slots, so an insert finds a free slot whenever one exists.
        for (uint32_t i = 0; i < table->capacity; ++i) seen.insert(spahaHash(table.get(), h, i));
        EXPECT_EQ(seen.size(), table->capacity) << h;
    }
}

TEST(PairHash, LookupsFollowTheProbeSequence) {
    PairTable table(spahaCreate(0xFFFFFFFFu));
    const _swfPairKey_t_ key = {12, 13};
    const uint32_t h = spahaKeyHash(&key);
    _spahaItm_t_* slots = table->slots;
    for (uint32_t i = 0; i < 5; ++i) {
        ASSERT_EQ(spahaFindPlace(table.get(), &key), &slots[spahaHash(table.get(), h, i)]) << i;
        // Occupy the slot with another key: the next probe is taken.
        slots[spahaHash(table.get(), h, i)].state = 1;
        // Marking the slot with state 1 and a foreign key makes the next call move on to probe i +
        // 1.
        slots[spahaHash(table.get(), h, i)].pair.key = {99, 99};
    }
}

TEST(PairHash, KeysDifferingInHighBitsSpreadOverTheSlots) {
    // Keys that share their low 16 bits must not pile onto a few probe
    // sequences; a table of many such keys still finds each in few probes.
    PairTable table(spahaCreate(0xFFFFFFFFu));
    std::set<uint32_t> hashes;
    for (uint32_t i = 0; i < 4096; ++i) {
        // For i below 4096, i << 16 still fits in 32 bits, so every key differs only in bits 16
        // and above.
        const _swfPairKey_t_ key = {i << 16, (i << 16) + 1};
        hashes.insert(spahaKeyHash(&key));
        const _swfPair_t_ pair = pairOf(key.a, key.b);
        ASSERT_TRUE(spahaInsert(table.get(), &pair));
    }
    EXPECT_GT(hashes.size(), 4000u);
    EXPECT_EQ(table->count, 4096u);
}

TEST(PairHash, EmptyForgetsRecordsAndPutCapZeroFreesSlots) {
    PairTable table(spahaCreate(0xFFFFFFFFu));
    const _swfPair_t_ pair = pairOf(1, 2);
    ASSERT_TRUE(spahaInsert(table.get(), &pair));
    spahaEmpty(table.get());
    EXPECT_EQ(table->count, 0u);
    EXPECT_EQ(spahaDirtyFind(table.get(), &pair.key), nullptr);
    ASSERT_TRUE(spahaPutCap(table.get(), 0));
    EXPECT_EQ(table->capacity, 0u);
    EXPECT_EQ(spahaDirtyFind(table.get(), &pair.key), nullptr);
    // After PutCap(0) the table has no slots; an insert grows it to the smallest capacity, 7.
    ASSERT_TRUE(spahaInsert(table.get(), &pair));  // grows again from nothing
    EXPECT_EQ(table->capacity, 7u);
}

TEST(PairHash, CapacityBeyond32BitsFailsAndKeepsTheTable) {
    PairTable table(spahaCreate(0xFFFFFFFFu));
    const _swfPair_t_ pair = pairOf(1, 2);
    ASSERT_TRUE(spahaInsert(table.get(), &pair));
    // No prime at or above 0xFFFFFFFC fits in 32 bits.
    EXPECT_EQ(spahaPutCap(table.get(), 0xFFFFFFFCu), 0);
    EXPECT_EQ(table->capacity, 19u);
    // A reservation whose growth would not fit fails without a change.
    EXPECT_EQ(spahaReserve(table.get(), 0xFFFFFFF0u), 0);
    EXPECT_EQ(table->capacity, 19u);
    // Both refused calls leave the record in place and findable.
    EXPECT_NE(spahaDirtyFind(table.get(), &pair.key), nullptr);
}

TEST(BodyList, AppendsInOrderAndReusesFreedCells) {
    _kbls_t_* list = kblsCreate();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(kblsFirst(list), nullptr);
    for (uint32_t body : {4u, 7u, 2u}) ASSERT_TRUE(kblsAppend(list, body));
    std::vector<uint32_t> seen;
    for (_knfBody_t_* body = kblsFirst(list); body; body = kblsSucc(list, body)) seen.push_back(*body);
    EXPECT_EQ(seen, (std::vector<uint32_t>{4, 7, 2}));
    EXPECT_EQ(list->count, 3u);

    // The first cell is kept so that the append after Empty can be checked to take that same cell
    // back from the free list.
    _kblsCell_t_* cells = list->first;
    kblsEmpty(list);
    EXPECT_EQ(list->count, 0u);
    EXPECT_EQ(kblsFirst(list), nullptr);
    ASSERT_TRUE(kblsAppend(list, 9u));
    EXPECT_EQ(list->first, cells);  // the first freed cell comes back
    EXPECT_EQ(*kblsFirst(list), 9u);
    EXPECT_EQ(kblsSucc(list, kblsFirst(list)), nullptr);
    kblsDemolish(list);
}

TEST(BodyList, ReserveMakesFreeCells) {
    _kbls_t_* list = kblsCreate();
    ASSERT_TRUE(kblsReserve(list, 3));
    int freeCells = 0;
    for (_kblsCell_t_* cell = list->freeCells; cell; cell = cell->next) ++freeCells;
    EXPECT_EQ(freeCells, 3);
    ASSERT_TRUE(kblsReserve(list, 2));  // enough already
    ASSERT_TRUE(kblsAppend(list, 1u));
    // Shutdown releases the free cells too, leaving freeCells null.
    kblsShutdown(list);
    EXPECT_EQ(list->freeCells, nullptr);
    kblsDemolish(list);
}

TEST(Geo2d, VectorHelpers) {
    const _geoNode2d_t_ a = {4.0, 1.0};
    const _geoNode2d_t_ o = {1.0, 1.0};
    const _geoNode2d_t_ b = {1.0, 5.0};
    // With o as the common origin, oa = (3, 0) and ob = (0, 4): the dot product is 0, the cross
    // product is 3 × 4 = 12 and changes sign when the arguments are swapped, and |a − b|² = 9 + 16
    // = 25.
    EXPECT_EQ(geo2ndot(&a, &o, &b), 0.0);
    EXPECT_EQ(geo2ncrs(&a, &o, &b), 12.0);
    EXPECT_EQ(geo2ncrs(&b, &o, &a), -12.0);
    EXPECT_EQ(geo2nnrm2(&a, &b), 25.0);
    EXPECT_EQ(geo2nnrm(&a, &b), 5.0);
}

TEST(Geo2d, RelationOrdersByYThenX) {
    struct Case {
        _geoNode2d_t_ a, b;
        int expected;
    };
    const Case cases[] = {
        {{0, 0}, {5e-9, -5e-9}, 0},  // both differences below eps
        {{0, 0}, {0, 1}, -1},       {{5, 2}, {0, 1}, 1}, {{0, 1}, {1, 1}, -1}, {{2, 1}, {1, 1}, 1},
    };
    // y decides first: (5, 2) is after (0, 1) despite its larger x, and x decides only between
    // equal y; differences within eps count as equal.
    for (const Case& c : cases) EXPECT_EQ(geo2nrel(&c.a, &c.b, 1e-8), c.expected) << c.a.x << "," << c.a.y;
}

TEST(Geo2d, RoundedDeltaRoundsHalvesUpAndRefusesOverflow) {
    int delta = 0;
    ASSERT_TRUE(geo2nRoundedDelta(0.0, 2.5, &delta));
    EXPECT_EQ(delta, 3);
    ASSERT_TRUE(geo2nRoundedDelta(0.0, -2.5, &delta));
    // Halves round towards positive infinity: 2.5 gives 3 and −2.5 gives −2; a 6e9 delta beyond
    // int, or a NaN, is refused.
    EXPECT_EQ(delta, -2);
    EXPECT_FALSE(geo2nRoundedDelta(-3e9, 3e9, &delta));
    EXPECT_FALSE(geo2nRoundedDelta(0.0, std::numeric_limits<double>::quiet_NaN(), &delta));
}

}  // namespace
