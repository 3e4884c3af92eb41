/*
 * Keeps an indexed binary min-heap: m_heap holds (cost, segment) entries ordered by before, and
 * m_place maps each segment to its heap index, so put and remove reach an entry without searching.
 * Every move of an entry goes through place, which keeps the two arrays in step. reset must size
 * m_place before any put or remove.
 */
#include "CurveMergeQueue.h"

namespace {

// Marks a segment with no entry; no heap index reaches it, as the heap holds at most one entry per
// segment.
constexpr uint32_t kNowhere = 0xFFFFFFFFu;

}  // namespace

void RdcMergeQueue::reset(size_t segments) {
    m_heap.clear();
    m_heap.reserve(segments);
    m_place.assign(segments, kNowhere);
}

void RdcMergeQueue::release() {
    std::vector<Entry>().swap(m_heap);
    std::vector<uint32_t>().swap(m_place);
}

void RdcMergeQueue::put(uint32_t a, double cost) {
    if (m_place[a] == kNowhere) {
        m_heap.push_back({cost, a});  // within the room reserved for every segment
        m_place[a] = uint32_t(m_heap.size() - 1);
        siftUp(m_heap.size() - 1);
        return;
    }
    const size_t at = m_place[a];
    // A lowered cost can only move the entry towards the root, and a raised or equal one only
    // towards the leaves.
    const bool cheaper = cost < m_heap[at].cost;
    m_heap[at].cost = cost;
    if (cheaper)
        siftUp(at);
    else
        siftDown(at);
}

void RdcMergeQueue::remove(uint32_t a) {
    const size_t at = m_place[a];
    if (at == kNowhere) return;
    m_place[a] = kNowhere;
    const Entry last = m_heap.back();
    m_heap.pop_back();
    // The removed entry was the last one, so there is no hole to fill.
    if (at == m_heap.size()) return;
    // The last entry fills the hole, and goes up or down from there.
    place(at, last);
    if (at > 0 && before(last, m_heap[(at - 1) / 2]))
        siftUp(at);
    else
        siftDown(at);
}

void RdcMergeQueue::place(size_t at, const Entry& entry) {
    m_heap[at] = entry;
    m_place[entry.a] = uint32_t(at);
}

void RdcMergeQueue::siftUp(size_t at) {
    // The entry is held aside while parents shift down into the hole, and is written once at its
    // final place.
    const Entry entry = m_heap[at];
    while (at > 0) {
        const size_t parent = (at - 1) / 2;
        if (!before(entry, m_heap[parent])) break;
        place(at, m_heap[parent]);
        at = parent;
    }
    place(at, entry);
}

void RdcMergeQueue::siftDown(size_t at) {
    const Entry entry = m_heap[at];
    const size_t size = m_heap.size();
    for (;;) {
        size_t child = 2 * at + 1;
        if (child >= size) break;
        if (child + 1 < size && before(m_heap[child + 1], m_heap[child])) ++child;
        if (!before(m_heap[child], entry)) break;
        place(at, m_heap[child]);
        at = child;
    }
    place(at, entry);
}
