/*
 * Checks on random three-layer scenes that the knife hides only what upper layers cover. Each
 * round feeds an opaque rectangle layer, then straight-edged stars, then stars with some quadratic
 * edges, through KnifeRun from the top down. A Cover of the layers already fed tests each lower
 * layer's output: edges it keeps must match the fed edges in order, and every shortcut must
 * replace a run of fed edges whose points and enclosed area the cover hides. A fixed seed makes
 * the rounds repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>

#include "KnifeHarness.h"
#include "PathPoints.h"

namespace {

using Path = std::vector<PathEdge>;

using Polyline = std::vector<Point>;

// Winding number of a closed polyline (last point joined to the first).
int winding(const Polyline& loop, Point p) {
    int w = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Point& a = loop[i];
        const Point& b = loop[(i + 1) % loop.size()];
        const double side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // Half-open y tests count a crossing at a shared vertex once; an upward edge with p on its
        // left adds one and a downward edge with p on its right subtracts one.
        if (a.y <= p.y && b.y > p.y && side > 0)
            ++w;
        else if (b.y <= p.y && a.y > p.y && side < 0)
            --w;
    }
    return w;
}

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // t is the projection of p onto the segment clamped to [0, 1]; a zero-length segment gives t =
    // 0, the distance to a.
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The union of opaque layers, each filled even-odd over its outlines (as
// the knife counts its bodies).
class Cover {
public:
    void add(const Layer& layer) {
        std::vector<Polyline> loops;
        // Each subpath is flattened from its anchor into one closed polyline.
        for (const Subpath& path : layer.paths) loops.push_back(flatten({double(path.x), double(path.y)}, path.edges));
        m_layers.push_back(loops);
    }

    // True when p is inside some layer or within a twip of an outline.
    bool covers(Point p) const {
        for (const auto& loops : m_layers) {
            int crossings = 0;
            for (const Polyline& loop : loops) {
                // Per layer, a point is inside when an odd number of loops wind round it, matching
                // the even-odd fill, so a hole loop inside a rectangle cancels it.
                crossings += std::abs(winding(loop, p)) % 2;
                for (size_t i = 0; i < loop.size(); ++i) {
                    // Points within one twip of any outline count as covered, so points on an
                    // upper edge and flattening error do not fail the check.
                    if (distanceToSegment(p, loop[i], loop[(i + 1) % loop.size()]) <= 1.0) return true;
                }
            }
            if (crossings % 2) return true;
        }
        return false;
    }

private:
    std::vector<std::vector<Polyline>> m_layers;
};

// A star-shaped closed outline with distinct integer vertices.
Subpath randomStar(std::mt19937& rng, int maxVertices, bool curves) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (;;) {
        // rng() % (maxVertices − 2) plus 3 gives 3 to maxVertices − 1 vertices, for example 3 to 9
        // for 10.
        const int count = 3 + int(rng() % (maxVertices - 2));
        const double cx = 1000 * unit(rng), cy = 1000 * unit(rng);
        const double radius = 50 + 350 * unit(rng);
        std::vector<double> angles;
        for (int i = 0; i < count; ++i) angles.push_back(2 * std::numbers::pi * unit(rng));
        std::sort(angles.begin(), angles.end());
        std::vector<std::pair<int, int>> points;
        for (double a : angles) {
            const double r = radius * (0.3 + 0.7 * unit(rng));
            points.emplace_back(int(std::lround(cx + r * std::cos(a))), int(std::lround(cy + r * std::sin(a))));
        }
        // Rounding can merge two vertices; such a star is drawn again because checkCut relies on
        // distinct vertices.
        if (std::set<std::pair<int, int>>(points.begin(), points.end()).size() != points.size()) continue;
        Subpath path = {points[0].first, points[0].second, {}};
        for (int i = 0; i < count; ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % count];
            const int dx = b.first - a.first, dy = b.second - a.second;
            if (curves && rng() % 2) {
                const double bend = (unit(rng) - 0.5) * 0.8;
                // The control point is the chord's midpoint pushed sideways by bend times the
                // chord, with bend in [−0.4, 0.4).
                const int cdx = int(std::lround(dx / 2.0 - dy * bend));
                const int cdy = int(std::lround(dy / 2.0 + dx * bend));
                path.edges.push_back(quadEdge(cdx, cdy, dx, dy));
            } else {
                path.edges.push_back(lineEdge(dx, dy));
            }
        }
        return path;
    }
}

Layer randomRectangles(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo)); };
    Layer layer;
    // The sheet spans −200 to 1200, over all star centres, and each small rectangle inside it is a
    // hole under the even-odd fill.
    if (rng() % 2) {  // a sheet with small holes for the lower outlines to pass around
        layer.paths.push_back(rectangle(-200, -200, 1400, 1400));
        for (int i = 0, n = pick(2, 8); i < n; ++i)
            layer.paths.push_back(rectangle(pick(0, 1000), pick(0, 1000), pick(10, 80), pick(10, 80)));
        return layer;
    }
    const int count = pick(1, 4);
    for (int i = 0; i < count; ++i)
        layer.paths.push_back(rectangle(pick(0, 800), pick(0, 800), pick(100, 600), pick(100, 600)));
    if (rng() % 2) {  // a hole in the first one
        const Subpath& outer = layer.paths[0];
        const int w = outer.edges[0].adx, h = outer.edges[1].ady;
        // With w and h at least 100, the hole starts a quarter in and is under half the size, so
        // it stays within the first rectangle.
        layer.paths.push_back(rectangle(outer.x + w / 4, outer.y + h / 4, pick(10, w / 2), pick(10, h / 2)));
    }
    return layer;
}

// Checks one lower layer's output: kept edges are the fed ones, unchanged;
// every removed edge, and the region between a removed stretch and its
// shortcut, lies under the cover.
void checkCut(const Layer& lower, const std::vector<Path>& out, const std::vector<std::vector<uint8_t>>& kinds,
              const Cover& cover) {
    ASSERT_EQ(out.size(), lower.paths.size());
    for (size_t s = 0; s < lower.paths.size(); ++s) {
        const Path& in = lower.paths[s].edges;
        Point pos = {double(lower.paths[s].x), double(lower.paths[s].y)};
        size_t next = 0;
        ASSERT_EQ(kinds[s].size(), out[s].size());
        for (size_t o = 0; o < out[s].size(); ++o) {
            const PathEdge& edge = out[s][o];
            // Any edge not marked as a shortcut must be the next fed edge unchanged.
            if (kinds[s][o] != knfKindShortcut) {
                ASSERT_LT(next, in.size());
                ASSERT_EQ(edge, in[next]) << "subpath " << s << " edge " << o;
                pos = {pos.x + edge.adx, pos.y + edge.ady};
                ++next;
                continue;
            }
            // The shortcut stands for the fed edges up to the first vertex
            // at its end (the vertices of a subpath are distinct).
            const Point end = {pos.x + edge.adx, pos.y + edge.ady};
            Point at = pos;
            size_t last = next;
            // Fed edges are summed until the position reaches the shortcut's end; integer deltas
            // keep the sums exact, and distinct vertices make the first match the right one.
            do {
                ASSERT_LT(last, in.size()) << "subpath " << s << ": shortcut to nowhere";
                at = {at.x + in[last].adx, at.y + in[last].ady};
                ++last;
            } while (at.x != end.x || at.y != end.y);
            const Path removed(in.begin() + long(next), in.begin() + long(last));
            // The stretch runs from pos to end, so winding() closing it joins end back to pos
            // along the shortcut, and a non-zero winding marks the area between the two.
            const Polyline stretch = flatten(pos, removed);
            for (const Point& p : stretch)
                ASSERT_TRUE(cover.covers(p)) << "removed point " << p.x << "," << p.y << " is visible";
            double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
            for (const Point& p : stretch) {
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
            for (int i = 0; i < 24; ++i) {
                for (int j = 0; j < 24; ++j) {
                    // A 24 × 24 grid over the stretch's bounding box, sampled at off-centre points
                    // within each cell.
                    const Point p = {minX + (maxX - minX) * (i + 0.37) / 24, minY + (maxY - minY) * (j + 0.61) / 24};
                    if (winding(stretch, p) != 0) {
                        ASSERT_TRUE(cover.covers(p)) << "shortcut uncovers " << p.x << "," << p.y;
                    }
                }
            }
            pos = end;
            next = last;
        }
        // Every fed edge must be accounted for by a kept edge or a shortcut.
        EXPECT_EQ(next, in.size()) << "subpath " << s;
    }
}

TEST(KnifeProperty, RemovesOnlyWhatUpperLayersCover) {
    std::mt19937 rng(31337);
    int removedSomething = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        const Layer top = randomRectangles(rng);
        Layer middle;
        for (int i = 0, n = 1 + int(rng() % 2); i < n; ++i) middle.paths.push_back(randomStar(rng, 10, false));
        Layer bottom;
        for (int i = 0, n = 2 + int(rng() % 3); i < n; ++i) bottom.paths.push_back(randomStar(rng, 12, true));

        KnifeRun run;
        // The top layer is read back as nothing; the cover gets each layer only after the layer
        // below it has been checked, so each layer is judged by those above.
        run.layer(top);
        Cover cover;
        cover.add(top);
        const auto middleOut = run.layer(middle);
        ASSERT_NO_FATAL_FAILURE(checkCut(middle, middleOut, run.kinds, cover));
        cover.add(middle);
        // kinds collects over layers, so it is cleared to line up with the bottom layer's output.
        run.kinds.clear();
        const auto bottomOut = run.layer(bottom);
        ASSERT_NO_FATAL_FAILURE(checkCut(bottom, bottomOut, run.kinds, cover));
        ASSERT_TRUE(run.ok);
        for (const auto& kinds : run.kinds)
            removedSomething += int(std::count(kinds.begin(), kinds.end(), knfKindShortcut));
    }
    // A floor on shortcuts over all rounds makes sure the scenes really hide edges, so the test is
    // not passing with nothing removed.
    EXPECT_GT(removedSomething, 100);  // the scenes do hide things
}

}  // namespace
