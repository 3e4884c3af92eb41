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

// Takes the last unused edge of a point's list, if any.
std::optional<size_t> TakeUnused(std::map<PointKey, std::vector<size_t>>& at, const QPointF& point,
                                 const std::vector<bool>& used) {
    auto found = at.find(KeyOf(point));
    if (found == at.end()) return std::nullopt;
    std::vector<size_t>& candidates = found->second;
    while (!candidates.empty() && used[candidates.back()]) candidates.pop_back();
    if (candidates.empty()) return std::nullopt;
    const size_t index = candidates.back();
    candidates.pop_back();
    return index;
}

// Joins edges that all have the style on their right into contours: each
// contour goes on from the end of an edge with an unused edge that starts
// there, and closes when it comes back to its start. Where no edge starts
// there, an edge that ends there is taken backwards: movies whose edges
// give the wrong side still draw their areas, as Flash draws them.
QPainterPath JoinContours(const std::vector<OutlineEdge>& edges, Qt::FillRule rule) {
    std::map<PointKey, std::vector<size_t>> starting, ending;
    for (size_t i = edges.size(); i-- > 0;) {
        starting[KeyOf(edges[i].from)].push_back(i);
        ending[KeyOf(edges[i].to)].push_back(i);
    }
    std::vector<bool> used(edges.size(), false);
    QPainterPath path;
    path.setFillRule(rule);
    for (size_t first = 0; first < edges.size(); ++first) {
        if (used[first]) continue;
        const QPointF start = edges[first].from;
        path.moveTo(start);
        OutlineEdge current = edges[first];
        used[first] = true;
        while (true) {
            AppendEdge(path, current);
            if (current.to == start) break;
            if (const auto next = TakeUnused(starting, current.to, used)) {
                current = edges[*next];
                used[*next] = true;
            } else if (const auto back = TakeUnused(ending, current.to, used)) {
                current = Reversed(edges[*back]);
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
    for (const EdgeRun& run : runs) {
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
    ShapeOutline outline;
    for (auto& [scope, layer] : layers) {
        for (const auto& [index, edges] : areas[scope]) layer.fills[index] = JoinContours(edges, rule);
        outline.layers.push_back(std::move(layer));
    }
    return outline;
}
