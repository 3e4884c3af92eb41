// The strip measure of the curve reducer: how far the quadratic from the
// first of 17 samples through a control point to the last strays from the
// polyline through the samples, as twice the area of the 16 strips between
// them. The fits work it out for many control points on the same samples,
// so the samples are prepared once.
//
// The measure decides the merges, down to the last bit of near ties, so it
// is worked out in one fixed order of roundings. Its quick estimate uses
// that each strip's signed area is affine in the control point: two
// multiply-adds per strip instead of the candidate curve's points anew. The
// two round differently, so the simplex fit trusts an estimate only where
// it decides a comparison by more than its bound, and measures otherwise:
// its steps stay those of the measure.
#pragma once

#include "Geo2d.h"

constexpr unsigned rdcSampleCount = 17;  // samples 0 to 16 along a pair
constexpr unsigned rdcStripCount = rdcSampleCount - 1;

// The samples, and for t = k/16 the parts of the candidate point
// (1-t)^2 S0 + 2t(1-t) K + t^2 S16 that do not depend on the control point K.
struct RdcStrips {
    _geoNode2d_t_ samples[rdcSampleCount];
    _geoNode2d_t_ start[rdcSampleCount];  // (1-t)^2 S0
    _geoNode2d_t_ end[rdcSampleCount];    // t^2 S16
    double weight[rdcSampleCount];        // 2t(1-t)
    _geoNode2d_t_ side[rdcSampleCount];   // sample k-1 less sample k, from k = 1
};

void rdcPrepareStrips(const _geoNode2d_t_* samples, RdcStrips* strips);

// Twice the unsigned area of the strips at the control point.
double rdcCalcDiffArea(const RdcStrips& strips, const _geoNode2d_t_& control);
// The same, split into strips 1 to split and split + 1 to 16.
void rdcCalcDiffAreaBySide(const RdcStrips& strips, const _geoNode2d_t_& control, unsigned split, double* areaA,
                           double* areaB);

// Twice the signed area of strip k (1 to 16) at control point K is
// constant[k-1] + slopeX[k-1] (K.x - origin.x) + slopeY[k-1] (K.y - origin.y).
// Taken from sample 0, the terms stay as small as the pair.
struct RdcStripSlopes {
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

void rdcPrepareSlopes(const RdcStrips& strips, RdcStripSlopes* slopes);

// The measure at the control point, estimated.
RdcEstimate rdcEstimateDiffArea(const RdcStripSlopes& slopes, const _geoNode2d_t_& control);
