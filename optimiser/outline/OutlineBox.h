// The box an outline's edges reach, and the growing of a shape's bounds to
// hold edges a pass has put in: bounds may grow, never shrink, so a shape
// keeps the registration its bounds give it.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "OutlineRuns.h"

class CRectItem;

// A box in whole twips; empty until a point is added.
struct OutlineBox {
    int64_t xMin = std::numeric_limits<int64_t>::max();
    int64_t yMin = std::numeric_limits<int64_t>::max();
    int64_t xMax = std::numeric_limits<int64_t>::min();
    int64_t yMax = std::numeric_limits<int64_t>::min();

    bool Empty() const { return xMin > xMax; }
    void Add(OutlinePoint p);
    void Add(const OutlineBox& box);
};

// The box of the edges drawn from `start`, the start included: each curve
// by the points it passes through (its extremes, not its control point),
// widened to whole twips.
OutlineBox EdgesBox(OutlinePoint start, const std::vector<EdgeDeltas>& edges);

// Whether a rectangle record can hold every side of the box.
bool RectCanHold(const OutlineBox& box);

// Grows `rect` to hold `box`; an empty box changes nothing. The caller makes
// sure the box fits (RectCanHold).
void GrowRect(CRectItem& rect, const OutlineBox& box);
