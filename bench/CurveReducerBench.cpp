// The curve reducer on one long generated path: a wavy ring of short lines
// and curves, as a traced outline looks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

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

void BM_CurveReducer(benchmark::State& state, unsigned mode) {
    const int n = int(state.range(0));
    const std::vector<Point> points = ring(n);
    std::unique_ptr<_rdc_t_, void (*)(_rdc_t_*)> rdc(rdcCreate(), rdcDemolish);
    rdcPutDeviation(rdc.get(), 5.0);
    rdcPutJointAngleThreshold(rdc.get(), 150.0);
    rdcPutRectifyTolerance(rdc.get(), 0.02);
    rdcPutCutOffRatio(rdc.get(), 10.0);
    rdcPutApproxMode(rdc.get(), mode);
    size_t out = 0;
    for (auto _ : state) {
        rdcRestartPutting(rdc.get());
        rdcPutAnchor(rdc.get(), points[0].x, points[0].y);
        for (int i = 1; i <= n; ++i) {
            const int dx = points[i].x - points[i - 1].x;
            const int dy = points[i].y - points[i - 1].y;
            if (i % 3 == 0)  // every third edge a slight curve
                rdcPutQuad(rdc.get(), dx / 2 + dy / 8, dy / 2 - dx / 8, dx - dx / 2 - dy / 8, dy - dy / 2 + dx / 8);
            else
                rdcPutLine(rdc.get(), dx, dy);
        }
        if (!rdcSimplify(rdc.get())) state.SkipWithError("rdcSimplify failed");
        out = rdc->order.size();
    }
    state.SetComplexityN(n);
    state.counters["edges_out"] = double(out);
}

// Approximation mode 0 (simplex area fit) and 2 (least-squares strip fit).
BENCHMARK_CAPTURE(BM_CurveReducer, area_fit, 0u)->Apply(EdgeCounts);
BENCHMARK_CAPTURE(BM_CurveReducer, strip_fit, 2u)->Apply(EdgeCounts);

}  // namespace
