// The curve reducer on one long generated path: a wavy ring of short lines
// and curves, as a traced outline looks; and the cost of one pair and of one
// evaluation of the strip measure that the pair's fit minimises.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "CurveFit.h"
#include "CurveReducer.h"
#include "EdgeCounts.h"

namespace {

struct Point {
    int x, y;
};

// n + 1 points around a ring, about 20 twips apart, with a ripple.
std::vector<Point> ring(int n) {
    const double radius = 20.0 * n / (2 * std::numbers::pi);
    std::vector<Point> points;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double r = radius + 40.0 * std::sin(a * 37.0) + 5.0 * std::sin(a * 1301.0);
        points.push_back({int(std::lround(r * std::cos(a))), int(std::lround(r * std::sin(a)))});
    }
    return points;
}

using Kit = std::unique_ptr<_rdc_t_, void (*)(_rdc_t_*)>;

Kit makeKit(unsigned mode) {
    Kit rdc(rdcCreate(), rdcDemolish);
    rdcPutDeviation(rdc.get(), 5.0);
    rdcPutJointAngleThreshold(rdc.get(), 150.0);
    rdcPutRectifyTolerance(rdc.get(), 0.02);
    rdcPutCutOffRatio(rdc.get(), 10.0);
    rdcPutApproxMode(rdc.get(), mode);
    return rdc;
}

void putRing(_rdc_t_* rdc, const std::vector<Point>& points) {
    rdcRestartPutting(rdc);
    rdcPutAnchor(rdc, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) {
        const int dx = points[i].x - points[i - 1].x;
        const int dy = points[i].y - points[i - 1].y;
        if (i % 3 == 0)  // every third edge a slight curve
            rdcPutQuad(rdc, dx / 2 + dy / 8, dy / 2 - dx / 8, dx - dx / 2 - dy / 8, dy - dy / 2 + dx / 8);
        else
            rdcPutLine(rdc, dx, dy);
    }
}

void BM_CurveReducer(benchmark::State& state, unsigned mode) {
    const int n = int(state.range(0));
    const std::vector<Point> points = ring(n);
    Kit rdc = makeKit(mode);
    size_t out = 0;
    for (auto _ : state) {
        putRing(rdc.get(), points);
        if (!rdcSimplify(rdc.get())) state.SkipWithError("rdcSimplify failed");
        out = rdc->order.size();
    }
    state.SetComplexityN(n);
    state.counters["edges_out"] = double(out);
}

// A long path, then many short ones (a traced picture's outline, then its
// specks), each put and simplified on the same kit: the work the long path
// leaves behind must not weigh on every short one.
void BM_CurveReducerLongThenShortPaths(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::vector<Point> points = ring(n / 2);
    const std::vector<Point> speck = {{0, 0}, {40, 10}, {60, 50}};
    Kit rdc = makeKit(0);
    for (auto _ : state) {
        putRing(rdc.get(), points);
        if (!rdcSimplify(rdc.get())) state.SkipWithError("rdcSimplify failed");
        for (int i = 0; i < n / 4; ++i) {
            putRing(rdc.get(), speck);
            if (!rdcSimplify(rdc.get())) state.SkipWithError("rdcSimplify failed");
        }
    }
    state.SetComplexityN(n);
}

// Costing one pair of neighbouring segments of the ring (sampling, the
// simplex fit and the cost), pair after pair; with no joint angle threshold,
// every pair is fitted.
void BM_PairCost(benchmark::State& state) {
    const std::vector<Point> points = ring(1000);
    Kit rdc = makeKit(0);
    rdcPutJointAngleThreshold(rdc.get(), 0.0);
    putRing(rdc.get(), points);
    const uint32_t segments = rdc->segments->count;
    uint32_t a = 0;
    _swfPair_t_ pair;
    for (auto _ : state) {
        rdcFillPair(rdc.get(), a, a + 1, &pair);
        benchmark::DoNotOptimize(pair);
        a = a + 2 < segments ? a + 1 : 0;
    }
}

// Samples along two segments of an arc, and control points around the best
// one, as the simplex tries them.
struct ArcPair {
    _geoNode2d_t_ samples[rdcSampleCount];
    _geoNode2d_t_ control = {12400.0, -6600.0};
    unsigned step = 0;

    ArcPair() {
        for (unsigned k = 0; k < rdcSampleCount; ++k) {
            const double a = 0.05 * k;
            samples[k] = {12000.0 + 400.0 * std::cos(a) + (k % 3), -7000.0 + 400.0 * std::sin(a)};
        }
    }
    const _geoNode2d_t_& next() {
        control.x += (++step & 1) ? 0.5 : -0.5;
        return control;
    }
};

// One evaluation of the strip measure itself.
void BM_StripMeasure(benchmark::State& state) {
    ArcPair pair;
    RdcStrips strips;
    rdcPrepareStrips(pair.samples, &strips);
    for (auto _ : state) benchmark::DoNotOptimize(rdcCalcDiffArea(strips, pair.next()));
}

// One quick estimate of it with its bound, which the simplex decides by.
void BM_StripEstimate(benchmark::State& state) {
    ArcPair pair;
    RdcStrips strips;
    rdcPrepareStrips(pair.samples, &strips);
    RdcStripSlopes slopes;
    rdcPrepareSlopes(strips, &slopes);
    for (auto _ : state) benchmark::DoNotOptimize(rdcEstimateDiffArea(slopes, pair.next()));
}

// Approximation mode 0 (simplex area fit) and 2 (least-squares strip fit).
BENCHMARK_CAPTURE(BM_CurveReducer, area_fit, 0u)->Apply(EdgeCounts);
BENCHMARK_CAPTURE(BM_CurveReducer, strip_fit, 2u)->Apply(EdgeCounts);
BENCHMARK(BM_CurveReducerLongThenShortPaths)->Apply(EdgeCounts);
BENCHMARK(BM_PairCost);
BENCHMARK(BM_StripMeasure);
BENCHMARK(BM_StripEstimate);

}  // namespace
