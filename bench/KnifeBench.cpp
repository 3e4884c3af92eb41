// The knife on generated shapes: two overlapping wavy outlines, and a grid
// of squares over a shifted grid of squares.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "EdgeCounts.h"
#include "Knife.h"

namespace {

struct Point {
    int x, y;
};

// A closed wavy ring of n edges around (cx, cy).
std::vector<Point> wavyRing(int n, int cx, int cy) {
    const double radius = 20.0 * n / (2 * std::numbers::pi);
    std::vector<Point> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double r = radius * (1.0 + 0.1 * std::sin(a * 23.0));
        points.push_back({cx + int(std::lround(r * std::cos(a))), cy + int(std::lround(r * std::sin(a)))});
    }
    return points;
}

void putOutline(_knf_t_* knf, const std::vector<Point>& points) {
    knfPutFillStyle0(knf, 1);
    knfPutAnchor(knf, points[0].x, points[0].y);
    for (size_t i = 1; i <= points.size(); ++i) {
        const Point& a = points[i - 1];
        const Point& b = points[i % points.size()];
        knfPutLine(knf, b.x - a.x, b.y - a.y);
    }
    knfFlush(knf);
}

size_t drain(_knf_t_* knf) {
    size_t count = 0;
    while (knfSucc(knf)) ++count;
    return count;
}

void BM_KnifeOverlappingOutlines(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::vector<Point> upper = wavyRing(n / 2, 0, 0);
    const std::vector<Point> lower = wavyRing(n / 2, int(10.0 * n / (2 * std::numbers::pi)), 0);
    std::unique_ptr<_knf_t_, void (*)(_knf_t_*)> knf(knfCreate(), knfDemolish);
    size_t out = 0;
    for (auto _ : state) {
        knfRestartPutting(knf.get());
        putOutline(knf.get(), upper);
        knfFlushBody(knf.get());
        knfRestartGetting(knf.get());
        putOutline(knf.get(), lower);
        out = drain(knf.get());
        knfFlushBody(knf.get());
    }
    state.SetComplexityN(n);
    state.counters["edges_out"] = double(out);
}

void BM_KnifeSquareGrids(benchmark::State& state) {
    // n / 8 squares in each of two layers; the lower grid is shifted by half
    // a square, so every lower square is partly hidden.
    const int n = int(state.range(0));
    const int side = int(std::sqrt(n / 8.0));
    std::unique_ptr<_knf_t_, void (*)(_knf_t_*)> knf(knfCreate(), knfDemolish);
    auto square = [](int x, int y) { return std::vector<Point>{{x, y}, {x + 60, y}, {x + 60, y + 60}, {x, y + 60}}; };
    size_t out = 0;
    for (auto _ : state) {
        knfRestartPutting(knf.get());
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) putOutline(knf.get(), square(100 * i, 100 * j));
        knfFlushBody(knf.get());
        knfRestartGetting(knf.get());
        out = 0;
        for (int i = 0; i < side; ++i) {
            for (int j = 0; j < side; ++j) {
                putOutline(knf.get(), square(100 * i + 30, 100 * j + 30));
                out += drain(knf.get());
            }
        }
        knfFlushBody(knf.get());
    }
    state.SetComplexityN(n);
    state.counters["edges_out"] = double(out);
}

BENCHMARK(BM_KnifeOverlappingOutlines)->Apply(EdgeCounts);
BENCHMARK(BM_KnifeSquareGrids)->Apply(EdgeCounts);

}  // namespace
