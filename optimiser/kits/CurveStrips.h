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

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Geo2d.h"

// Where the processor has AVX2, a second build of what the fits spend their
// time in takes four strips at a time. Without FMA, both builds round alike.
// Clang and GCC name and resolve the builds differently, so a function so
// built stays inside its file, and what other files call only forwards.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RDC_BUILT_FOR_AVX2 __attribute__((target_clones("avx2", "default")))
#else
#define RDC_BUILT_FOR_AVX2
#endif

constexpr unsigned rdcSampleCount = 17;  // samples 0 to 16 along a pair
constexpr unsigned rdcStripCount = rdcSampleCount - 1;

// The samples, and for t = k/16 the parts of the candidate point
// (1-t)^2 S0 + 2t(1-t) K + t^2 S16 that do not depend on the control point K,
// by coordinate, so that the measure works on several strips at a time.
struct RdcStrips {
    alignas(32) double sampleX[rdcSampleCount];
    alignas(32) double sampleY[rdcSampleCount];
    alignas(32) double startX[rdcSampleCount];  // (1-t)^2 S0
    alignas(32) double startY[rdcSampleCount];
    alignas(32) double endX[rdcSampleCount];  // t^2 S16
    alignas(32) double endY[rdcSampleCount];
    alignas(32) double sideX[rdcSampleCount];  // sample k-1 less sample k, from k = 1
    alignas(32) double sideY[rdcSampleCount];

    _geoNode2d_t_ sample(unsigned k) const { return {sampleX[k], sampleY[k]}; }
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
    // The estimate's bound at a control point whose larger coordinate
    // distance from sample 0 is d: bound[0] + d (bound[1] + d bound[2]).
    double bound[3];
    alignas(32) double constant[rdcStripCount];
    alignas(32) double slopeX[rdcStripCount];
    alignas(32) double slopeY[rdcStripCount];
};

struct RdcEstimate {
    double value;
    double bound;  // |value - rdcCalcDiffArea| is at most this
};

void rdcPrepareSlopes(const RdcStrips& strips, RdcStripSlopes* slopes);

// The measure at the control point, estimated four strips at a time.
// Inline, so that it is built for the processor of the fit that calls it.
[[gnu::always_inline]] inline RdcEstimate rdcEstimateDiffArea(const RdcStripSlopes& slopes,
                                                              const _geoNode2d_t_& control) {
    // Four strips side by side, for the processor's vector arithmetic
    // (split into halves where it has only 16-byte vectors).
    typedef double Strips __attribute__((vector_size(32)));
    typedef uint64_t StripBits __attribute__((vector_size(32)));
    constexpr StripBits kMagnitude = {~0ULL >> 1, ~0ULL >> 1, ~0ULL >> 1, ~0ULL >> 1};
    static_assert(rdcStripCount == 16);
    Strips constant[4];
    Strips slopeX[4];
    Strips slopeY[4];
    std::memcpy(constant, slopes.constant, sizeof constant);
    std::memcpy(slopeX, slopes.slopeX, sizeof slopeX);
    std::memcpy(slopeY, slopes.slopeY, sizeof slopeY);
    const double kx = control.x - slopes.origin.x;
    const double ky = control.y - slopes.origin.y;
    Strips terms[4];
    for (unsigned j = 0; j < 4; ++j)
        terms[j] = Strips(StripBits(constant[j] + slopeX[j] * kx + slopeY[j] * ky) & kMagnitude);
    // Summed as a balanced tree, which the simplex waits for less than a
    // running sum.
    const Strips sum = (terms[0] + terms[2]) + (terms[1] + terms[3]);
    const double d = std::max(std::fabs(kx), std::fabs(ky));
    return {(sum[0] + sum[2]) + (sum[1] + sum[3]), slopes.bound[0] + d * (slopes.bound[1] + d * slopes.bound[2])};
}
