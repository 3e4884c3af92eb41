#include "CurveFit.h"

#include <algorithm>
#include <cmath>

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

// Twice the unsigned area of strip k (1 to 16) between the samples s and the
// candidate points q.
double stripArea(const _geoNode2d_t_* s, const _geoNode2d_t_* q, unsigned k) {
    const _geoNode2d_t_& s0 = s[k - 1];
    const _geoNode2d_t_& s1 = s[k];
    const _geoNode2d_t_& q0 = q[k - 1];
    const _geoNode2d_t_& q1 = q[k];
    return std::fabs(cross(s0.x - q1.x, s0.y - q1.y, q0.x - q1.x, q0.y - q1.y) +
                     cross(s0.x - s1.x, s0.y - s1.y, q1.x - s1.x, q1.y - s1.y));
}

void candidatePoints(const _geoNode2d_t_* samples, const _geoNode2d_t_& control, _geoNode2d_t_* q) {
    for (unsigned k = 0; k <= kLast; ++k) q[k] = quadAt(samples[0], control, samples[kLast], double(k) / kLast);
    q[0] = samples[0];
    q[kLast] = samples[kLast];
}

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

RdcFit fitControl(uint8_t mode, const _geoNode2d_t_* samples, const _geoNode2d_t_& areaGuess,
                  const _geoNode2d_t_& stripGuess, double scale) {
    if (mode == 0) return rdcApproxByArea(samples, areaGuess, scale);
    if (mode == 1) return rdcApproxByDeviation(samples);
    return rdcApproxByArea0(samples, stripGuess);
}

// Downhill simplex (Nelder-Mead) over the control point.
class Amoeba {
public:
    Amoeba(const _geoNode2d_t_* samples, _geoNode2d_t_ guess, double scale) : m_samples(samples) {
        constexpr double kSin60 = 0.8660254037844386;
        m_u[0] = {guess.x - kSin60 * scale, guess.y - 0.5 * scale};
        m_u[1] = {guess.x + kSin60 * scale, guess.y - 0.5 * scale};
        m_u[2] = {guess.x, guess.y + scale};
        for (int i = 0; i < 3; ++i) m_f[i] = value(m_u[i]);
    }

    RdcFit run() {
        for (unsigned steps = 0;; ++steps) {
            sort();
            if ((m_f[2] - m_f[0]) / (m_f[2] + m_f[0] + kTiny) < 1e-5 || steps > 100) break;
            step();
        }
        return {m_u[0], m_f[0]};
    }

private:
    double value(const _geoNode2d_t_& k) const { return rdcCalcDiffArea(m_samples, &k); }

    void order(int i, int j) {
        if (m_f[i] > m_f[j]) {
            std::swap(m_u[i], m_u[j]);
            std::swap(m_f[i], m_f[j]);
        }
    }

    void sort() {
        order(0, 1);
        order(1, 2);
        order(0, 1);
    }

    // The point c * U2 + (1 - c) * m, with m the middle of U0 and U1.
    _geoNode2d_t_ mirror(double c) const {
        const _geoNode2d_t_ m = midpoint(m_u[0], m_u[1]);
        return {c * m_u[2].x + (1.0 - c) * m.x, c * m_u[2].y + (1.0 - c) * m.y};
    }

    void step() {
        _geoNode2d_t_ taken = mirror(-1.0);
        double takenValue = value(taken);
        if (m_f[0] > takenValue) {
            taken = mirror(-2.0);
            takenValue = value(taken);
        } else if (takenValue > m_f[1]) {
            taken = mirror(0.5);
            takenValue = value(taken);
            if (takenValue > m_f[2]) {
                m_u[1] = midpoint(m_u[1], m_u[0]);
                m_f[1] = value(m_u[1]);
                taken = midpoint(m_u[2], m_u[0]);
                takenValue = value(taken);
            }
        }
        m_u[2] = taken;
        m_f[2] = takenValue;
    }

    const _geoNode2d_t_* m_samples;
    _geoNode2d_t_ m_u[3];
    double m_f[3];
};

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

    _geoNode2d_t_ real[rdcSampleCount];
    const unsigned split = sampleSegments(nodes, sa, sb, real);
    RdcFit fit;
    pair->key = {a, b};
    if (rdc->cutOffRatio > ratio) {
        fit = fitControl(rdc->approxMode, real, ca, j, la + lb);
        if (keepOverChord(p, q, &fit.control)) fit.area = rdcCalcDiffArea(real, &fit.control);
        pair->jointCosine = jointCosine(ca, j, cb);
        double areaA = 0.0;
        double areaB = 0.0;
        rdcCalcDiffAreaBySide(real, &fit.control, split, &areaA, &areaB);
        pair->cost = std::max(areaA / (la + kTiny), areaB / (lb + kTiny));
    } else {
        // One segment dwarfs the other: fit to one smooth quadratic through
        // the control point of the longer one...
        const _geoNode2d_t_& h = la > lb ? ca : cb;
        _geoNode2d_t_ smooth[rdcSampleCount];
        for (unsigned k = 0; k < rdcSampleCount; ++k) smooth[k] = quadAt(p, h, q, double(k) / kLast);
        smooth[0] = p;
        smooth[kLast] = q;
        fit = fitControl(rdc->approxMode, smooth, j, j, la + lb);
        if (keepOverChord(p, q, &fit.control)) fit.area = rdcCalcDiffArea(smooth, &fit.control);
        pair->jointCosine = jointCosine(p, j, q);
        // ...but judge the fit against the real two segments too: the smooth
        // quadratic ignores how far the short segment turns away.
        const double realArea = rdcCalcDiffArea(real, &fit.control);
        pair->cost = std::max(fit.area, realArea) / (la + lb + kTiny);
        fit.area = realArea;
    }
    pair->area = fit.area;
    pair->controlX = fit.control.x;
    pair->controlY = fit.control.y;
    pair->closed = geo2nrel(&real[0], &real[kLast], kTiny) == 0 ? 1 : 0;
}

double rdcCalcDiffArea(const _geoNode2d_t_* samples, const _geoNode2d_t_* control) {
    double areaA = 0.0;
    double areaB = 0.0;
    rdcCalcDiffAreaBySide(samples, control, kLast, &areaA, &areaB);
    return areaA;
}

void rdcCalcDiffAreaBySide(const _geoNode2d_t_* samples, const _geoNode2d_t_* control, unsigned split, double* areaA,
                           double* areaB) {
    _geoNode2d_t_ q[rdcSampleCount];
    candidatePoints(samples, *control, q);
    *areaA = 0.0;
    *areaB = 0.0;
    for (unsigned k = 1; k <= kLast; ++k) (k <= split ? *areaA : *areaB) += stripArea(samples, q, k);
}

RdcFit rdcApproxByArea(const _geoNode2d_t_* samples, _geoNode2d_t_ guess, double scale) {
    return Amoeba(samples, guess, scale).run();
}

RdcFit rdcApproxByDeviation(const _geoNode2d_t_* samples) {
    const _geoNode2d_t_& s0 = samples[0];
    const _geoNode2d_t_& s16 = samples[kLast];
    double sumX = 0.0;
    double sumY = 0.0;
    double sumB2 = 0.0;
    for (unsigned k = 1; k < kLast; ++k) {
        const double t = double(k) / kLast;
        const double u = 1.0 - t;
        const double b = 2.0 * t * u;
        sumX += b * (samples[k].x - u * u * s0.x - t * t * s16.x);
        sumY += b * (samples[k].y - u * u * s0.y - t * t * s16.y);
        sumB2 += b * b;
    }
    RdcFit fit;
    fit.control = {sumX / sumB2, sumY / sumB2};
    fit.area = rdcCalcDiffArea(samples, &fit.control);
    return fit;
}

RdcFit rdcApproxByArea0(const _geoNode2d_t_* samples, _geoNode2d_t_ guess) {
    // g_k(K) = (Q((k-1)/16) - s_k) x (Q(k/16) - s_{k-1}) is twice the signed
    // area of strip k and affine in K: g0 + alpha K.x + beta K.y.
    const _geoNode2d_t_& s0 = samples[0];
    const _geoNode2d_t_& s16 = samples[kLast];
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
        const double ux = b0.x - samples[k].x, uy = b0.y - samples[k].y;
        const double wx = b1.x - samples[k - 1].x, wy = b1.y - samples[k - 1].y;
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
    fit.area = rdcCalcDiffArea(samples, &fit.control);
    return fit;
}
