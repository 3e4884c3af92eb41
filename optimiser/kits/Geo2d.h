// 2-D points and the small vector helpers shared by the curve reducer and
// the knife.
#pragma once

#include <cmath>

struct _geoNode2d_t_ {
    double x;
    double y;
};

// The small helpers are inline: the curve reducer measures every segment
// with eight of them.

// (a - o) . (b - o)
inline double geo2ndot(const _geoNode2d_t_* a, const _geoNode2d_t_* o, const _geoNode2d_t_* b) {
    return (a->x - o->x) * (b->x - o->x) + (a->y - o->y) * (b->y - o->y);
}

// (a - o) x (b - o): twice the signed area of the triangle a, o, b.
inline double geo2ncrs(const _geoNode2d_t_* a, const _geoNode2d_t_* o, const _geoNode2d_t_* b) {
    return (a->x - o->x) * (b->y - o->y) - (a->y - o->y) * (b->x - o->x);
}

// |a - b|^2 and |a - b|
inline double geo2nnrm2(const _geoNode2d_t_* a, const _geoNode2d_t_* b) {
    const double dx = a->x - b->x;
    const double dy = a->y - b->y;
    return dx * dx + dy * dy;
}

inline double geo2nnrm(const _geoNode2d_t_* a, const _geoNode2d_t_* b) { return std::sqrt(geo2nnrm2(a, b)); }

// Orders points by y, then by x; 0 when both differences are below eps.
int geo2nrel(const _geoNode2d_t_* a, const _geoNode2d_t_* b, double eps);

// floor(to + 0.5) - floor(from + 0.5) as an int: how the kits turn node
// positions into integer edge deltas. False when it does not fit.
bool geo2nRoundedDelta(double from, double to, int* delta);
