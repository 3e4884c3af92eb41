#include "KnifeClassify.h"

#include <cmath>

namespace {

constexpr double kEps = 1e-6;

// Products of two coordinate differences (each below 2^41) need 82 bits.
typedef __int128 Wide;

// Knife positions are integral and within 2^40 twips (the Put functions
// refuse any other), so they convert exactly.
Wide exact(double v) { return Wide(int64_t(v)); }

int signOf(Wide v) { return (v > 0) - (v < 0); }

// Side of c against the line from a to b: 1 left, -1 right, 0 on it.
int orientation(const _knfNode_t_& a, const _knfNode_t_& b, const _knfNode_t_& c) {
    const Wide abx = exact(b.x) - exact(a.x);
    const Wide aby = exact(b.y) - exact(a.y);
    const Wide acx = exact(c.x) - exact(a.x);
    const Wide acy = exact(c.y) - exact(a.y);
    return signOf(abx * acy - aby * acx);
}

_knfNode_t_ pointOf(const _knfVertex_t_* v) { return {v->x, v->y}; }

// Real roots of a t^2 + b t + c = 0 by the stable formula, the root q/a
// first; roots below the tolerance of the degenerate cases are not found.
int quadraticRoots(double a, double b, double c, double roots[2]) {
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0) return 0;
    const double q = -(b + (b >= 0.0 ? 1.0 : -1.0) * std::sqrt(disc)) / 2.0;
    const bool aCounts = std::fabs(a) > kEps;
    const bool qCounts = std::fabs(q) > kEps;
    if (aCounts && qCounts) {
        roots[0] = q / a;
        roots[1] = c / q;
        return 2;
    }
    if (aCounts) {
        roots[0] = q / a;
        return 1;
    }
    if (qCounts) {
        roots[0] = c / q;
        return 1;
    }
    return 0;
}

double quadCoordinate(double p, double k, double q, double t) {
    const double u = 1.0 - t;
    return u * u * p + 2.0 * t * u * k + t * t * q;
}

}  // namespace

bool knfIsCrossByLine(const _knfNode_t_* a, const _knfNode_t_* b, const _knfNode_t_* p, const _knfNode_t_* q) {
    const Wide dx = exact(b->x) - exact(a->x);
    const Wide dy = exact(b->y) - exact(a->y);
    const Wide ex = exact(q->x) - exact(p->x);
    const Wide ey = exact(q->y) - exact(p->y);
    const Wide apx = exact(p->x) - exact(a->x);
    const Wide apy = exact(p->y) - exact(a->y);
    Wide den = dy * ex - dx * ey;
    if (den == 0) return false;
    Wide t = ex * apy - ey * apx;  // along a-b, times den
    Wide u = dx * apy - dy * apx;  // along p-q, times den
    if (den < 0) {
        den = -den;
        t = -t;
        u = -u;
    }
    return t >= 0 && t <= den && u >= 0 && u <= den;
}

bool knfIsCrossByQuad(const _knfNode_t_* a, const _knfNode_t_* b, const _knfNode_t_* p, const _knfNode_t_* k,
                      const _knfNode_t_* q) {
    const double dx = b->x - a->x;
    const double dy = b->y - a->y;
    const double aq = dx * (p->y - 2.0 * k->y + q->y) - dy * (p->x - 2.0 * k->x + q->x);
    const double bq = 2.0 * dx * (k->y - p->y) - 2.0 * dy * (k->x - p->x);
    const double cq = dx * (p->y - a->y) - dy * (p->x - a->x);
    double roots[2];
    const int count = quadraticRoots(aq, bq, cq, roots);
    for (int i = 0; i < count; ++i) {
        const double t = roots[i];
        const double x = quadCoordinate(p->x, k->x, q->x, t);
        const double y = quadCoordinate(p->y, k->y, q->y, t);
        const double s = dx + dy != 0.0 ? (x + y - a->x - a->y) / (dx + dy) : (x - a->x) / dx;
        if (t > -kEps && t < 1.000001 && s > -kEps && s < 1.000001) return true;
    }
    return false;
}

bool knfLineFillVertex(const _knfNode_t_* p, const _knfNode_t_* q, bool fill0, const _knfNode_t_* v, int32_t* counter) {
    const Wide px = exact(p->x), py = exact(p->y);
    const Wide qx = exact(q->x), qy = exact(q->y);
    const Wide vx = exact(v->x), vy = exact(v->y);
    const Wide dy = qy - py;
    if (dy == 0) return vy == py && vx >= (px < qx ? px : qx) && vx <= (px < qx ? qx : px);
    // With t = (v.y - p.y) / dy and xr the ray's distance to the edge at t,
    // both scaled by |dy| to stay exact.
    const int direction = signOf(dy);
    const Wide t = (vy - py) * direction;
    const Wide span = dy * direction;
    if (t < 0 || t > span) return false;
    const int xr = signOf((px - vx) * dy + (vy - py) * (qx - px)) * direction;
    if (xr < 0) return false;
    if (xr == 0) return true;
    if (t > 0 && t < span)
        *counter += 2;
    else
        *counter += direction * (fill0 ? -1 : 1);  // through a node: each side counts half
    return false;
}

bool knfQuadFillVertex(const _knfNode_t_* p, const _knfNode_t_* k, const _knfNode_t_* q, bool fill0,
                       const _knfNode_t_* v, int32_t* counter) {
    const double a = p->y - 2.0 * k->y + q->y;
    const double b = 2.0 * (k->y - p->y);
    const double c = p->y - v->y;
    double roots[2];
    int count = quadraticRoots(a, b, c, roots);
    // A double root inside the curve is where it only touches the ray's
    // line: it is not crossed, and counts nothing. At an end, the curve
    // counts like any end point, by the direction of its chord, so that it
    // matches the curve that continues from there (which may meet the line
    // there at a single root).
    const bool tangent = count == 2 && std::fabs(roots[0] - roots[1]) <= kEps;
    if (tangent) count = 1;
    for (int i = 0; i < count; ++i) {
        const double t = roots[i];
        const double xr = quadCoordinate(p->x, k->x, q->x, t) - v->x;
        if (xr < -kEps || t < -kEps || 1.0 - t < -kEps) continue;
        if (std::fabs(xr) < kEps) return true;
        if (tangent && t >= kEps && t <= 1.0 - kEps) continue;
        if (t >= kEps && t <= 1.0 - kEps) {
            *counter += 2;
            continue;
        }
        double direction = t * a + k->y - p->y;
        if (std::fabs(direction) < kEps) direction = q->y - p->y;
        if (std::fabs(direction) < kEps) continue;
        *counter += (direction > 0.0 ? 1 : -1) * (fill0 ? -1 : 1);
    }
    return false;
}

bool knfIsCross(_knf_t_* knf, const _knfVertex_t_* a, const _knfVertex_t_* b) {
    if (!knf->index) return false;
    const _knfNode_t_ pa = pointOf(a);
    const _knfNode_t_ pb = pointOf(b);
    const double minX = std::fmin(pa.x, pb.x), maxX = std::fmax(pa.x, pb.x);
    const double minY = std::fmin(pa.y, pb.y), maxY = std::fmax(pa.y, pb.y);
    const _knfNode_t_* nodes = knf->nodes->items;
    const _knfEdge_t_* edges = knf->edges->items;
    return knf->index->anyEdgeNear(pa, pb, [&](uint32_t e) {
        const _knfEdge_t_& edge = edges[e];
        if (edge.inert || edge.minX > maxX || edge.maxX < minX || edge.minY > maxY || edge.maxY < minY) return false;
        if (edge.straight) return knfIsCrossByLine(&pa, &pb, &nodes[edge.from], &nodes[edge.to]);
        const _knfNode_t_ control = {edge.controlX, edge.controlY};
        return knfIsCrossByQuad(&pa, &pb, &nodes[edge.from], &control, &nodes[edge.to]);
    });
}

uint32_t knfVertexLocation(_knf_t_* knf, _knfVertex_t_* v) {
    v->location = knfOutside;
    if (!knf->index) return v->location;
    const _knfNode_t_ point = pointOf(v);
    const _knfNode_t_* nodes = knf->nodes->items;
    const _knfEdge_t_* edges = knf->edges->items;
    KnifeIndex& index = *knf->index;
    KnifeIndex::Tally& tally = index.tally();
    // The ray crosses each body's outline an odd number of times from inside;
    // the bodies are counted apart, as each stands for a layer of its own.
    index.forEdgesRightOf(point, [&](uint32_t e) {
        const _knfEdge_t_& edge = edges[e];
        if (edge.minY > point.y || edge.maxY < point.y || edge.maxX < point.x) return;
        const uint32_t body = index.bodyOf(e);
        if (tally.flags[body] & KnifeIndex::Tally::kOnEdge) return;
        tally.touch(body);
        const bool fill0 = edge.fill0 != 0;
        bool onEdge;
        if (edge.straight) {
            onEdge = knfLineFillVertex(&nodes[edge.from], &nodes[edge.to], fill0, &point, &tally.counter[body]);
        } else {
            const _knfNode_t_ control = {edge.controlX, edge.controlY};
            onEdge =
                knfQuadFillVertex(&nodes[edge.from], &control, &nodes[edge.to], fill0, &point, &tally.counter[body]);
        }
        if (onEdge) tally.flags[body] |= KnifeIndex::Tally::kOnEdge;
    });
    for (uint32_t body : tally.listed) {
        if (!(tally.flags[body] & KnifeIndex::Tally::kOnEdge) && (tally.counter[body] & 2))
            v->location = knfInside;
        else if ((tally.flags[body] & KnifeIndex::Tally::kOnEdge) && v->location != knfInside)
            v->location = knfOnEdge;
    }
    tally.clear();
    return v->location;
}

uint32_t knfLineLocation(_knf_t_* knf, _knfVertex_t_* a, _knfVertex_t_* b) {
    auto settled = [](uint32_t location) { return location == knfInside || location == knfOutside; };
    if (knfIsCross(knf, a, b)) return 0;
    // Nothing is crossed between a and b: a location found at one end holds
    // at the other.
    if (settled(b->location)) return b->location;
    if (settled(a->location)) return b->location = a->location;
    const bool aUnknown = a->location == knfUnknown;
    if (settled(knfVertexLocation(knf, b))) return b->location;
    if (aUnknown && settled(knfVertexLocation(knf, a))) return a->location;
    return knfOutside;
}

bool knfTriangleHoldsNode(_knf_t_* knf, const _knfVertex_t_* a, const _knfVertex_t_* b, const _knfVertex_t_* c) {
    if (!knf->index) return false;
    const _knfNode_t_ pa = pointOf(a);
    const _knfNode_t_ pb = pointOf(b);
    const _knfNode_t_ pc = pointOf(c);
    const int turn = orientation(pa, pb, pc);
    if (turn == 0) return false;
    const _knfNode_t_* nodes = knf->nodes->items;
    return knf->index->anyNodeNear(pa, pb, pc, [&](uint32_t n) {
        const _knfNode_t_& node = nodes[n];
        return orientation(pa, pb, node) == turn && orientation(pb, pc, node) == turn &&
               orientation(pc, pa, node) == turn;
    });
}
