/*
 * Walks an outline's record list once and cuts it into runs at every record that is not an edge,
 * carrying the pen, the styles in force and the style-array scope from one run into the next.
 * EdgeOfRecord and StyleChangeOf sort records by class id, so the walk and RunEdges agree on which
 * records are edges. RunEdges later reads the edge records of one run again, using the index range
 * that the walk recorded.
 */
#include "OutlineRuns.h"

#include "ShapeItem.h"

namespace {

// The styles in force after a style change record: new arrays start from
// none, then each switch the record carries takes its index.
RunStyles StylesAfter(const CStyleChangeRecordItem& change, RunStyles styles) {
    // New arrays reset every index to none before the switches apply. A record with new arrays and
    // only a fill0 switch gives fill0 set and fill1 and line both 0.
    if (change.HasNewStyles()) styles = {};
    if (change.m_StateFillStyle0) styles.fill0 = change.m_FillStyle0;
    if (change.m_StateFillStyle1) styles.fill1 = change.m_FillStyle1;
    if (change.m_StateLineStyle) styles.line = change.m_LineStyle;
    return styles;
}

}  // namespace

// Only straight and curved edge records count. For anything else, `edge` is left as the caller
// passed it.
bool EdgeOfRecord(const CSWFItem* item, EdgeDeltas& edge) {
    if (item == nullptr) return false;
    if (item->GetClassID() == ClassId::CStraightedEdgeRecordItem) {
        const auto* line = static_cast<const CStraightedEdgeRecordItem*>(item);
        edge = EdgeDeltas::Line(line->m_DeltaX, line->m_DeltaY);
        return true;
    }
    if (item->GetClassID() == ClassId::CCurvedEdgeRecordItem) {
        const auto* curve = static_cast<const CCurvedEdgeRecordItem*>(item);
        // A curve keeps its control and anchor deltas apart, and EndFrom adds both to reach the
        // anchor.
        edge = EdgeDeltas::Curve(curve->m_ControlDeltaX, curve->m_ControlDeltaY, curve->m_AnchorDeltaX,
                                 curve->m_AnchorDeltaY);
        return true;
    }
    return false;
}

const CStyleChangeRecordItem* StyleChangeOf(const CSWFItem* item) {
    return item != nullptr && item->GetClassID() == ClassId::CStyleChangeRecordItem
               ? static_cast<const CStyleChangeRecordItem*>(item)
               : nullptr;
}

std::vector<OutlineRun> OutlineRuns(const CShapeItem& shape) {
    std::vector<OutlineRun> runs;
    OutlineRun run;
    OutlinePoint pen;
    const int count = shape.GetSize();
    // Example: for records [edge, change, edge, edge], the runs are [0,1) with change -1 and [2,4)
    // with change 1, and the pen carries the first edge's end into the second run.
    for (int i = 0; i < count; ++i) {
        const CSWFItem* item = shape.GetAt(i);
        EdgeDeltas edge;
        if (EdgeOfRecord(item, edge)) {
            pen = edge.EndFrom(pen);
            continue;
        }
        // Any record that is not an edge closes the current run at its own index, including a null
        // element or an unknown record.
        run.end = i;
        runs.push_back(run);
        RunStyles styles = run.styles;
        int scope = run.scope;
        if (const CStyleChangeRecordItem* change = StyleChangeOf(item)) {
            // A move-to replaces the pen instead of adding to it, so the next run starts at an
            // absolute point.
            if (change->m_StateMoveTo) pen = {change->m_MoveDeltaX, change->m_MoveDeltaY};
            if (change->HasNewStyles()) ++scope;
            styles = StylesAfter(*change, styles);
        }
        // Both first and end are i + 1, so a non-edge record that follows directly leaves this run
        // empty.
        run = OutlineRun{i + 1, i + 1, i, pen, styles, scope};
    }
    // The last run closes at the list's end, so an empty list still gives one empty run {0, 0}.
    run.end = count;
    runs.push_back(run);
    return runs;
}

std::vector<EdgeDeltas> RunEdges(const CShapeItem& shape, const OutlineRun& run) {
    std::vector<EdgeDeltas> edges;
    // The index span is only an upper bound, because any record in the range that is not an edge
    // is skipped.
    edges.reserve(static_cast<size_t>(run.end - run.first));
    for (int i = run.first; i < run.end; ++i) {
        EdgeDeltas edge;
        if (EdgeOfRecord(shape.GetAt(i), edge)) edges.push_back(edge);
    }
    return edges;
}
