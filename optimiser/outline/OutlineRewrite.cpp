/*
 * Collects new edges for runs of one outline. It takes them only when they end at the same point,
 * every edge is writable, and their box fits a rectangle, and it adds each taken box to a running
 * box. Apply sorts the taken runs by first index and hands them to OutlineEdits for a single
 * rebuild.
 */
#include "OutlineRewrite.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

OutlinePoint EndOf(OutlinePoint start, const std::vector<EdgeDeltas>& edges) {
    for (const EdgeDeltas& edge : edges) start = edge.EndFrom(start);
    return start;
}

}  // namespace

bool OutlineRewrite::Offer(const OutlineRun& run, const std::vector<EdgeDeltas>& old, std::vector<EdgeDeltas> edges) {
    if (edges == old) return true;
    // End points are compared, not deltas. For example, lines (5, 0) and (5, 0) may replace a
    // single (10, 0).
    if (EndOf(run.start, edges) != EndOf(run.start, old)) return false;
    if (!std::all_of(edges.begin(), edges.end(), EdgeWritable)) return false;
    const OutlineBox box = EdgesBox(run.start, edges);
    if (!RectCanHold(box)) return false;
    m_Box.Add(box);
    m_Runs.push_back({run, std::move(edges)});
    return true;
}

void OutlineRewrite::Take(OutlineRewrite&& other) {
    m_Box.Add(other.m_Box);
    m_Runs.insert(m_Runs.end(), std::make_move_iterator(other.m_Runs.begin()),
                  std::make_move_iterator(other.m_Runs.end()));
    other.m_Runs.clear();
    // Resets the other rewrite's box so that it reports empty and cannot be counted twice.
    other.m_Box = {};
}

void OutlineRewrite::Apply(CShapeItem& shape) {
    if (m_Runs.empty()) return;
    // OutlineEdits::Apply only looks at the next run, so the runs must be in list order.
    std::sort(m_Runs.begin(), m_Runs.end(), [](const Taken& a, const Taken& b) { return a.run.first < b.run.first; });
    OutlineEdits edits;
    // Replace cannot reject here, because Offer already checked every edge with EdgeWritable.
    for (Taken& taken : m_Runs) edits.Replace(taken.run, std::move(taken.edges));
    edits.Apply(shape);
    m_Runs.clear();
}
