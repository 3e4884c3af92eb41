#include "ShapeOutline.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "OutlineRuns.h"
#include "ShapeItem.h"

namespace {

// An edge of an area as joining takes it: one of the runs' edges, turned
// when the area lies on the edge's left. Areas refer to the runs' edges
// rather than copy them, so a shape's edges are held once however many
// areas they bound.
struct AreaEdge {
    const OutlineEdge* edge;
    bool reversed;

    QPointF From() const { return reversed ? edge->to : edge->from; }
    QPointF To() const { return reversed ? edge->from : edge->to; }
    AreaEdge Turned() const { return {edge, !reversed}; }
};

void AppendEdge(QPainterPath& path, bool curved, QPointF control, QPointF to) {
    if (curved)
        path.quadTo(control, to);
    else
        path.lineTo(to);
}

// Adds a run's edges to an open path, moving only where the run does not
// go on from the path's end.
void AppendRun(QPainterPath& path, const std::vector<OutlineEdge>& edges) {
    for (const OutlineEdge& e : edges) {
        if (path.elementCount() == 0 || path.currentPosition() != e.from) path.moveTo(e.from);
        AppendEdge(path, e.curved, e.control, e.to);
    }
}

// Odd multipliers for hashing points, drawn once per process: with fixed
// ones a movie could be made whose points all fall in one run of the table,
// and joining its edges would take time quadratic in their number. The
// contours do not depend on them.
struct HashKeys {
    uint64_t x, y, mix;
};

const HashKeys& Keys() {
    static const HashKeys keys = [] {
        static const char anchor = 0;  // where the program was loaded
        uint64_t state = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                         reinterpret_cast<uintptr_t>(&anchor);
        // SplitMix64: every output bit depends on every bit of the state.
        const auto next = [&state] {
            uint64_t z = (state += 0x9E3779B97F4A7C15u);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
            return (z ^ (z >> 31)) | 1;
        };
        return HashKeys{next(), next(), next()};
    }();
    return keys;
}

// The path elements an edge adds: Qt keeps a curve as a cubic of three.
int ElementsOf(const AreaEdge& e) { return e.edge->curved ? 3 : 1; }

// The edges that start and that end at each point, lowest index first.
// Points are numbered once, through a hash table of the edges' ends, so
// joining looks edges up by number: no search, no sort and no allocation
// per point, which a few hundred thousand edges would pay for dearly.
class EdgesAtPoints {
public:
    explicit EdgesAtPoints(const std::vector<AreaEdge>& edges) : m_Edges(edges) {
        const size_t count = edges.size();
        // Slot 2i is where edge i starts, slot 2i + 1 where it ends.
        m_PointOf.resize(2 * count);
        // Each entry holds the first slot at a point; at most half full.
        const size_t tableSize = std::bit_ceil(std::max<size_t>(16, 4 * count));
        const int shift = 64 - std::countr_zero(tableSize);
        std::vector<uint32_t> table(tableSize, Free);
        uint32_t points = 0;
        for (size_t slot = 0; slot < 2 * count; ++slot) {
            const QPointF p = End(slot);
            for (size_t at = Hash(p) >> shift;; at = (at + 1) & (tableSize - 1)) {
                if (table[at] == Free) {
                    table[at] = static_cast<uint32_t>(slot);
                    m_PointOf[slot] = points++;
                    break;
                }
                if (SamePoint(End(table[at]), p)) {
                    m_PointOf[slot] = m_PointOf[table[at]];
                    break;
                }
            }
        }
        m_Starting = EdgeLists(points, 0);
        m_Ending = EdgeLists(points, 1);
    }

    uint32_t From(size_t edge) const { return m_PointOf[2 * edge]; }
    uint32_t To(size_t edge) const { return m_PointOf[2 * edge + 1]; }
    // Takes the unused edge of lowest index that starts (or ends) at `point`.
    std::optional<uint32_t> TakeStarting(uint32_t point, const std::vector<bool>& used) {
        return Take(m_Starting, point, used);
    }
    std::optional<uint32_t> TakeEnding(uint32_t point, const std::vector<bool>& used) {
        return Take(m_Ending, point, used);
    }

private:
    static constexpr uint32_t Free = UINT32_MAX;

    // Per point, its edges in `edges[offsets[p]]` up to `offsets[p + 1]`;
    // `next[p]` passes over those already used.
    struct Lists {
        std::vector<uint32_t> offsets, edges, next;
    };

    QPointF End(size_t slot) const {
        const AreaEdge& e = m_Edges[slot / 2];
        return slot % 2 == 0 ? e.From() : e.To();
    }

    // Exactly equal: QPointF's own comparison is fuzzy, which no hash can follow.
    static bool SamePoint(QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); }

    // Equal points hash alike: adding 0 turns -0 into 0, which compares equal.
    static uint64_t Hash(QPointF p) {
        const HashKeys& keys = Keys();
        const auto x = std::bit_cast<uint64_t>(p.x() + 0.0), y = std::bit_cast<uint64_t>(p.y() + 0.0);
        uint64_t h = x * keys.x + y * keys.y;
        h ^= h >> 32;
        return h * keys.mix;
    }

    Lists EdgeLists(uint32_t points, size_t end) const {
        Lists lists;
        lists.offsets.assign(size_t{points} + 1, 0);
        const size_t count = m_Edges.size();
        for (size_t i = 0; i < count; ++i) ++lists.offsets[m_PointOf[2 * i + end] + 1];
        for (uint32_t p = 0; p < points; ++p) lists.offsets[p + 1] += lists.offsets[p];
        lists.next.assign(lists.offsets.begin(), lists.offsets.end() - 1);
        lists.edges.resize(count);
        std::vector<uint32_t> fill = lists.next;
        for (size_t i = 0; i < count; ++i) lists.edges[fill[m_PointOf[2 * i + end]]++] = static_cast<uint32_t>(i);
        return lists;
    }

    static std::optional<uint32_t> Take(Lists& lists, uint32_t point, const std::vector<bool>& used) {
        uint32_t& at = lists.next[point];
        while (at < lists.offsets[point + 1] && used[lists.edges[at]]) ++at;
        if (at == lists.offsets[point + 1]) return std::nullopt;
        return lists.edges[at++];
    }

    const std::vector<AreaEdge>& m_Edges;
    std::vector<uint32_t> m_PointOf;
    Lists m_Starting, m_Ending;
};

// Joins edges that all have the style on their right into contours: each
// contour goes on from the end of an edge with an unused edge that starts
// there, and closes when it comes back to its start. Where no edge starts
// there, an edge that ends there is taken backwards: movies whose edges
// give the wrong side still draw their areas, as Flash draws them. The
// contours are found first and written after, so the path is sized once.
QPainterPath JoinContours(const std::vector<AreaEdge>& edges, Qt::FillRule rule) {
    std::vector<AreaEdge> order;  // the edges as the contours take them
    std::vector<size_t> contourEnds;
    {
        EdgesAtPoints at(edges);
        std::vector<bool> used(edges.size(), false);
        order.reserve(edges.size());
        for (size_t first = 0; first < edges.size(); ++first) {
            if (used[first]) continue;
            const QPointF start = edges[first].From();
            AreaEdge current = edges[first];
            uint32_t point = at.To(first);  // where the contour has got to
            used[first] = true;
            while (true) {
                order.push_back(current);
                if (current.To() == start) break;
                if (const auto next = at.TakeStarting(point, used)) {
                    current = edges[*next];
                    point = at.To(*next);
                    used[*next] = true;
                } else if (const auto back = at.TakeEnding(point, used)) {
                    current = edges[*back].Turned();
                    point = at.From(*back);
                    used[*back] = true;
                } else {
                    break;
                }
            }
            contourEnds.push_back(order.size());
        }
    }
    QPainterPath path;
    path.setFillRule(rule);
    // Each contour adds a move and at most one closing line.
    qint64 elements = 2 * static_cast<qint64>(contourEnds.size());
    for (const AreaEdge& e : order) elements += ElementsOf(e);
    if (elements <= std::numeric_limits<int>::max()) path.reserve(static_cast<int>(elements));
    size_t next = 0;
    for (const size_t end : contourEnds) {
        path.moveTo(order[next].From());
        for (; next < end; ++next)
            AppendEdge(path, order[next].edge->curved, order[next].edge->control, order[next].To());
        path.closeSubpath();
    }
    return path;
}

// Calls `take(fill, reversed)` for each fill the run bounds: the fill on its
// right takes its edges as they are, the fill on its left takes them turned.
// A run with the same fill on both sides bounds nothing.
template <class Take>
void ForEachFillOf(const EdgeRun& run, Take&& take) {
    if (run.fill0 == run.fill1) return;
    if (run.fill1 != 0) take(run.fill1, false);
    if (run.fill0 != 0) take(run.fill0, true);
}

}  // namespace

QPainterPath ShapeOutline::FilledArea() const {
    QPainterPath area;
    for (const OutlineLayer& layer : layers)
        for (const auto& [index, path] : layer.fills) area.addPath(path);
    return area;
}

std::vector<EdgeRun> EdgeRunsOf(const CShapeItem& records, std::vector<int>* scopeStarts) {
    std::vector<EdgeRun> runs;
    for (const OutlineRun& run : OutlineRuns(records)) {
        if (scopeStarts != nullptr && run.change >= 0) {
            const auto* change = static_cast<const CStyleChangeRecordItem*>(records.GetAt(run.change));
            if (change->HasNewStyles()) scopeStarts->push_back(run.change);
        }
        if (run.Empty()) continue;
        EdgeRun out{run.styles.fill0, run.styles.fill1, run.styles.line, run.scope, {}};
        OutlinePoint pen = run.start;
        out.edges.reserve(static_cast<size_t>(run.end - run.first));
        for (int i = run.first; i < run.end; ++i) {
            EdgeDeltas d;
            if (!EdgeOfRecord(records.GetAt(i), d)) continue;
            OutlineEdge e;
            e.from = QPointF(pen.x, pen.y);
            e.curved = d.curved;
            e.control = QPointF(pen.x + d.controlX, pen.y + d.controlY);
            pen = d.EndFrom(pen);
            e.to = QPointF(pen.x, pen.y);
            out.edges.push_back(e);
        }
        runs.push_back(std::move(out));
    }
    return runs;
}

ShapeOutline AssembleOutline(const std::vector<EdgeRun>& runs, Qt::FillRule rule) {
    // Per scope: the edges of each fill style, and the stroke paths.
    std::map<int, std::map<uint32_t, std::vector<AreaEdge>>> areas;
    {
        // Sized once: a shape's edges may be most of its memory.
        std::map<std::pair<int, uint32_t>, size_t> sizes;
        for (const EdgeRun& run : runs)
            ForEachFillOf(run, [&](uint32_t fill, bool) { sizes[{run.scope, fill}] += run.edges.size(); });
        for (const auto& [area, size] : sizes) areas[area.first][area.second].reserve(size);
    }
    std::map<int, OutlineLayer> layers;
    ShapeOutline outline;
    for (const EdgeRun& run : runs) {
        outline.edges += run.edges.size();
        OutlineLayer& layer = layers[run.scope];
        layer.scope = run.scope;
        ForEachFillOf(run, [&](uint32_t fill, bool reversed) {
            std::vector<AreaEdge>& area = areas[run.scope][fill];
            for (const OutlineEdge& e : run.edges) area.push_back({&e, reversed});
        });
        if (run.fill0 != run.fill1 && run.fill0 != 0 && run.fill1 != 0)
            AppendRun(layer.seams[std::min(run.fill0, run.fill1)], run.edges);
        if (run.line != 0) AppendRun(layer.lines[run.line], run.edges);
    }
    for (auto& [scope, layer] : layers) {
        for (const auto& [index, edges] : areas[scope]) layer.fills[index] = JoinContours(edges, rule);
        for (const auto* paths : {&layer.fills, &layer.lines})
            for (const auto& [index, path] : *paths) outline.bounds |= path.controlPointRect();
        outline.layers.push_back(std::move(layer));
    }
    return outline;
}
