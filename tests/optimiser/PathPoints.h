// Paths of edges seen as points, for the property tests: a path's outline as
// a fine polyline from its anchor.
#pragma once

#include <vector>

#include "ReducerHarness.h"

struct Point {
    double x, y;
    bool operator==(const Point&) const = default;
};

inline std::vector<Point> flatten(Point start, const std::vector<PathEdge>& path) {
    std::vector<Point> out = {start};
    for (const PathEdge& e : path) {
        const Point end = {start.x + e.adx, start.y + e.ady};
        if (e.quad) {
            const Point k = {start.x + e.cdx, start.y + e.cdy};
            for (int i = 1; i < 32; ++i) {
                const double t = i / 32.0, u = 1 - t;
                out.push_back({u * u * start.x + 2 * t * u * k.x + t * t * end.x,
                               u * u * start.y + 2 * t * u * k.y + t * t * end.y});
            }
        }
        out.push_back(end);
        start = end;
    }
    return out;
}
