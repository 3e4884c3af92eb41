#include "CurveFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kTiny = 1e-8;
constexpr unsigned kLast = rdcSampleCount - 1;  // sample 16

_geoNode2d_t_ quadAt(const _geoNode2d_t_& s, const _geoNode2d_t_& k, const _geoNode2d_t_& e, double t) {
    const double u = 1.0 - t;
    return {u * u * s.x + 2.0 * t * u * k.x + t * t * e.x, u * u * s.y + 2.0 * t * u * k.y + t * t * e.y};
}

_geoNode2d_t_ midpoint(const _geoNode2d_t_& a, const _geoNode2d_t_& b) {
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Balanced sampling of two real segments: the samples follow each segment in
// proportion to its length, sample `split` being the joint.
unsigned sampleSegments(const _geoNode2d_t_* nodes, const _swfArea_t_& a, const _swfArea_t_& b,
                        _geoNode2d_t_* samples) {
    const double la = a.length;
    const double lb = b.length;
    const double share = std::floor(kLast * la / (la + lb) + 0.5);
    unsigned split = kLast / 2;  // two segments of no length share evenly
    if (share >= kLast - 1)
        split = kLast - 1;
    else if (share >= 1.0)
        split = unsigned(share);
    else if (share < 1.0)
        split = 1;
    const _geoNode2d_t_& as = nodes[a.start];
    const _geoNode2d_t_& ak = nodes[a.control];
    const _geoNode2d_t_& j = nodes[a.end];
    const _geoNode2d_t_& bk = nodes[b.control];
    const _geoNode2d_t_& be = nodes[b.end];
    for (unsigned k = 0; k < split; ++k) samples[k] = quadAt(as, ak, j, double(k) / split);
    samples[0] = as;
    samples[split] = j;
    for (unsigned k = split + 1; k < kLast; ++k) samples[k] = quadAt(j, bk, be, double(k - split) / (kLast - split));
    samples[kLast] = be;
    return split;
}

double jointCosine(const _geoNode2d_t_& p, const _geoNode2d_t_& j, const _geoNode2d_t_& q) {
    return geo2ndot(&p, &j, &q) / (std::sqrt(geo2nnrm2(&p, &j) * geo2nnrm2(&j, &q)) + kTiny);
}

// On a nearly straight pair the strip measure hardly changes as the control
// point slides along the chord, so a fit may leave it far beyond an end; the
// curve would then run back past that end, which a stroke shows. Keeps the
// control point over the chord, where the curve runs one way along it;
// returns whether it moved.
bool keepOverChord(const _geoNode2d_t_& p, const _geoNode2d_t_& q, _geoNode2d_t_* control) {
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 < kTiny) return false;
    const double t = ((control->x - p.x) * dx + (control->y - p.y) * dy) / length2;
    const double over = std::clamp(t, 0.0, 1.0);
    if (over == t) return false;
    control->x += (over - t) * dx;
    control->y += (over - t) * dy;
    return true;
}

RdcFit fitControl(uint8_t mode, const RdcStrips& strips, const _geoNode2d_t_& areaGuess,
                  const _geoNode2d_t_& stripGuess, double scale) {
    if (mode == 0) return rdcApproxByArea(strips, areaGuess, scale);
    if (mode == 1) return rdcApproxByDeviation(strips);
    return rdcApproxByArea0(strips, stripGuess);
}

// Downhill simplex (Nelder-Mead) over the control point, minimising the
// strip measure. A vertex holds the range that the quick estimate puts its
// measure in, and is measured only when a comparison needs it, so that
// every step is the one the measure alone would take.
class Amoeba {
public:
    Amoeba(const RdcStrips& strips, _geoNode2d_t_ guess, double scale) : m_strips(strips) {
        rdcPrepareSlopes(strips, &m_slopes);
        constexpr double kSin60 = 0.8660254037844386;
        m_slot[0] = estimate({guess.x - kSin60 * scale, guess.y - 0.5 * scale});
        m_slot[1] = estimate({guess.x + kSin60 * scale, guess.y - 0.5 * scale});
        m_slot[2] = estimate({guess.x, guess.y + scale});
    }

    // Inlined into its caller, so that it is built for the same processor.
    [[gnu::always_inline]] RdcFit run() {
        sort();
        for (unsigned steps = 0; steps <= 100 && !flat(); ++steps) {
            if (step())
                sort();
            else
                sortLast();
        }
        return {at(0).point, measure(at(0))};
    }

private:
    // The measure lies in [low, high]; both are the measure once measured.
    struct Vertex {
        _geoNode2d_t_ point;
        double low;
        double high;
    };

    Vertex estimate(const _geoNode2d_t_& point) const {
        const RdcEstimate e = rdcEstimateDiffArea(m_slopes, point);
        return {point, e.value - e.bound, e.value + e.bound};
    }

    double measure(Vertex& v) const {
        // Only an exact estimate has a range of nil.
        if (v.low != v.high) v.low = v.high = rdcCalcDiffArea(m_strips, v.point);
        return v.low;
    }

    // Whether the measure of a is greater than that of b.
    bool greater(Vertex& a, Vertex& b) const {
        if (a.low > b.high) return true;
        if (a.high <= b.low) return false;
        return measure(a) > measure(b);
    }

    // U0, U1 and U2 live in slots, and a step works out its new point in
    // the spare one: the simplex moves by swapping slot numbers.
    Vertex& at(int i) { return m_slot[m_at[i]]; }

    void order(int i, int j) {
        if (greater(at(i), at(j))) std::swap(m_at[i], m_at[j]);
    }

    void sort() {
        order(0, 1);
        order(1, 2);
        order(0, 1);
    }

    // The same after a step that replaced U2 alone: U0 and U1 are in order
    // from the last sort, so its first comparison, and its last one when
    // the second swaps nothing, would change nothing.
    void sortLast() {
        if (!greater(at(1), at(2))) return;
        std::swap(m_at[1], m_at[2]);
        order(0, 1);
    }

    // Whether the measures F of the sorted vertices meet the stop rule
    // (F2 - F0) / (F2 + F0 + 1e-8) < 1e-5, from their ranges when these
    // keep the ratio clear of the threshold.
    bool flat() {
        constexpr double kFlat = 1e-5;
        Vertex& v0 = at(0);
        Vertex& v2 = at(2);
        if (v2.low - v0.high > kFlat * (1.0 + 1e-9) * (v2.high + v0.high + kTiny)) return false;
        if (v2.high - v0.low < kFlat * (1.0 - 1e-9) * (v2.low + v0.low + kTiny)) return true;
        const double f0 = measure(v0);
        const double f2 = measure(v2);
        return (f2 - f0) / (f2 + f0 + kTiny) < kFlat;
    }

    // Replaces U2; true when it shrank the simplex, which replaces U1 too.
    [[gnu::always_inline]] bool step() {
        // The trial points c U2 + (1 - c) m, with m the middle of U0 and U1.
        const _geoNode2d_t_ m = midpoint(at(0).point, at(1).point);
        const _geoNode2d_t_ u2 = at(2).point;
        auto mirror = [&](double c) -> _geoNode2d_t_ {
            return {c * u2.x + (1.0 - c) * m.x, c * u2.y + (1.0 - c) * m.y};
        };
        Vertex& taken = m_slot[m_spare];
        taken = estimate(mirror(-1.0));
        if (greater(at(0), taken)) {
            taken = estimate(mirror(-2.0));
        } else if (greater(taken, at(1))) {
            taken = estimate(mirror(0.5));
            if (greater(taken, at(2))) {
                at(1) = estimate(midpoint(at(1).point, at(0).point));
                at(2) = estimate(midpoint(at(2).point, at(0).point));
                return true;
            }
        }
        std::swap(m_spare, m_at[2]);
        return false;
    }

    const RdcStrips& m_strips;
    RdcStripSlopes m_slopes;
    Vertex m_slot[4];
    int m_at[3] = {0, 1, 2};
    int m_spare = 3;
};

// The simplex fit, each step's estimate built into it, in a build for the
// processor; the exported fit forwards to it.
RDC_BUILT_FOR_AVX2 RdcFit approxByArea(const RdcStrips& strips, _geoNode2d_t_ guess, double scale) {
    return Amoeba(strips, guess, scale).run();
}

}  // namespace

void rdcFillQuad(const _rdc_t_* rdc, _swfArea_t_* segment) {
    const _geoNode2d_t_* nodes = rdc->nodes->items;
    const _geoNode2d_t_& s = nodes[segment->start];
    const _geoNode2d_t_& k = nodes[segment->control];
    const _geoNode2d_t_& e = nodes[segment->end];
    double length = 0.0;
    _geoNode2d_t_ from = s;
    for (int i = 1; i <= 8; ++i) {
        const _geoNode2d_t_ to = quadAt(s, k, e, i / 8.0);
        length += geo2nnrm(&from, &to);
        from = to;
    }
    const double chord = geo2nnrm(&s, &e);
    segment->length = length;
    // Straightening is a change of the outline like a merge, and is held to
    // the same cost: the area between the curve and its chord (two thirds
    // of the control triangle) per length. The relative tolerance alone
    // would flatten a long curve by far more than the deviation.
    const double straighteningCost = std::fabs(geo2ncrs(&k, &s, &e)) / 3.0 / (chord + kTiny);
    segment->straight = rdc->rectifyTolerance > 2.0 * std::fabs(chord - length) / (chord + length + kTiny) &&
                                straighteningCost <= rdc->deviation
                            ? 1
                            : 0;
}

void rdcFillPair(const _rdc_t_* rdc, uint32_t a, uint32_t b, _swfPair_t_* pair) {
    const _geoNode2d_t_* nodes = rdc->nodes->items;
    const _swfArea_t_& sa = rdc->segments->items[a];
    const _swfArea_t_& sb = rdc->segments->items[b];
    const double la = sa.length;
    const double lb = sb.length;
    const _geoNode2d_t_& p = nodes[sa.start];
    const _geoNode2d_t_& ca = nodes[sa.control];
    const _geoNode2d_t_& j = nodes[sa.end];
    const _geoNode2d_t_& cb = nodes[sb.control];
    const _geoNode2d_t_& q = nodes[sb.end];
    const double ratio = std::max(la, lb) / (std::min(la, lb) + kTiny);
    const bool balanced = rdc->cutOffRatio > ratio;

    pair->key = {a, b};
    const double cosine = balanced ? jointCosine(ca, j, cb) : jointCosine(p, j, q);
    const bool closed = geo2nrel(&p, &q, kTiny) == 0;
    // A pair that is never merged, its joint too sharp or its ends one
    // point, is not fitted: nearly a third of the pairs of real outlines.
    if (!(cosine < rdc->jointCosineLimit) || closed) {
        pair->cost = std::numeric_limits<double>::infinity();
        pair->area = 0.0;
        pair->controlX = j.x;
        pair->controlY = j.y;
        return;
    }

    _geoNode2d_t_ real[rdcSampleCount];
    const unsigned split = sampleSegments(nodes, sa, sb, real);
    RdcStrips realStrips;
    rdcPrepareStrips(real, &realStrips);
    RdcFit fit;
    if (balanced) {
        fit = fitControl(rdc->approxMode, realStrips, ca, j, la + lb);
        if (keepOverChord(p, q, &fit.control)) fit.area = rdcCalcDiffArea(realStrips, fit.control);
        double areaA = 0.0;
        double areaB = 0.0;
        rdcCalcDiffAreaBySide(realStrips, fit.control, split, &areaA, &areaB);
        pair->cost = std::max(areaA / (la + kTiny), areaB / (lb + kTiny));
    } else {
        // One segment dwarfs the other: fit to one smooth quadratic through
        // the control point of the longer one...
        const _geoNode2d_t_& h = la > lb ? ca : cb;
        _geoNode2d_t_ smooth[rdcSampleCount];
        for (unsigned k = 0; k < rdcSampleCount; ++k) smooth[k] = quadAt(p, h, q, double(k) / kLast);
        smooth[0] = p;
        smooth[kLast] = q;
        RdcStrips smoothStrips;
        rdcPrepareStrips(smooth, &smoothStrips);
        fit = fitControl(rdc->approxMode, smoothStrips, j, j, la + lb);
        if (keepOverChord(p, q, &fit.control)) fit.area = rdcCalcDiffArea(smoothStrips, fit.control);
        // ...but judge the fit against the real two segments too: the smooth
        // quadratic ignores how far the short segment turns away.
        const double realArea = rdcCalcDiffArea(realStrips, fit.control);
        pair->cost = std::max(fit.area, realArea) / (la + lb + kTiny);
        fit.area = realArea;
    }
    pair->area = fit.area;
    pair->controlX = fit.control.x;
    pair->controlY = fit.control.y;
}

RdcFit rdcApproxByArea(const RdcStrips& strips, _geoNode2d_t_ guess, double scale) {
    return approxByArea(strips, guess, scale);
}

RdcFit rdcApproxByDeviation(const RdcStrips& strips) {
    const _geoNode2d_t_ s0 = strips.sample(0);
    const _geoNode2d_t_ s16 = strips.sample(kLast);
    double sumX = 0.0;
    double sumY = 0.0;
    double sumB2 = 0.0;
    for (unsigned k = 1; k < kLast; ++k) {
        const double t = double(k) / kLast;
        const double u = 1.0 - t;
        const double b = 2.0 * t * u;
        sumX += b * (strips.sampleX[k] - u * u * s0.x - t * t * s16.x);
        sumY += b * (strips.sampleY[k] - u * u * s0.y - t * t * s16.y);
        sumB2 += b * b;
    }
    RdcFit fit;
    fit.control = {sumX / sumB2, sumY / sumB2};
    fit.area = rdcCalcDiffArea(strips, fit.control);
    return fit;
}

RdcFit rdcApproxByArea0(const RdcStrips& strips, _geoNode2d_t_ guess) {
    // g_k(K) = (Q((k-1)/16) - s_k) x (Q(k/16) - s_{k-1}) is twice the signed
    // area of strip k and affine in K: g0 + alpha K.x + beta K.y.
    const _geoNode2d_t_ s0 = strips.sample(0);
    const _geoNode2d_t_ s16 = strips.sample(kLast);
    auto base = [&](unsigned k) {
        const double t = double(k) / kLast;
        const double u = 1.0 - t;
        return _geoNode2d_t_{u * u * s0.x + t * t * s16.x, u * u * s0.y + t * t * s16.y};
    };
    auto weight = [](unsigned k) {
        const double t = double(k) / kLast;
        return 2.0 * t * (1.0 - t);
    };
    double aa = 0.0, ab = 0.0, bb = 0.0, ag = 0.0, bg = 0.0;
    for (unsigned k = 1; k <= kLast; ++k) {
        const _geoNode2d_t_ b0 = base(k - 1);
        const _geoNode2d_t_ b1 = base(k);
        const double ux = b0.x - strips.sampleX[k], uy = b0.y - strips.sampleY[k];
        const double wx = b1.x - strips.sampleX[k - 1], wy = b1.y - strips.sampleY[k - 1];
        const double p = weight(k - 1);
        const double q = weight(k);
        const double g0 = cross(ux, uy, wx, wy);
        const double alpha = p * wy - q * uy;
        const double beta = q * ux - p * wx;
        aa += alpha * alpha;
        ab += alpha * beta;
        bb += beta * beta;
        ag += alpha * g0;
        bg += beta * g0;
    }
    RdcFit fit;
    const double det = aa * bb - ab * ab;
    if (std::fabs(det) <= 1e-6)
        fit.control = guess;
    else
        fit.control = {(-ag * bb + bg * ab) / det, (-bg * aa + ag * ab) / det};
    fit.area = rdcCalcDiffArea(strips, fit.control);
    return fit;
}
