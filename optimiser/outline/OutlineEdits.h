// Edits of the outline walk's runs: runs are edited by handing the walk new
// edges for them; the list is then rebuilt once, so any number of edits
// costs one pass over the records. Every point of an outline can also be
// moved through a map of absolute positions.
#pragma once

#include <functional>
#include <vector>

#include "OutlineRuns.h"

// Whether a record can hold the edge: a straight edge of any 32-bit delta
// (the writer cuts a long one into pieces along it), a curve only when every
// delta fits its 17-bit fields.
bool EdgeWritable(const EdgeDeltas& edge);

// New edges for some runs of one list, applied together.
class OutlineEdits {
public:
    // Records that `run` is to hold `edges` instead of its records. Runs are
    // given in list order, each at most once. An edge that no record can hold
    // leaves the run as it is: the call returns false and records nothing.
    bool Replace(const OutlineRun& run, std::vector<EdgeDeltas> edges);
    bool Empty() const { return m_Runs.empty(); }
    // Rebuilds the list in one pass: the replaced records are deleted and new
    // records made for the list's owner in place of them. The runs must come
    // from this very list, unchanged since.
    void Apply(CShapeItem& shape);

private:
    struct Replacement {
        int first;
        int end;
        std::vector<EdgeDeltas> edges;
    };
    std::vector<Replacement> m_Runs;
};

// Moves every point of the outline through `map`, which takes and gives
// absolute positions: each move-to point becomes its image, and each edge
// delta the difference of the images of its end points, so that rounding in
// `map` never accumulates along a path. Returns false and leaves the list as
// it was when an image does not fit the record that has to hold it.
bool MapOutlinePoints(CShapeItem& shape, const std::function<OutlinePoint(OutlinePoint)>& map);
