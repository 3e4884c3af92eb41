/*
 * Turns new edge deltas into edge records and splices them into a shape's record list. Replace
 * checks each run's edges with EdgeWritable and queues them. Apply later walks the old list once:
 * at each run's first index it puts out the new records and skips the old ones up to the run's
 * end. MapOutlinePoints works on its own. It computes every record's new values in a first pass
 * and writes them only when all of them fit.
 */
#include "OutlineEdits.h"

#include <limits>
#include <utility>

#include "ShapeItem.h"

namespace {

// Symmetric range check: value must lie in [-limit, limit].
bool Within(int64_t value, int64_t limit) { return value >= -limit && value <= limit; }

bool FitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// New records get NoItemStyle and the given owner. A straight edge takes the anchor deltas; a
// curve takes all four deltas as they stand.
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

}  // namespace

bool EdgeWritable(const EdgeDeltas& edge) {
    if (!edge.curved) return true;
    // All four curve deltas must lie within ±MaxDelta.
    const int64_t limit = CCurvedEdgeRecordItem::MaxDelta;
    return Within(edge.controlX, limit) && Within(edge.controlY, limit) && Within(edge.anchorX, limit) &&
           Within(edge.anchorY, limit);
}

bool OutlineEdits::Replace(const OutlineRun& run, std::vector<EdgeDeltas> edges) {
    // Every edge is checked before anything is queued, so a rejected run leaves m_Runs unchanged.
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
    // Upper bound: the old records plus every new edge, although replaced records drop out.
    rebuilt.reserve(list.m_Items.size() + added);
    const int count = static_cast<int>(list.m_Items.size());
    size_t next = 0;
    int skipUntil = 0;
    // One step past the last record, for edits of an empty run at the end.
    for (int i = 0; i <= count; ++i) {
        // Only the next pending run is compared with i, so runs must be queued in ascending order
        // of first and must not overlap.
        if (next < m_Runs.size() && m_Runs[next].first == i) {
            const Replacement& run = m_Runs[next++];
            for (const EdgeDeltas& edge : run.edges) rebuilt.push_back(NewEdgeRecord(edge, shape.m_pOwner));
            // Old records are deleted only when the list owns them; otherwise their pointers are
            // just dropped from the list.
            if (list.m_Owns)
                for (int j = run.first; j < run.end; ++j) delete list.m_Items[static_cast<size_t>(j)];
            // Records from here up to run.end are left out. For an empty run (first == end), the
            // record at i is kept after the new records. Example: 5 records and a run [1, 3) with
            // edges A and B give 0, A, B, 3, 4.
            skipUntil = run.end;
        }
        // i < count keeps the extra step past the end from reading outside the list.
        if (i < count && i >= skipUntil) rebuilt.push_back(list.m_Items[static_cast<size_t>(i)]);
    }
    list.m_Items = std::move(rebuilt);
    // Clearing the runs makes a second Apply do nothing.
    m_Runs.clear();
}

// The first pass tracks the pen both before and after mapping, and each edge delta is built from
// mapped absolute points. Example: map doubles, pen (10, 0) maps to (20, 0), and line (5, 5) ends
// at (15, 5), which maps to (30, 10), so the new delta is (10, 10).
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
        if (EdgeOfRecord(item, edge)) {
            const OutlinePoint control{pen.x + edge.controlX, pen.y + edge.controlY};
            const OutlinePoint anchor = edge.EndFrom(pen);
            const OutlinePoint mappedAnchor = map(anchor);
            if (edge.curved) {
                const OutlinePoint mappedControl = map(control);
                // For a curve, the control delta is measured from the mapped pen and the anchor
                // delta from the mapped control point.
                value = {mappedControl.x - mappedPen.x, mappedControl.y - mappedPen.y, mappedAnchor.x - mappedControl.x,
                         mappedAnchor.y - mappedControl.y};
                const int64_t limit = CCurvedEdgeRecordItem::MaxDelta;
                if (!(Within(value.a, limit) && Within(value.b, limit) && Within(value.c, limit) &&
                      Within(value.d, limit)))
                    return false;
            } else {
                value = {mappedAnchor.x - mappedPen.x, mappedAnchor.y - mappedPen.y};
                // A straight edge only has to fit 32 bits.
                if (!FitsInt32(value.a) || !FitsInt32(value.b)) return false;
            }
            pen = anchor;
            mappedPen = mappedAnchor;
            continue;
        }
        const CStyleChangeRecordItem* change = StyleChangeOf(item);
        if (change == nullptr || !change->m_StateMoveTo) continue;
        // Move-to coordinates are absolute, so the pen is reset to them rather than moved by them.
        pen = {change->m_MoveDeltaX, change->m_MoveDeltaY};
        mappedPen = map(pen);
        value = {mappedPen.x, mappedPen.y};
        // A move-to image must stay within MaxMoveCoordinate.
        if (!Within(value.a, moveLimit) || !Within(value.b, moveLimit)) return false;
    }
    for (int i = 0; i < count; ++i) {
        CSWFItem* item = shape.GetAt(i);
        if (item == nullptr) continue;
        const NewValues& value = values[static_cast<size_t>(i)];
        // The second pass writes by class id. It runs only after every value passed its check in
        // the first pass, so the list is changed entirely or not at all.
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
