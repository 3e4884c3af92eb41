// The one walk between the record list of an outline (a shape, a glyph, the
// start or end edges of a morph shape) and its edges in absolute twips.
//
// The pen starts at (0, 0) at the start of every record list; a style change
// record with a move-to puts it at the move-to point (absolute within the
// outline); every edge moves it by its deltas. Style change records cut the
// list into runs: a run is the stretch of edge records after one style
// change record (or after the start of the list) up to the next. This is the
// reading side, which the player draws with too; the passes edit runs
// through OutlineEdits.h.
#pragma once

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

class CShapeItem;
class CStyleChangeRecordItem;
class CSWFItem;

// An absolute position in twips; 64 bits, so that no sum of 32-bit deltas
// overflows.
struct OutlinePoint {
    int64_t x = 0;
    int64_t y = 0;
    bool operator==(const OutlinePoint&) const = default;
    // Whether both coordinates fit an int, as the geometry kits take them.
    bool FitsInt() const {
        constexpr int64_t low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
        return x >= low && x <= high && y >= low && y <= high;
    }
};

// One edge as its record stores it: a straight edge by its whole delta, a
// curve by its control delta and the anchor's delta from the control point.
struct EdgeDeltas {
    bool curved = false;
    int32_t controlX = 0;  // curves only
    int32_t controlY = 0;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    bool operator==(const EdgeDeltas&) const = default;

    static EdgeDeltas Line(int32_t dx, int32_t dy) { return {false, 0, 0, dx, dy}; }
    static EdgeDeltas Curve(int32_t cx, int32_t cy, int32_t ax, int32_t ay) { return {true, cx, cy, ax, ay}; }
    // Where the edge ends, from `from`.
    OutlinePoint EndFrom(OutlinePoint from) const {
        return {from.x + int64_t{controlX} + anchorX, from.y + int64_t{controlY} + anchorY};
    }
};

inline std::ostream& operator<<(std::ostream& out, const EdgeDeltas& e) {
    if (!e.curved) return out << "line(" << e.anchorX << ", " << e.anchorY << ")";
    return out << "curve(" << e.controlX << ", " << e.controlY << ", " << e.anchorX << ", " << e.anchorY << ")";
}

// The 1-based style indices in force over a run (0: none).
struct RunStyles {
    uint32_t fill0 = 0;
    uint32_t fill1 = 0;
    uint32_t line = 0;
};

struct OutlineRun {
    int first = 0;  // index of the run's first edge record
    int end = 0;    // one past its last; first == end for an empty run
    // The style change record that opens the run, -1 for the run that opens
    // the list.
    int change = -1;
    OutlinePoint start;  // the pen at the run's first edge
    RunStyles styles;
    // Which style arrays the indices refer to: 0 for the outline's own,
    // then one more after each record that brings new arrays.
    int scope = 0;

    bool Empty() const { return first == end; }
};

// Every run of the list in order: the run that opens it, then one after each
// style change record (empty runs included). A null element ends a run like
// a style change record that changes nothing.
std::vector<OutlineRun> OutlineRuns(const CShapeItem& shape);

// The edges of a run, in order.
std::vector<EdgeDeltas> RunEdges(const CShapeItem& shape, const OutlineRun& run);

// The record as an edge; false for a style change record, a null element or
// anything else.
bool EdgeOfRecord(const CSWFItem* item, EdgeDeltas& edge);

// The record as a style change record; null for anything else.
const CStyleChangeRecordItem* StyleChangeOf(const CSWFItem* item);
