// New edges for runs of one outline, taken only where they keep the path:
// a run's new edges must end where its old ones did, so every record after
// it still starts where it did. Runs may be offered in any order; the list
// is rebuilt once.
#pragma once

#include <vector>

#include "OutlineBox.h"
#include "OutlineEdits.h"

class OutlineRewrite {
public:
    // Takes `edges` for the run, whose current edges are `old`. Returns false
    // and takes nothing when they end elsewhere, when a record cannot hold
    // one of them, or when a rectangle could not hold the box they reach;
    // edges equal to the old ones are not taken (nothing to change) and
    // return true.
    bool Offer(const OutlineRun& run, const std::vector<EdgeDeltas>& old, std::vector<EdgeDeltas> edges);
    // Takes the runs another rewrite of the same outline took.
    void Take(OutlineRewrite&& other);
    bool Empty() const { return m_Runs.empty(); }
    // The box the new edges reach.
    const OutlineBox& Box() const { return m_Box; }
    // Rebuilds the list with the runs taken. The runs must come from this
    // very list, unchanged since.
    void Apply(CShapeItem& shape);

private:
    struct Taken {
        OutlineRun run;
        std::vector<EdgeDeltas> edges;
    };
    std::vector<Taken> m_Runs;
    OutlineBox m_Box;
};
