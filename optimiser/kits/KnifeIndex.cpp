/*
 * Builds and fills the grid that the header's visitors walk. The constructor fixes the cell size
 * and grid shape once. add files one body's edges and nodes into cells: it collects every entry
 * and reserves room first, so a failing allocation throws before any member changes, then commits.
 * nextQuery moves the stamp that lets each query visit an edge once. Tally holds the per-body ray
 * counts of one location query, and clear resets only the bodies it touched.
 */
#include "KnifeIndex.h"

#include <algorithm>

namespace {

// Reserves room for n elements, at least doubling when it grows, so that
// many small additions stay linear.
template <class T>
void makeRoom(std::vector<T>& v, size_t n) {
    // For example, with capacity 10 a request for 11 reserves 20, and a request that already fits
    // reserves nothing.
    if (n > v.capacity()) v.reserve(std::max(n, 2 * v.capacity()));
}

// Makes room in each cell for as many new entries as the sorted list names it.
void reserveCells(std::vector<std::vector<uint32_t>>& grid, const std::vector<size_t>& cells) {
    // cells must be sorted so that equal cells sit together: [3, 3, 5] makes room for two more
    // entries in cell 3 and one in cell 5.
    for (size_t i = 0; i < cells.size();) {
        size_t j = i;
        while (j < cells.size() && cells[j] == cells[i]) ++j;
        auto& cell = grid[cells[i]];
        makeRoom(cell, cell.size() + (j - i));
        i = j;
    }
}

}  // namespace

KnifeIndex::KnifeIndex(const Box& box, uint32_t expectedEdges) : m_plannedEdges(expectedEdges) {
    const double width = std::fmax(box.maxX - box.minX, 0.0);
    const double height = std::fmax(box.maxY - box.minY, 0.0);
    const double n = std::max<uint32_t>(expectedEdges, 1);
    // About one cell per edge, and never more cells along a side than edges,
    // so that the grid has at most 3n + 1 cells however thin the box.
    m_cell = std::fmax(std::fmax(std::sqrt(width * height / n), std::fmax(width, height) / n), 1.0);
    m_x0 = box.minX;
    m_y0 = box.minY;
    // The +1 keeps a position on the box's far side inside the grid: a 400 by 100 box with 100
    // edges gets a cell of 20, so 21 columns and 6 rows.
    m_cols = uint32_t(width / m_cell) + 1;
    m_rows = uint32_t(height / m_cell) + 1;
    m_pad = 1e-3 + m_cell * 1e-9;
    m_edgeCells.resize(size_t(m_cols) * m_rows);
    m_nodeCells.resize(size_t(m_cols) * m_rows);
}

uint32_t KnifeIndex::clampCell(double v, uint32_t count) {
    // The negated test sends negative values and NaN to the first cell; with 21 columns, 20.5 maps
    // to column 20 and -3 to column 0.
    if (!(v >= 0.0)) return 0;
    if (v >= double(count - 1)) return count - 1;
    return uint32_t(v);
}

bool KnifeIndex::clipToRow(const _knfNode_t_& a, const _knfNode_t_& b, uint32_t row, double* xl, double* xh) const {
    // Border rows reach to infinity, as positions beyond the grid clamp to them.
    const double bandLo = row == 0 ? -INFINITY : m_y0 + row * m_cell - m_pad;
    const double bandHi = row + 1 == m_rows ? INFINITY : m_y0 + (row + 1) * m_cell + m_pad;
    const double yl = std::fmax(std::fmin(a.y, b.y), bandLo);
    const double yh = std::fmin(std::fmax(a.y, b.y), bandHi);
    if (yl > yh) return false;
    if (a.y == b.y) {
        *xl = std::fmin(a.x, b.x);
        *xh = std::fmax(a.x, b.x);
        return true;
    }
    // Only a non-horizontal segment gets here, so the slope is finite. The x values at the clipped
    // ends bound the segment within the band: a(0,0) to b(10,20) in the band from 10 to 20 gives x
    // from about 5 to 10.
    const double slope = (b.x - a.x) / (b.y - a.y);
    const double x1 = a.x + (yl - a.y) * slope;
    const double x2 = a.x + (yh - a.y) * slope;
    *xl = std::fmin(x1, x2);
    *xh = std::fmax(x1, x2);
    return true;
}

void KnifeIndex::add(const _knfNode_t_* nodes, uint32_t nodeCount, const _knfEdge_t_* edges, uint32_t from, uint32_t to,
                     uint32_t body) {
    // Gather (cell, item) entries first, then make room in every cell, then
    // commit: only the first two steps allocate.
    std::vector<std::pair<size_t, uint32_t>> edgeEntries;
    std::vector<std::pair<uint32_t, size_t>> nodeEntries;  // (node, cell)
    for (uint32_t e = from; e < to; ++e) {
        const _knfEdge_t_& edge = edges[e];
        if ((edge.fill0 != 0) == (edge.fill1 != 0)) continue;
        auto put = [&](uint32_t row, uint32_t c0, uint32_t c1) {
            for (uint32_t c = c0; c <= c1; ++c) edgeEntries.emplace_back(size_t(row) * m_cols + c, e);
            return false;
        };
        if (edge.straight)
            coverSegment(nodes[edge.from], nodes[edge.to], put);
        else
            coverBox(edge.minX, edge.minY, edge.maxX, edge.maxY, put);
        // A node shared by several edges, or filed by an earlier body, gets one entry; the sort
        // and unique below drop duplicates within this call.
        for (uint32_t node : {edge.from, edge.to}) {
            if (node >= m_nodeIndexed.size() || !m_nodeIndexed[node])
                nodeEntries.emplace_back(node, size_t(rowOf(nodes[node].y)) * m_cols + colOf(nodes[node].x));
        }
    }
    std::sort(nodeEntries.begin(), nodeEntries.end());
    nodeEntries.erase(std::unique(nodeEntries.begin(), nodeEntries.end()), nodeEntries.end());
    std::sort(edgeEntries.begin(), edgeEntries.end());

    std::vector<size_t> cellsUsed;
    cellsUsed.reserve(std::max(edgeEntries.size(), nodeEntries.size()));
    for (const auto& entry : edgeEntries) cellsUsed.push_back(entry.first);
    reserveCells(m_edgeCells, cellsUsed);
    cellsUsed.clear();
    for (const auto& entry : nodeEntries) cellsUsed.push_back(entry.second);
    // Node entries are sorted by node, not by cell, so their cells are sorted here for
    // reserveCells; edge entries are already in cell order.
    std::sort(cellsUsed.begin(), cellsUsed.end());
    reserveCells(m_nodeCells, cellsUsed);
    const size_t edgeTotal = std::max<size_t>(m_bodyOfEdge.size(), to);
    makeRoom(m_bodyOfEdge, edgeTotal);
    makeRoom(m_edgeStamp, edgeTotal);
    makeRoom(m_nodeIndexed, nodeCount);
    const size_t bodies = std::max<size_t>(m_tally.counter.size(), size_t(body) + 1);
    makeRoom(m_tally.counter, bodies);
    makeRoom(m_tally.flags, bodies);
    makeRoom(m_tally.listed, bodies);

    // Commit; nothing below allocates.
    for (const auto& entry : edgeEntries) m_edgeCells[entry.first].push_back(entry.second);
    m_nodeIndexed.resize(std::max<size_t>(m_nodeIndexed.size(), nodeCount), 0);
    for (const auto& entry : nodeEntries) {
        m_nodeCells[entry.second].push_back(entry.first);
        m_nodeIndexed[entry.first] = 1;
    }
    m_bodyOfEdge.resize(edgeTotal, 0);
    std::fill(m_bodyOfEdge.begin() + from, m_bodyOfEdge.begin() + to, body);
    m_edgeStamp.resize(edgeTotal, 0);
    m_tally.counter.resize(bodies, 0);
    m_tally.flags.resize(bodies, 0);
}

void KnifeIndex::nextQuery() {
    // When the stamp wraps to 0 all stamps are reset, so that no edge stamped long ago counts as
    // visited; new edges start at 0, which no query uses.
    if (++m_stamp == 0) {
        std::fill(m_edgeStamp.begin(), m_edgeStamp.end(), 0);
        m_stamp = 1;
    }
}

void KnifeIndex::Tally::touch(uint32_t body) {
    if (!(flags[body] & kListed)) {
        flags[body] |= kListed;
        listed.push_back(body);
    }
}

void KnifeIndex::Tally::clear() {
    // Only listed bodies are reset, so a query costs the bodies it touched and not all bodies.
    for (uint32_t body : listed) {
        counter[body] = 0;
        flags[body] = 0;
    }
    listed.clear();
}
