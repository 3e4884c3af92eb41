#include "ShapeOutline.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "OutlineRuns.h"
#include "ShapeItem.h"

namespace {

using PointKey = std::pair<double, double>;

PointKey KeyOf(const QPointF& p) { return {p.x(), p.y()}; }

OutlineEdge Reversed(const OutlineEdge& e) { return {e.to, e.control, e.from, e.curved}; }

void AppendEdge(QPainterPath& path, const OutlineEdge& e) {
    if (e.curved)
        path.quadTo(e.control, e.to);
    else
        path.lineTo(e.to);
}

// Adds a run's edges to an open path, moving only where the run does not
// go on from the path's end.
void AppendRun(QPainterPath& path, const std::vector<OutlineEdge>& edges) {
    for (const OutlineEdge& e : edges) {
        if (path.elementCount() == 0 || path.currentPosition() != e.from) path.moveTo(e.from);
        AppendEdge(path, e);
    }
}

// The edges that start and that end at each point, lowest index first.
// Points are numbered once, by sorting the ends of all edges, so joining
// looks edges up by number: no search and no allocation per point, which
// a few hundred thousand edges would pay for dearly.
class EdgesAtPoints {
public:
    explicit EdgesAtPoints(const std::vector<OutlineEdge>& edges) {
        const size_t count = edges.size();
        // Slot 2i is where edge i starts, slot 2i + 1 where it ends.
        std::vector<std::pair<PointKey, size_t>> ends(2 * count);
        for (size_t i = 0; i < count; ++i) {
            ends[2 * i] = {KeyOf(edges[i].from), 2 * i};
            ends[2 * i + 1] = {KeyOf(edges[i].to), 2 * i + 1};
        }
        std::sort(ends.begin(), ends.end());
        m_PointOf.resize(2 * count);
        size_t points = 0;
        for (size_t k = 0; k < ends.size(); ++k) {
            if (k > 0 && ends[k].first != ends[k - 1].first) ++points;
            m_PointOf[ends[k].second] = points;
        }
        m_Starting = EdgeLists(points + 1, 0);
        m_Ending = EdgeLists(points + 1, 1);
    }

    size_t From(size_t edge) const { return m_PointOf[2 * edge]; }
    size_t To(size_t edge) const { return m_PointOf[2 * edge + 1]; }
    // Takes the unused edge of lowest index that starts (or ends) at `point`.
    std::optional<size_t> TakeStarting(size_t point, const std::vector<bool>& used) {
        return Take(m_Starting, point, used);
    }
    std::optional<size_t> TakeEnding(size_t point, const std::vector<bool>& used) {
        return Take(m_Ending, point, used);
    }

private:
    // Per point, its edges in `edges[offsets[p]]` up to `offsets[p + 1]`;
    // `next[p]` passes over those already used.
    struct Lists {
        std::vector<size_t> offsets, edges, next;
    };

    Lists EdgeLists(size_t points, size_t end) const {
        Lists lists;
        lists.offsets.assign(points + 1, 0);
        const size_t count = m_PointOf.size() / 2;
        for (size_t i = 0; i < count; ++i) ++lists.offsets[m_PointOf[2 * i + end] + 1];
        for (size_t p = 0; p < points; ++p) lists.offsets[p + 1] += lists.offsets[p];
        lists.next.assign(lists.offsets.begin(), lists.offsets.end() - 1);
        lists.edges.resize(count);
        std::vector<size_t> fill = lists.next;
        for (size_t i = 0; i < count; ++i) lists.edges[fill[m_PointOf[2 * i + end]]++] = i;
        return lists;
    }

    static std::optional<size_t> Take(Lists& lists, size_t point, const std::vector<bool>& used) {
        size_t& at = lists.next[point];
        while (at < lists.offsets[point + 1] && used[lists.edges[at]]) ++at;
        if (at == lists.offsets[point + 1]) return std::nullopt;
        return lists.edges[at++];
    }

    std::vector<size_t> m_PointOf;
    Lists m_Starting, m_Ending;
};

// Joins edges that all have the style on their right into contours: each
// contour goes on from the end of an edge with an unused edge that starts
// there, and closes when it comes back to its start. Where no edge starts
// there, an edge that ends there is taken backwards: movies whose edges
// give the wrong side still draw their areas, as Flash draws them.
QPainterPath JoinContours(const std::vector<OutlineEdge>& edges, Qt::FillRule rule) {
    EdgesAtPoints at(edges);
    std::vector<bool> used(edges.size(), false);
    QPainterPath path;
    path.setFillRule(rule);
    for (size_t first = 0; first < edges.size(); ++first) {
        if (used[first]) continue;
        const QPointF start = edges[first].from;
        path.moveTo(start);
        OutlineEdge current = edges[first];
        size_t point = at.To(first);  // where the contour has got to
        used[first] = true;
        while (true) {
            AppendEdge(path, current);
            if (current.to == start) break;
            if (const auto next = at.TakeStarting(point, used)) {
                current = edges[*next];
                point = at.To(*next);
                used[*next] = true;
            } else if (const auto back = at.TakeEnding(point, used)) {
                current = Reversed(edges[*back]);
                point = at.From(*back);
                used[*back] = true;
            } else {
                break;
            }
        }
        path.closeSubpath();
    }
    return path;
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
        for (const EdgeDeltas& d : RunEdges(records, run)) {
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
    std::map<int, std::map<uint32_t, std::vector<OutlineEdge>>> areas;
    std::map<int, OutlineLayer> layers;
    ShapeOutline outline;
    for (const EdgeRun& run : runs) {
        outline.edges += run.edges.size();
        OutlineLayer& layer = layers[run.scope];
        layer.scope = run.scope;
        if (run.fill0 != run.fill1) {
            for (const OutlineEdge& e : run.edges) {
                if (run.fill1 != 0) areas[run.scope][run.fill1].push_back(e);
                if (run.fill0 != 0) areas[run.scope][run.fill0].push_back(Reversed(e));
            }
            if (run.fill0 != 0 && run.fill1 != 0) {
                AppendRun(layer.seams[std::min(run.fill0, run.fill1)], run.edges);
            }
        }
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
