#include "CurveStrips.h"

#include <algorithm>
#include <cmath>

namespace {

struct Vec {
    double x, y;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(double f, Vec a) { return {f * a.x, f * a.y}; }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }

}  // namespace

void rdcPrepareStrips(const _geoNode2d_t_* samples, RdcStrips* strips) {
    const _geoNode2d_t_& first = samples[0];
    const _geoNode2d_t_& last = samples[rdcStripCount];
    for (unsigned k = 0; k < rdcSampleCount; ++k) {
        strips->samples[k] = samples[k];
        // Rounded as (1-t)^2 S0 + 2t(1-t) K + t^2 S16 is, term by term.
        const double t = double(k) / rdcStripCount;
        const double u = 1.0 - t;
        strips->start[k] = {u * u * first.x, u * u * first.y};
        strips->weight[k] = 2.0 * t * u;
        strips->end[k] = {t * t * last.x, t * t * last.y};
        strips->side[k] = k > 0 ? _geoNode2d_t_{samples[k - 1].x - samples[k].x, samples[k - 1].y - samples[k].y}
                                : _geoNode2d_t_{0.0, 0.0};
    }
}

double rdcCalcDiffArea(const RdcStrips& strips, const _geoNode2d_t_& control) {
    double areaA = 0.0;
    double areaB = 0.0;
    rdcCalcDiffAreaBySide(strips, control, rdcStripCount, &areaA, &areaB);
    return areaA;
}

void rdcCalcDiffAreaBySide(const RdcStrips& strips, const _geoNode2d_t_& control, unsigned split, double* areaA,
                           double* areaB) {
    // The candidate points; the first and the last are the end samples.
    _geoNode2d_t_ q[rdcSampleCount];
    q[0] = strips.samples[0];
    for (unsigned k = 1; k < rdcStripCount; ++k) {
        q[k] = {strips.start[k].x + strips.weight[k] * control.x + strips.end[k].x,
                strips.start[k].y + strips.weight[k] * control.y + strips.end[k].y};
    }
    q[rdcStripCount] = strips.samples[rdcStripCount];
    // Strip k is (s_{k-1} - q_k) x (q_{k-1} - q_k) + (s_{k-1} - s_k) x (q_k - s_k),
    // summed in path order.
    double sumA = 0.0;
    double sumB = 0.0;
    for (unsigned k = 1; k <= rdcStripCount; ++k) {
        const _geoNode2d_t_& s0 = strips.samples[k - 1];
        const _geoNode2d_t_& s1 = strips.samples[k];
        const _geoNode2d_t_& q0 = q[k - 1];
        const _geoNode2d_t_& q1 = q[k];
        const _geoNode2d_t_& w = strips.side[k];
        const double strip = std::fabs(cross({s0.x - q1.x, s0.y - q1.y}, {q0.x - q1.x, q0.y - q1.y}) +
                                       cross({w.x, w.y}, {q1.x - s1.x, q1.y - s1.y}));
        (k <= split ? sumA : sumB) += strip;
    }
    *areaA = sumA;
    *areaB = sumB;
}

void rdcPrepareSlopes(const RdcStrips& strips, RdcStripSlopes* slopes) {
    // From sample 0, the candidate point at t is q(t) = c(t) + b(t) K with
    // c(t) = t^2 S16 and b(t) = 2t(1 - t).
    const _geoNode2d_t_* samples = strips.samples;
    const _geoNode2d_t_ origin = samples[0];
    const Vec last = {samples[rdcStripCount].x - origin.x, samples[rdcStripCount].y - origin.y};
    slopes->origin = origin;
    slopes->magnitude = std::max(std::fabs(origin.x), std::fabs(origin.y));
    double reach = 0.0;
    double sides = std::fabs(last.x) + std::fabs(last.y);
    // s_{k-1}, c_{k-1} and b_{k-1}, handed on from strip to strip.
    Vec before = {0.0, 0.0};
    Vec baseBefore = {0.0, 0.0};
    double weightBefore = 0.0;
    for (unsigned k = 1; k <= rdcStripCount; ++k) {
        const double t = double(k) / rdcStripCount;
        const Vec sample = {samples[k].x - origin.x, samples[k].y - origin.y};
        const Vec base = (t * t) * last;
        const double weight = 2.0 * t * (1.0 - t);
        // Strip k is (u - b_k K) x (v + d K) + w x (c_k - s_k + b_k K): as
        // K x K vanishes, it is affine in K with the slope (d u + b_k (v + w)) x K.
        const Vec u = before - base;
        const Vec v = baseBefore - base;
        const Vec w = before - sample;
        const Vec slope = (weightBefore - weight) * u + weight * (v + w);
        slopes->constant[k - 1] = cross(u, v) + cross(w, base - sample);
        slopes->slopeX[k - 1] = -slope.y;
        slopes->slopeY[k - 1] = slope.x;
        reach = std::max(reach, std::max(std::fabs(sample.x), std::fabs(sample.y)));
        sides += 2.0 * (std::fabs(u.x) + std::fabs(u.y)) + std::fabs(w.x) + std::fabs(w.y);
        before = sample;
        baseBefore = base;
        weightBefore = weight;
    }
    slopes->reach = reach;
    slopes->sides = sides;
}

// The simplex spends most of its time here: where the processor has AVX2, a
// second build of the estimate takes four strips at a time. The clones stay
// inside this file because GCC and Clang name and resolve them differently;
// the exported function only forwards.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RDC_BUILT_FOR_AVX2 __attribute__((target_clones("avx2", "default")))
#else
#define RDC_BUILT_FOR_AVX2
#endif

namespace {

RDC_BUILT_FOR_AVX2 RdcEstimate estimateDiffArea(const RdcStripSlopes& slopes, const _geoNode2d_t_& control) {
    const double kx = control.x - slopes.origin.x;
    const double ky = control.y - slopes.origin.y;
    // Summed as a balanced tree, which the simplex waits for less than a
    // running sum.
    double terms[rdcStripCount];
    for (unsigned k = 0; k < rdcStripCount; ++k)
        terms[k] = std::fabs(slopes.constant[k] + slopes.slopeX[k] * kx + slopes.slopeY[k] * ky);
    static_assert(rdcStripCount == 16);
    for (unsigned k = 0; k < 8; ++k) terms[k] += terms[k + 8];
    for (unsigned k = 0; k < 4; ++k) terms[k] += terms[k + 4];
    for (unsigned k = 0; k < 2; ++k) terms[k] += terms[k + 2];
    // The measure works out the candidate points in absolute coordinates,
    // each within 3 units in the last place of the magnitude M of the
    // coordinates; its strips multiply those errors by their sides, which
    // add up to at most sides + 25.25 d in the sum norm, d the control
    // point's distance from sample 0, and, where the sides are nil, by each
    // other. Beyond that, both computations err by some units in the last
    // place of L^2, L the pair's reach plus d: in all, by less than
    // 2^-53 (3.01 M (sides + 25.25 d) + 9100 L^2 + 2^-53 1200 M^2). The bound
    // takes some three times that.
    const double distance = std::max(std::fabs(kx), std::fabs(ky));
    const double size = slopes.reach + distance;
    const double magnitude = slopes.magnitude + size;
    const double bound = 0x1p-53 * (16.0 * magnitude * (slopes.sides + 26.0 * distance) + 32768.0 * size * size +
                                    0x1p-41 * magnitude * magnitude);
    return {terms[0] + terms[1], bound};
}

}  // namespace

RdcEstimate rdcEstimateDiffArea(const RdcStripSlopes& slopes, const _geoNode2d_t_& control) {
    return estimateDiffArea(slopes, control);
}
