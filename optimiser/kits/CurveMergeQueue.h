// The queue of the curve reducer's mergeable pairs, cheapest first: a binary
// heap of (cost, first segment) in which a segment's pair has at most one
// entry, moved where it belongs when the pair is costed again and taken out
// when the pair goes. So the queue holds no stale entries, and stays as
// small as the path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class RdcMergeQueue {
public:
    // Empty, for pairs of segments 0 to segments - 1; may throw bad_alloc.
    void reset(size_t segments);
    // Frees the storage.
    void release();

    // Queues the pair that segment a begins at the given cost, or moves its
    // entry there.
    void put(uint32_t a, double cost);
    // Takes the pair that segment a begins out of the queue, if there.
    void remove(uint32_t a);

    bool empty() const { return m_heap.empty(); }
    // The first segment of the cheapest pair; on equal costs the earlier
    // segment's, as segment indices grow along the path.
    uint32_t top() const { return m_heap.front().a; }

private:
    struct Entry {
        double cost;
        uint32_t a;
    };

    static bool before(const Entry& x, const Entry& y) { return x.cost < y.cost || (x.cost == y.cost && x.a < y.a); }
    void place(size_t at, const Entry& entry);
    void siftUp(size_t at);
    void siftDown(size_t at);

    std::vector<Entry> m_heap;
    std::vector<uint32_t> m_place;  // per segment: the index of its entry, or kNowhere
};
