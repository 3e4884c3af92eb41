// A small rasteriser for the outline pass tests: outlines flattened into
// closed polylines, and the exact covered length of scanlines through them.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "OutlineRuns.h"

struct RasterPoint {
    double x, y;
};
using Polyline = std::vector<RasterPoint>;

// The edges drawn from `start` as a polyline, `pieces` to a curve; the
// start is the first point.
inline Polyline Flatten(OutlinePoint start, const std::vector<EdgeDeltas>& edges, int pieces = 32) {
    Polyline out = {{double(start.x), double(start.y)}};
    OutlinePoint pen = start;
    for (const EdgeDeltas& edge : edges) {
        const OutlinePoint end = edge.EndFrom(pen);
        if (edge.curved) {
            const double kx = double(pen.x) + edge.controlX, ky = double(pen.y) + edge.controlY;
            for (int i = 1; i < pieces; ++i) {
                const double t = double(i) / pieces, u = 1 - t;
                out.push_back(
                    {u * u * pen.x + 2 * t * u * kx + t * t * end.x, u * u * pen.y + 2 * t * u * ky + t * t * end.y});
            }
        }
        out.push_back({double(end.x), double(end.y)});
        pen = end;
    }
    return out;
}

// Where the loops (each closed from its last point to its first) cross the
// rows y0 + step / 2, y0 + 3 step / 2, ... below y1, with the direction of
// each crossing (+1 upward), sorted along each row.
struct Crossing {
    double x;
    int direction;
    bool operator<(const Crossing& other) const { return x < other.x; }
};

inline std::vector<std::vector<Crossing>> RowCrossings(const std::vector<Polyline>& loops, double y0, double y1,
                                                       double step) {
    const long rows = std::max(0L, long(std::ceil((y1 - y0) / step)));
    std::vector<std::vector<Crossing>> crossings(static_cast<size_t>(rows));
    for (const Polyline& loop : loops) {
        for (size_t i = 0; i < loop.size(); ++i) {
            const RasterPoint& a = loop[i];
            const RasterPoint& b = loop[(i + 1) % loop.size()];
            const double low = std::min(a.y, b.y), high = std::max(a.y, b.y);
            // Rows whose height h has low <= h < high.
            const long first = std::max(0L, long(std::ceil((low - y0) / step - 0.5)));
            for (long row = first; row < rows; ++row) {
                const double y = y0 + (double(row) + 0.5) * step;
                if (y >= high) break;
                if (y < low) continue;
                crossings[size_t(row)].push_back({a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x), b.y > a.y ? 1 : -1});
            }
        }
    }
    for (auto& row : crossings) std::sort(row.begin(), row.end());
    return crossings;
}

// The area of the points the loops wind around at least once, by rows
// `step` apart over [y0, y1].
inline double NonZeroArea(const std::vector<Polyline>& loops, double y0, double y1, double step) {
    double area = 0.0;
    for (const auto& row : RowCrossings(loops, y0, y1, step)) {
        int winding = 0;
        double from = 0.0;
        for (const Crossing& c : row) {
            if (winding == 0) from = c.x;
            winding += c.direction;
            if (winding == 0) area += (c.x - from) * step;
        }
    }
    return area;
}

inline double DistanceToPolyline(RasterPoint p, const Polyline& line) {
    double best = INFINITY;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const RasterPoint& a = line[i];
        const RasterPoint& b = line[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}
