#include "CurveStrips.h"

#include <algorithm>
#include <cmath>

namespace {

// For t = k/16: (1-t)^2, t^2 and 2t(1-t), rounded as the candidate point
// (1-t)^2 S0 + 2t(1-t) K + t^2 S16 takes them, term by term.
struct Powers {
    double start[rdcSampleCount];
    double end[rdcSampleCount];
    double weight[rdcSampleCount];
};

constexpr Powers kPowers = [] {
    Powers powers = {};
    for (unsigned k = 0; k < rdcSampleCount; ++k) {
        const double t = double(k) / rdcStripCount;
        const double u = 1.0 - t;
        powers.start[k] = u * u;
        powers.end[k] = t * t;
        powers.weight[k] = 2.0 * t * u;
    }
    return powers;
}();

RDC_BUILT_FOR_AVX2 void prepareStrips(const _geoNode2d_t_* samples, RdcStrips* strips) {
    const _geoNode2d_t_ first = samples[0];
    const _geoNode2d_t_ last = samples[rdcStripCount];
    for (unsigned k = 0; k < rdcSampleCount; ++k) {
        strips->sampleX[k] = samples[k].x;
        strips->sampleY[k] = samples[k].y;
    }
    for (unsigned k = 0; k < rdcSampleCount; ++k) {
        strips->startX[k] = kPowers.start[k] * first.x;
        strips->startY[k] = kPowers.start[k] * first.y;
        strips->endX[k] = kPowers.end[k] * last.x;
        strips->endY[k] = kPowers.end[k] * last.y;
    }
    strips->sideX[0] = 0.0;
    strips->sideY[0] = 0.0;
    for (unsigned k = 1; k < rdcSampleCount; ++k) {
        strips->sideX[k] = strips->sampleX[k - 1] - strips->sampleX[k];
        strips->sideY[k] = strips->sampleY[k - 1] - strips->sampleY[k];
    }
}

// Twice the unsigned area of each strip at the control point, strip k in
// area[k-1]. The strips are independent of each other, so they are worked
// out side by side, each in the same order of roundings as on its own.
[[gnu::always_inline]] inline void stripAreas(const RdcStrips& strips, const _geoNode2d_t_& control, double* area) {
    // The candidate points; the first and the last are the end samples.
    double qx[rdcSampleCount];
    double qy[rdcSampleCount];
    for (unsigned k = 0; k < rdcSampleCount; ++k) {
        qx[k] = strips.startX[k] + kPowers.weight[k] * control.x + strips.endX[k];
        qy[k] = strips.startY[k] + kPowers.weight[k] * control.y + strips.endY[k];
    }
    qx[0] = strips.sampleX[0];
    qy[0] = strips.sampleY[0];
    qx[rdcStripCount] = strips.sampleX[rdcStripCount];
    qy[rdcStripCount] = strips.sampleY[rdcStripCount];
    // Strip k is (s_{k-1} - q_k) x (q_{k-1} - q_k) + (s_{k-1} - s_k) x (q_k - s_k).
    for (unsigned k = 1; k <= rdcStripCount; ++k) {
        const double ax = strips.sampleX[k - 1] - qx[k];
        const double ay = strips.sampleY[k - 1] - qy[k];
        const double bx = qx[k - 1] - qx[k];
        const double by = qy[k - 1] - qy[k];
        const double cx = qx[k] - strips.sampleX[k];
        const double cy = qy[k] - strips.sampleY[k];
        area[k - 1] = std::fabs((ax * by - ay * bx) + (strips.sideX[k] * cy - strips.sideY[k] * cx));
    }
}

// The strips summed in path order.
RDC_BUILT_FOR_AVX2 double measure(const RdcStrips& strips, const _geoNode2d_t_& control) {
    double area[rdcStripCount];
    stripAreas(strips, control, area);
    double sum = 0.0;
    for (unsigned k = 0; k < rdcStripCount; ++k) sum += area[k];
    return sum;
}

RDC_BUILT_FOR_AVX2 void measureBySide(const RdcStrips& strips, const _geoNode2d_t_& control, unsigned split,
                                      double* areaA, double* areaB) {
    double area[rdcStripCount];
    stripAreas(strips, control, area);
    double sumA = 0.0;
    double sumB = 0.0;
    for (unsigned k = 0; k < rdcStripCount; ++k) (k < split ? sumA : sumB) += area[k];
    *areaA = sumA;
    *areaB = sumB;
}

RDC_BUILT_FOR_AVX2 void prepareSlopes(const RdcStrips& strips, RdcStripSlopes* slopes) {
    // From sample 0, sample k is s_k, and candidate point k is c_k + b_k K
    // with c_k = t^2 S16 and b_k = 2t(1 - t).
    const double originX = strips.sampleX[0];
    const double originY = strips.sampleY[0];
    const double lastX = strips.sampleX[rdcStripCount] - originX;
    const double lastY = strips.sampleY[rdcStripCount] - originY;
    double sampleX[rdcSampleCount];
    double sampleY[rdcSampleCount];
    double baseX[rdcSampleCount];
    double baseY[rdcSampleCount];
    for (unsigned k = 0; k < rdcSampleCount; ++k) {
        sampleX[k] = strips.sampleX[k] - originX;
        sampleY[k] = strips.sampleY[k] - originY;
        baseX[k] = kPowers.end[k] * lastX;
        baseY[k] = kPowers.end[k] * lastY;
    }
    sampleX[0] = sampleY[0] = baseX[0] = baseY[0] = 0.0;
    // Per strip: twice the sum norm of u, the side from the sample before to
    // the candidate point less its share of the control point, and that of
    // w, the side between the samples. With the last sample's distance from
    // sample 0, they carry the rounding of the measure's candidate points
    // into its strips.
    double stripSides[rdcStripCount];
    for (unsigned k = 1; k <= rdcStripCount; ++k) {
        // Strip k is (u - b_k K) x (v + d K) + w x (c_k - s_k + b_k K), with
        // u = s_{k-1} - c_k, v = c_{k-1} - c_k, w = s_{k-1} - s_k and
        // d = b_{k-1} - b_k: as K x K vanishes, it is affine in K with the
        // slope (d u + b_k (v + w)) x K.
        const double ux = sampleX[k - 1] - baseX[k];
        const double uy = sampleY[k - 1] - baseY[k];
        const double vx = baseX[k - 1] - baseX[k];
        const double vy = baseY[k - 1] - baseY[k];
        const double wx = sampleX[k - 1] - sampleX[k];
        const double wy = sampleY[k - 1] - sampleY[k];
        const double d = kPowers.weight[k - 1] - kPowers.weight[k];
        const double weight = kPowers.weight[k];
        const double slopeX = d * ux + weight * (vx + wx);
        const double slopeY = d * uy + weight * (vy + wy);
        slopes->constant[k - 1] = (ux * vy - uy * vx) + (wx * (baseY[k] - sampleY[k]) - wy * (baseX[k] - sampleX[k]));
        slopes->slopeX[k - 1] = -slopeY;
        slopes->slopeY[k - 1] = slopeX;
        stripSides[k - 1] = 2.0 * (std::fabs(ux) + std::fabs(uy)) + std::fabs(wx) + std::fabs(wy);
    }
    double sides = std::fabs(lastX) + std::fabs(lastY);
    for (unsigned k = 0; k < rdcStripCount; ++k) sides += stripSides[k];
    // The largest coordinate distance of a sample from sample 0.
    double reach = 0.0;
    for (unsigned k = 1; k <= rdcStripCount; ++k)
        reach = std::max(reach, std::max(std::fabs(sampleX[k]), std::fabs(sampleY[k])));
    slopes->origin = {originX, originY};
    // The measure works out the candidate points in absolute coordinates,
    // each within 3 units in the last place of the magnitude M of the
    // coordinates; its strips multiply those errors by their sides, which
    // add up to at most sides + 25.25 d in the sum norm, d the control
    // point's distance from sample 0, and, where the sides are nil, by each
    // other. Beyond that, both computations err by some units in the last
    // place of L^2, L the pair's reach plus d: in all, by less than
    // 2^-53 (3.01 M (sides + 25.25 d) + 9100 L^2 + 2^-53 1200 M^2). The bound
    // takes some three times that,
    // 2^-53 (16 M (sides + 26 d) + 32768 L^2 + 2^-41 M^2), with M at most
    // M0 + d, M0 = |sample 0| + reach, and L = reach + d: a polynomial in d.
    const double m0 = std::max(std::fabs(originX), std::fabs(originY)) + reach;
    slopes->bound[0] = 0x1p-53 * (16.0 * m0 * sides + 32768.0 * reach * reach + 0x1p-41 * m0 * m0);
    slopes->bound[1] = 0x1p-53 * (416.0 * m0 + 16.0 * sides + 65536.0 * reach + 0x1p-40 * m0);
    slopes->bound[2] = 0x1p-53 * (416.0 + 32768.0 + 0x1p-41);
}

}  // namespace

void rdcPrepareStrips(const _geoNode2d_t_* samples, RdcStrips* strips) { prepareStrips(samples, strips); }

double rdcCalcDiffArea(const RdcStrips& strips, const _geoNode2d_t_& control) { return measure(strips, control); }

void rdcCalcDiffAreaBySide(const RdcStrips& strips, const _geoNode2d_t_& control, unsigned split, double* areaA,
                           double* areaB) {
    measureBySide(strips, control, split, areaA, areaB);
}

void rdcPrepareSlopes(const RdcStrips& strips, RdcStripSlopes* slopes) { prepareSlopes(strips, slopes); }
