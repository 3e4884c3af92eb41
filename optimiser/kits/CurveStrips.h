// A quick estimate of the curve reducer's strip measure (rdcCalcDiffArea)
// for the many control points that the simplex fit tries on one set of
// samples, with a bound on how far the estimate may lie from the measure.
//
// Each strip's doubled signed area is affine in the control point, so the
// samples are prepared once into each strip's constant and slopes, and an
// estimate costs two multiply-adds per strip where the measure works out
// the candidate curve's points anew. The two round differently, so the fit
// trusts an estimate only where it decides a comparison by more than the
// bounds, and measures otherwise: its steps stay those of the measure.
#pragma once

#include "Geo2d.h"

constexpr unsigned rdcSampleCount = 17;  // samples 0 to 16 along a pair
constexpr unsigned rdcStripCount = rdcSampleCount - 1;

// Twice the signed area of strip k (1 to 16) at control point K is
// constant[k-1] + slopeX[k-1] (K.x - origin.x) + slopeY[k-1] (K.y - origin.y).
// Taken from sample 0, the terms stay as small as the pair.
struct RdcStrips {
    _geoNode2d_t_ origin;  // sample 0
    double reach;          // the largest coordinate distance of a sample from sample 0
    double magnitude;      // the larger coordinate magnitude of sample 0
    // In the sum norm, the last sample's distance from sample 0, the sides
    // between the samples, and twice those from each sample to the next
    // candidate point less its share of the control point: what carries
    // the rounding of the measure's candidate points into its strips.
    double sides;
    alignas(16) double constant[rdcStripCount];
    alignas(16) double slopeX[rdcStripCount];
    alignas(16) double slopeY[rdcStripCount];
};

struct RdcEstimate {
    double value;
    double bound;  // |value - rdcCalcDiffArea| is at most this
};

void rdcPrepareStrips(const _geoNode2d_t_* samples, RdcStrips* strips);

// The measure of the prepared samples at the control point, estimated.
RdcEstimate rdcEstimateDiffArea(const RdcStrips& strips, const _geoNode2d_t_& control);
