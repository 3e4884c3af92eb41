/*
 * Orders points with a tolerance and turns rounded coordinate differences into int deltas.
 */
#include "Geo2d.h"

#include <climits>
#include <cmath>

int geo2nrel(const _geoNode2d_t_* a, const _geoNode2d_t_* b, double eps) {
    if (std::fabs(a->y - b->y) >= eps) return a->y < b->y ? -1 : 1;
    if (std::fabs(a->x - b->x) < eps) return 0;
    return a->x < b->x ? -1 : 1;
}

bool geo2nRoundedDelta(double from, double to, int* delta) {
    const double d = std::floor(to + 0.5) - std::floor(from + 0.5);
    // Negated so that a NaN difference, failing both comparisons, is refused too.
    if (!(d >= double(INT_MIN) && d <= double(INT_MAX))) return false;
    *delta = int(d);
    return true;
}
