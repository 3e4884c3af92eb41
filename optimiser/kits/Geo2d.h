// 2-D points and the small vector helpers shared by the curve reducer and
// the knife.
#pragma once

struct _geoNode2d_t_ {
    double x;
    double y;
};

// (a - o) . (b - o)
double geo2ndot(const _geoNode2d_t_* a, const _geoNode2d_t_* o, const _geoNode2d_t_* b);
// (a - o) x (b - o): twice the signed area of the triangle a, o, b.
double geo2ncrs(const _geoNode2d_t_* a, const _geoNode2d_t_* o, const _geoNode2d_t_* b);
// |a - b|^2 and |a - b|
double geo2nnrm2(const _geoNode2d_t_* a, const _geoNode2d_t_* b);
double geo2nnrm(const _geoNode2d_t_* a, const _geoNode2d_t_* b);
// Orders points by y, then by x; 0 when both differences are below eps.
int geo2nrel(const _geoNode2d_t_* a, const _geoNode2d_t_* b, double eps);

// floor(to + 0.5) - floor(from + 0.5) as an int: how the kits turn node
// positions into integer edge deltas. False when it does not fit.
bool geo2nRoundedDelta(double from, double to, int* delta);
