/*
 * Runs random paths through the curve reducer and checks what must hold for any input. Without a
 * rectify tolerance, the result keeps the path's ends, its vertices are a subsequence of the
 * input's, and the area between the two flattened outlines stays within deviation times the
 * input's length. With a rectify tolerance, the ends are still kept and every output vertex lies
 * close to some input vertex. Fixed seeds make every failing round repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "PathPoints.h"
#include "ReducerHarness.h"

namespace {

using Path = std::vector<PathEdge>;

// A random path mixing long and short lines and wide and tight curves.
Path randomPath(std::mt19937& rng, int edges) {
    std::uniform_real_distribution<double> angle(0.0, 2 * std::numbers::pi);
    // Picks a random direction and a random length in [lo, hi), then rounds the polar vector to
    // integer deltas.
    auto polar = [&](double lo, double hi, int* dx, int* dy) {
        const double a = angle(rng);
        const double r = std::uniform_real_distribution<double>(lo, hi)(rng);
        *dx = int(std::lround(r * std::cos(a)));
        *dy = int(std::lround(r * std::sin(a)));
    };
    Path path;
    for (int i = 0; i < edges; ++i) {
        int cx, cy, ax, ay;
        // Each edge is one of four kinds, each with a one-in-four chance: a long line, a short
        // line, a wide curve or a tight curve.
        switch (rng() % 4) {
            case 0:
                polar(200, 1000, &ax, &ay);
                path.push_back(lineEdge(ax, ay));
                break;
            case 1:
                polar(5, 60, &ax, &ay);
                path.push_back(lineEdge(ax, ay));
                break;
            case 2:
                polar(20, 400, &cx, &cy);
                polar(20, 400, &ax, &ay);
                // quadEdge takes the whole delta, so the anchor delta is added to the control
                // delta.
                path.push_back(quadEdge(cx, cy, cx + ax, cy + ay));
                break;
            default:
                polar(5, 40, &cx, &cy);
                polar(5, 40, &ax, &ay);
                path.push_back(quadEdge(cx, cy, cx + ax, cy + ay));
                break;
        }
    }
    return path;
}

// Only the on-curve end points are kept; control points are left out.
std::vector<Point> vertices(Point start, const Path& path) {
    std::vector<Point> out = {start};
    for (const PathEdge& e : path) {
        start = {start.x + e.adx, start.y + e.ady};
        out.push_back(start);
    }
    return out;
}

double polylineLength(const std::vector<Point>& line) {
    double length = 0;
    for (size_t i = 1; i < line.size(); ++i) length += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    return length;
}

// The area between two polylines with the same ends: the integral of the
// absolute winding number of the loop one forward, the other backward,
// taken on scan lines.
double areaBetween(const std::vector<Point>& a, const std::vector<Point>& b) {
    // The first polyline runs forward and the second runs backward, so the loop closes because
    // both share their ends.
    std::vector<Point> loop = a;
    loop.insert(loop.end(), b.rbegin(), b.rend());
    double minY = loop[0].y, maxY = loop[0].y;
    for (const Point& p : loop) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // About 2000 scan lines, never closer than 0.05 apart, so a nearly flat loop still gets a few
    // lines.
    const double step = std::max((maxY - minY) / 2000.0, 0.05);
    double area = 0;
    std::vector<std::pair<double, int>> crossings;
    for (double y = minY + step / 2; y < maxY; y += step) {
        crossings.clear();
        for (size_t i = 1; i < loop.size(); ++i) {
            const Point& p = loop[i - 1];
            const Point& q = loop[i];
            // The half-open test counts a vertex on the scan line only once, and it skips level
            // segments, which would otherwise divide by zero.
            if ((p.y <= y && y < q.y) || (q.y <= y && y < p.y))
                crossings.emplace_back(p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y), q.y > p.y ? 1 : -1);
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].second;
            // The width between neighbouring crossings is weighted by the absolute winding, so
            // areas enclosed twice count twice and the sign of a lobe's orientation does not
            // cancel.
            area += std::abs(winding) * (crossings[i + 1].first - crossings[i].first);
        }
    }
    return area * step;
}

// Greedy matching with exact point equality: each point of part must appear in whole in the same
// order.
bool isSubsequence(const std::vector<Point>& part, const std::vector<Point>& whole) {
    size_t i = 0;
    for (const Point& p : whole) {
        if (i < part.size() && part[i] == p) ++i;
    }
    return i == part.size();
}

TEST(CurveReducerProperty, RandomPathsStayWithinTheBudget) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 60; ++round) {
        // Each path has between 4 and 43 edges.
        const Path input = randomPath(rng, 4 + int(rng() % 40));
        // No rectify tolerance: nothing is straight, so nothing is sharpened
        // and every vertex of the result is a vertex of the input.
        const ReducerParams params = {.deviation = double(1 + rng() % 20),
                                      .jointAngle = double(60 + rng() % 100),
                                      .rectify = 0.0,
                                      .cutOff = double(2 + rng() % 10),
                                      .mode = unsigned(rng() % 3)};
        Reducer reducer(params);
        const Point start = {double(int(rng() % 2000) - 1000), double(int(rng() % 2000) - 1000)};
        const Path output = reducer.simplify(int(start.x), int(start.y), input);
        SCOPED_TRACE(::testing::Message() << "round " << round << " mode " << params.mode);
        // simplify returns an empty list when putting the path or simplifying it fails.
        ASSERT_FALSE(output.empty());

        const std::vector<Point> in = vertices(start, input);
        const std::vector<Point> out = vertices(start, output);
        EXPECT_EQ(out.front(), in.front());
        EXPECT_EQ(out.back(), in.back());
        EXPECT_TRUE(isSubsequence(out, in));

        const std::vector<Point> inLine = flatten(start, input);
        // For example, deviation 5 on a 3000-long outline allows an area of 15000.
        const double budget = params.deviation * polylineLength(inLine);
        const double area = areaBetween(inLine, flatten(start, output));
        EXPECT_LE(area, budget);
    }
}

TEST(CurveReducerProperty, SharpenedPathsKeepTheirEndsAndStayNearTheirVertices) {
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        const Path input = randomPath(rng, 4 + int(rng() % 40));
        const ReducerParams params = {.deviation = double(1 + rng() % 20),
                                      .jointAngle = double(60 + rng() % 100),
                                      .rectify = 0.02,
                                      .cutOff = double(3 + rng() % 10),
                                      .mode = unsigned(rng() % 3)};
        Reducer reducer(params);
        const Point start = {0, 0};
        const Path output = reducer.simplify(0, 0, input);
        SCOPED_TRACE(::testing::Message() << "round " << round << " mode " << params.mode);
        ASSERT_FALSE(output.empty());

        const std::vector<Point> in = vertices(start, input);
        const std::vector<Point> out = vertices(start, output);
        EXPECT_EQ(out.front(), in.front());
        EXPECT_EQ(out.back(), in.back());
        // A corner made by sharpening lies beyond the end of a long edge, at
        // most twice the dropped short edge away from it.
        double longest = 0;
        // The longest input edge is measured along its flattened outline, so a curve counts its
        // arc length, not its chord.
        for (const PathEdge& e : input) longest = std::max(longest, polylineLength(flatten(start, {e})));
        // For example, a longest edge of 1000 with cut-off 5 lets each output vertex lie up to 401
        // away from the nearest input vertex.
        const double reach = 2 * longest / params.cutOff + 1;
        for (const Point& p : out) {
            double nearest = INFINITY;
            for (const Point& q : in) nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
            EXPECT_LE(nearest, reach) << p.x << "," << p.y;
        }
    }
}

}  // namespace
