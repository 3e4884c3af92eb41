// Uniform grid over the edges and nodes of the knife's closed bodies, so
// that crossing, location and containment tests look only at nearby edges.
//
// Only edges with exactly one filled side take part (the others bound no
// body). A straight edge sits in the cells it passes through, a quadratic in
// the cells of its bounding box, a node in its cell; cells are padded by a
// hair so that points on cell borders are found from both sides. Positions
// outside the grid clamp to its border cells, which keeps every answer right
// when later bodies reach beyond the first ones.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "KnifeRecords.h"

class KnifeIndex {
public:
    struct Box {
        double minX, minY, maxX, maxY;
    };

    // A grid over the box with about one cell per expected edge.
    KnifeIndex(const Box& box, uint32_t expectedEdges);

    // Adds edges [from, to) as body `body`. Throws std::bad_alloc before it
    // changes anything when memory is short.
    void add(const _knfNode_t_* nodes, uint32_t nodeCount, const _knfEdge_t_* edges, uint32_t from, uint32_t to,
             uint32_t body);

    // Edges indexed when the grid was laid out; the caller lays out a new
    // grid once the edges have outgrown it.
    uint32_t plannedEdges() const { return m_plannedEdges; }
    uint32_t bodyOf(uint32_t edge) const { return m_bodyOfEdge[edge]; }

    // Calls visit(edge) once for each edge that may share a point with the
    // segment a-b; stops and returns true as soon as visit does.
    template <class Visit>
    bool anyEdgeNear(const _knfNode_t_& a, const _knfNode_t_& b, Visit visit);
    // Calls visit(edge) once for each edge that may meet the ray from v
    // toward +x.
    template <class Visit>
    void forEdgesRightOf(const _knfNode_t_& v, Visit visit);
    // Calls visit(node) for each indexed node that may lie in the triangle;
    // stops and returns true as soon as visit does.
    template <class Visit>
    bool anyNodeNear(const _knfNode_t_& a, const _knfNode_t_& b, const _knfNode_t_& c, Visit visit) const;

    // Per-body crossing counters of one location query (the ray test);
    // room for every body is made when the body is added.
    struct Tally {
        static constexpr uint8_t kListed = 1;
        static constexpr uint8_t kOnEdge = 2;
        std::vector<int32_t> counter;
        std::vector<uint8_t> flags;
        std::vector<uint32_t> listed;  // bodies whose entries are in use
        void touch(uint32_t body);
        void clear();
    };
    Tally& tally() { return m_tally; }

private:
    uint32_t rowOf(double y) const { return clampCell((y - m_y0) / m_cell, m_rows); }
    uint32_t colOf(double x) const { return clampCell((x - m_x0) / m_cell, m_cols); }
    static uint32_t clampCell(double v, uint32_t count);
    // The x range of the segment within row r (padded), if it reaches it.
    bool clipToRow(const _knfNode_t_& a, const _knfNode_t_& b, uint32_t row, double* xl, double* xh) const;
    template <class Visit>
    bool coverSegment(const _knfNode_t_& a, const _knfNode_t_& b, Visit visit) const;
    template <class Visit>
    bool coverBox(double minX, double minY, double maxX, double maxY, Visit visit) const;
    void nextQuery();

    double m_x0 = 0.0;
    double m_y0 = 0.0;
    double m_cell = 1.0;
    double m_pad = 1e-3;
    uint32_t m_cols = 1;
    uint32_t m_rows = 1;
    uint32_t m_plannedEdges = 0;
    std::vector<std::vector<uint32_t>> m_edgeCells;
    std::vector<std::vector<uint32_t>> m_nodeCells;
    std::vector<uint32_t> m_bodyOfEdge;
    std::vector<uint32_t> m_edgeStamp;  // query stamp of the last visit
    uint32_t m_stamp = 0;
    std::vector<uint8_t> m_nodeIndexed;
    Tally m_tally;
};

template <class Visit>
bool KnifeIndex::coverSegment(const _knfNode_t_& a, const _knfNode_t_& b, Visit visit) const {
    const uint32_t r0 = rowOf(std::fmin(a.y, b.y) - m_pad);
    const uint32_t r1 = rowOf(std::fmax(a.y, b.y) + m_pad);
    for (uint32_t r = r0; r <= r1; ++r) {
        double xl, xh;
        if (clipToRow(a, b, r, &xl, &xh) && visit(r, colOf(xl - m_pad), colOf(xh + m_pad))) return true;
    }
    return false;
}

template <class Visit>
bool KnifeIndex::coverBox(double minX, double minY, double maxX, double maxY, Visit visit) const {
    const uint32_t r0 = rowOf(minY - m_pad);
    const uint32_t r1 = rowOf(maxY + m_pad);
    const uint32_t c0 = colOf(minX - m_pad);
    const uint32_t c1 = colOf(maxX + m_pad);
    for (uint32_t r = r0; r <= r1; ++r) {
        if (visit(r, c0, c1)) return true;
    }
    return false;
}

template <class Visit>
bool KnifeIndex::anyEdgeNear(const _knfNode_t_& a, const _knfNode_t_& b, Visit visit) {
    nextQuery();
    return coverSegment(a, b, [&](uint32_t row, uint32_t c0, uint32_t c1) {
        for (uint32_t c = c0; c <= c1; ++c) {
            for (uint32_t edge : m_edgeCells[size_t(row) * m_cols + c]) {
                if (m_edgeStamp[edge] == m_stamp) continue;
                m_edgeStamp[edge] = m_stamp;
                if (visit(edge)) return true;
            }
        }
        return false;
    });
}

template <class Visit>
void KnifeIndex::forEdgesRightOf(const _knfNode_t_& v, Visit visit) {
    nextQuery();
    const size_t row = rowOf(v.y);
    for (uint32_t c = colOf(v.x - m_pad); c < m_cols; ++c) {
        for (uint32_t edge : m_edgeCells[row * m_cols + c]) {
            if (m_edgeStamp[edge] == m_stamp) continue;
            m_edgeStamp[edge] = m_stamp;
            visit(edge);
        }
    }
}

template <class Visit>
bool KnifeIndex::anyNodeNear(const _knfNode_t_& a, const _knfNode_t_& b, const _knfNode_t_& c, Visit visit) const {
    const uint32_t r0 = rowOf(std::fmin(a.y, std::fmin(b.y, c.y)) - m_pad);
    const uint32_t r1 = rowOf(std::fmax(a.y, std::fmax(b.y, c.y)) + m_pad);
    const std::pair<const _knfNode_t_*, const _knfNode_t_*> sides[3] = {{&a, &b}, {&b, &c}, {&c, &a}};
    for (uint32_t r = r0; r <= r1; ++r) {
        // The triangle's x range in a row is that of its sides in the row.
        double lo = INFINITY;
        double hi = -INFINITY;
        for (const auto& side : sides) {
            double xl, xh;
            if (clipToRow(*side.first, *side.second, r, &xl, &xh)) {
                lo = std::fmin(lo, xl);
                hi = std::fmax(hi, xh);
            }
        }
        if (lo > hi) continue;
        for (uint32_t col = colOf(lo - m_pad), end = colOf(hi + m_pad); col <= end; ++col) {
            for (uint32_t node : m_nodeCells[size_t(r) * m_cols + col]) {
                if (visit(node)) return true;
            }
        }
    }
    return false;
}
