#include "OutlineRuns.h"

#include <limits>
#include <utility>

#include "ShapeItem.h"

namespace {

const CStyleChangeRecordItem* AsChange(const CSWFItem* item) {
    return item != nullptr && item->GetClassID() == ClassId::CStyleChangeRecordItem
               ? static_cast<const CStyleChangeRecordItem*>(item)
               : nullptr;
}

// The record as an edge; false for a style change record, a null element or
// anything else.
bool AsEdge(const CSWFItem* item, EdgeDeltas& edge) {
    if (item == nullptr) return false;
    if (item->GetClassID() == ClassId::CStraightedEdgeRecordItem) {
        const auto* line = static_cast<const CStraightedEdgeRecordItem*>(item);
        edge = EdgeDeltas::Line(line->m_DeltaX, line->m_DeltaY);
        return true;
    }
    if (item->GetClassID() == ClassId::CCurvedEdgeRecordItem) {
        const auto* curve = static_cast<const CCurvedEdgeRecordItem*>(item);
        edge = EdgeDeltas::Curve(curve->m_ControlDeltaX, curve->m_ControlDeltaY, curve->m_AnchorDeltaX,
                                 curve->m_AnchorDeltaY);
        return true;
    }
    return false;
}

bool Within(int64_t value, int64_t limit) { return value >= -limit && value <= limit; }

bool FitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

CSWFItem* NewEdgeRecord(const EdgeDeltas& edge, CSWFObject* owner) {
    if (!edge.curved) {
        auto* line = new CStraightedEdgeRecordItem(owner, NoItemStyle);
        line->m_DeltaX = edge.anchorX;
        line->m_DeltaY = edge.anchorY;
        return line;
    }
    auto* curve = new CCurvedEdgeRecordItem(owner, NoItemStyle);
    curve->m_ControlDeltaX = edge.controlX;
    curve->m_ControlDeltaY = edge.controlY;
    curve->m_AnchorDeltaX = edge.anchorX;
    curve->m_AnchorDeltaY = edge.anchorY;
    return curve;
}

// The styles in force after a style change record: new arrays start from
// none, then each switch the record carries takes its index.
RunStyles StylesAfter(const CStyleChangeRecordItem& change, RunStyles styles) {
    if (change.HasNewStyles()) styles = {};
    if (change.m_StateFillStyle0) styles.fill0 = change.m_FillStyle0;
    if (change.m_StateFillStyle1) styles.fill1 = change.m_FillStyle1;
    if (change.m_StateLineStyle) styles.line = change.m_LineStyle;
    return styles;
}

}  // namespace

std::vector<OutlineRun> OutlineRuns(const CShapeItem& shape) {
    std::vector<OutlineRun> runs;
    OutlineRun run;
    OutlinePoint pen;
    const int count = shape.GetSize();
    for (int i = 0; i < count; ++i) {
        const CSWFItem* item = shape.GetAt(i);
        EdgeDeltas edge;
        if (AsEdge(item, edge)) {
            pen = edge.EndFrom(pen);
            continue;
        }
        run.end = i;
        runs.push_back(run);
        RunStyles styles = run.styles;
        int scope = run.scope;
        if (const CStyleChangeRecordItem* change = AsChange(item)) {
            if (change->m_StateMoveTo) pen = {change->m_MoveDeltaX, change->m_MoveDeltaY};
            if (change->HasNewStyles()) ++scope;
            styles = StylesAfter(*change, styles);
        }
        run = OutlineRun{i + 1, i + 1, i, pen, styles, scope};
    }
    run.end = count;
    runs.push_back(run);
    return runs;
}

std::vector<EdgeDeltas> RunEdges(const CShapeItem& shape, const OutlineRun& run) {
    std::vector<EdgeDeltas> edges;
    edges.reserve(static_cast<size_t>(run.end - run.first));
    for (int i = run.first; i < run.end; ++i) {
        EdgeDeltas edge;
        if (AsEdge(shape.GetAt(i), edge)) edges.push_back(edge);
    }
    return edges;
}

bool EdgeWritable(const EdgeDeltas& edge) {
    if (!edge.curved) return true;
    const int64_t limit = CCurvedEdgeRecordItem::MaxDelta;
    return Within(edge.controlX, limit) && Within(edge.controlY, limit) && Within(edge.anchorX, limit) &&
           Within(edge.anchorY, limit);
}

bool OutlineEdits::Replace(const OutlineRun& run, std::vector<EdgeDeltas> edges) {
    for (const EdgeDeltas& edge : edges)
        if (!EdgeWritable(edge)) return false;
    m_Runs.push_back({run.first, run.end, std::move(edges)});
    return true;
}

void OutlineEdits::Apply(CShapeItem& shape) {
    if (m_Runs.empty()) return;
    CObjectList& list = *shape.m_pItems;
    std::vector<CSWFObject*> rebuilt;
    size_t added = 0;
    for (const Replacement& run : m_Runs) added += run.edges.size();
    rebuilt.reserve(list.m_Items.size() + added);
    const int count = static_cast<int>(list.m_Items.size());
    size_t next = 0;
    int skipUntil = 0;
    // One step past the last record, for edits of an empty run at the end.
    for (int i = 0; i <= count; ++i) {
        if (next < m_Runs.size() && m_Runs[next].first == i) {
            const Replacement& run = m_Runs[next++];
            for (const EdgeDeltas& edge : run.edges) rebuilt.push_back(NewEdgeRecord(edge, shape.m_pOwner));
            if (list.m_Owns)
                for (int j = run.first; j < run.end; ++j) delete list.m_Items[static_cast<size_t>(j)];
            skipUntil = run.end;
        }
        if (i < count && i >= skipUntil) rebuilt.push_back(list.m_Items[static_cast<size_t>(i)]);
    }
    list.m_Items = std::move(rebuilt);
    m_Runs.clear();
}

bool MapOutlinePoints(CShapeItem& shape, const std::function<OutlinePoint(OutlinePoint)>& map) {
    // The new values of every record first, so that a value that does not
    // fit leaves the whole list untouched.
    struct NewValues {
        int64_t a = 0, b = 0, c = 0, d = 0;
    };
    const int count = shape.GetSize();
    std::vector<NewValues> values(static_cast<size_t>(count));
    OutlinePoint pen;
    OutlinePoint mappedPen = map(pen);
    const int64_t moveLimit = CStyleChangeRecordItem::MaxMoveCoordinate;
    for (int i = 0; i < count; ++i) {
        const CSWFItem* item = shape.GetAt(i);
        NewValues& value = values[static_cast<size_t>(i)];
        EdgeDeltas edge;
        if (AsEdge(item, edge)) {
            const OutlinePoint control{pen.x + edge.controlX, pen.y + edge.controlY};
            const OutlinePoint anchor = edge.EndFrom(pen);
            const OutlinePoint mappedAnchor = map(anchor);
            if (edge.curved) {
                const OutlinePoint mappedControl = map(control);
                value = {mappedControl.x - mappedPen.x, mappedControl.y - mappedPen.y, mappedAnchor.x - mappedControl.x,
                         mappedAnchor.y - mappedControl.y};
                const int64_t limit = CCurvedEdgeRecordItem::MaxDelta;
                if (!(Within(value.a, limit) && Within(value.b, limit) && Within(value.c, limit) &&
                      Within(value.d, limit)))
                    return false;
            } else {
                value = {mappedAnchor.x - mappedPen.x, mappedAnchor.y - mappedPen.y};
                if (!FitsInt32(value.a) || !FitsInt32(value.b)) return false;
            }
            pen = anchor;
            mappedPen = mappedAnchor;
            continue;
        }
        const CStyleChangeRecordItem* change = AsChange(item);
        if (change == nullptr || !change->m_StateMoveTo) continue;
        pen = {change->m_MoveDeltaX, change->m_MoveDeltaY};
        mappedPen = map(pen);
        value = {mappedPen.x, mappedPen.y};
        if (!Within(value.a, moveLimit) || !Within(value.b, moveLimit)) return false;
    }
    for (int i = 0; i < count; ++i) {
        CSWFItem* item = shape.GetAt(i);
        if (item == nullptr) continue;
        const NewValues& value = values[static_cast<size_t>(i)];
        switch (item->GetClassID()) {
            case ClassId::CStraightedEdgeRecordItem: {
                auto* line = static_cast<CStraightedEdgeRecordItem*>(item);
                line->m_DeltaX = static_cast<int32_t>(value.a);
                line->m_DeltaY = static_cast<int32_t>(value.b);
                break;
            }
            case ClassId::CCurvedEdgeRecordItem: {
                auto* curve = static_cast<CCurvedEdgeRecordItem*>(item);
                curve->m_ControlDeltaX = static_cast<int32_t>(value.a);
                curve->m_ControlDeltaY = static_cast<int32_t>(value.b);
                curve->m_AnchorDeltaX = static_cast<int32_t>(value.c);
                curve->m_AnchorDeltaY = static_cast<int32_t>(value.d);
                break;
            }
            case ClassId::CStyleChangeRecordItem: {
                auto* change = static_cast<CStyleChangeRecordItem*>(item);
                if (!change->m_StateMoveTo) break;
                change->m_MoveDeltaX = static_cast<int32_t>(value.a);
                change->m_MoveDeltaY = static_cast<int32_t>(value.b);
                break;
            }
            default: break;
        }
    }
    return true;
}
