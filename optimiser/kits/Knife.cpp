#include "Knife.h"

#include <cmath>
#include <new>

#include "KnifeClassify.h"

namespace {

// Positions beyond this are refused, so that the exact predicates never
// overflow and every position stays an exact integer.
constexpr double kPositionLimit = 1099511627776.0;  // 2^40 twips

bool withinLimit(double x, double y) { return std::fabs(x) <= kPositionLimit && std::fabs(y) <= kPositionLimit; }

bool recording(const _knf_t_* knf) { return knf->flushed == 0; }

bool reserve(_knf_t_* knf, unsigned edges, unsigned nodes) {
    return kearReserve(knf->edges, edges) && knarReserve(knf->nodes, nodes);
}

_knfVertex_t_ looseVertex(double x, double y) { return {x, y, knfUnknown, knfNoNode}; }

// The vertex's node, appended when it has none yet; room is reserved.
uint32_t nodeOf(_knf_t_* knf, _knfVertex_t_* v) {
    if (v->node == knfNoNode) {
        v->node = knf->nodes->count;
        *knarDirtyAppend(knf->nodes) = {v->x, v->y};
    }
    return v->node;
}

void appendEdge(_knf_t_* knf, uint32_t from, uint32_t to, const _knfNode_t_* control, uint8_t kind) {
    _knfEdge_t_ edge = {};
    edge.from = from;
    edge.to = to;
    edge.fill0 = knf->fill0;
    edge.fill1 = knf->fill1;
    edge.straight = control ? 0 : 1;
    edge.kind = kind;
    if (control) {
        edge.controlX = control->x;
        edge.controlY = control->y;
    }
    kearAppend(knf->edges, &edge);
}

// The open stretch ends at the pen: one straight edge replaces it.
void appendShortcut(_knf_t_* knf) {
    knfInsertEdge(knf, &knf->committed, &knf->pen, nullptr, knfKindShortcut);
    knf->committed = knf->pen;
    knf->stretchEdges = 0;
}

// Recording mode: the edge goes in as it is, from the last node.
int recordEdge(_knf_t_* knf, double dx, double dy, const _knfNode_t_* controlDelta) {
    if (knf->nodes->count == 0) return 0;
    const _knfNode_t_ last = knf->nodes->items[knf->nodes->count - 1];
    _knfNode_t_ control = {};
    _knfNode_t_ end = {last.x + dx, last.y + dy};
    if (controlDelta) {
        control = {last.x + controlDelta->x, last.y + controlDelta->y};
        end = {control.x + dx, control.y + dy};
    }
    if (!withinLimit(control.x, control.y) || !withinLimit(end.x, end.y) || !reserve(knf, 1, 1)) return 0;
    *knarDirtyAppend(knf->nodes) = end;
    const uint32_t to = knf->nodes->count - 1;
    appendEdge(knf, to - 1, to, controlDelta ? &control : nullptr, knfKindOutside);
    return 1;
}

// A quadratic whose chord is hidden is hidden as a whole only when its
// control legs are hidden too and no outline node lies inside its control
// triangle: the curve stays within that triangle.
bool quadHidden(_knf_t_* knf, const _knfNode_t_& control) {
    _knfVertex_t_ k = looseVertex(control.x, control.y);
    return knfLineLocation(knf, &knf->pen, &k) == knfInside && knfLineLocation(knf, &k, &knf->fed) == knfInside &&
           !knfTriangleHoldsNode(knf, &knf->pen, &k, &knf->fed);
}

// Keeps the fed edge, from the pen to the fed vertex.
void keepEdge(_knf_t_* knf, const _knfNode_t_* control, uint8_t kind) {
    knfInsertEdge(knf, &knf->pen, &knf->fed, control, kind);
    knf->pen = knf->fed;
    knf->committed = knf->fed;
}

// Cutting mode: classify the edge from the pen and extend, cut or keep.
int cutEdge(_knf_t_* knf, double dx, double dy, const _knfNode_t_* controlDelta) {
    _knfNode_t_ control = {};
    double endX = knf->pen.x + dx;
    double endY = knf->pen.y + dy;
    if (controlDelta) {
        control = {knf->pen.x + controlDelta->x, knf->pen.y + controlDelta->y};
        endX = control.x + dx;
        endY = control.y + dy;
    }
    if (!withinLimit(control.x, control.y) || !withinLimit(endX, endY) || !reserve(knf, 2, 3)) return 0;
    knf->fed = looseVertex(endX, endY);
    const uint32_t location = knfLineLocation(knf, &knf->pen, &knf->fed);
    const bool hidden = !knf->stroked && location == knfInside && (!controlDelta || quadHidden(knf, control));
    if (hidden) {
        if (knf->pending) {
            // Extend the stretch only while its shortcut stays hidden and
            // sweeps over no outline node (a hole of the upper body would be
            // covered over), and only up to a bounded number of edges: each
            // test looks at what the whole shortcut passes, so an unbounded
            // stretch would cost time quadratic in its length.
            if (knf->stretchEdges >= knfStretchLimit || knfLineLocation(knf, &knf->committed, &knf->fed) != knfInside ||
                knfTriangleHoldsNode(knf, &knf->committed, &knf->pen, &knf->fed))
                appendShortcut(knf);
        }
        knf->pending = 1;
        ++knf->stretchEdges;
        knf->pen = knf->fed;
        return 1;
    }
    if (knf->pending) {
        appendShortcut(knf);
        knf->pending = 0;
    }
    // Kept whole: outside, meeting an outline (a curve that is not wholly
    // hidden counts as meeting one), or stroked.
    keepEdge(knf, controlDelta ? &control : nullptr, location == knfOutside ? knfKindOutside : knfKindCrossing);
    return 1;
}

int feedEdge(_knf_t_* knf, double dx, double dy, const _knfNode_t_* controlDelta) {
    return recording(knf) ? recordEdge(knf, dx, dy, controlDelta) : cutEdge(knf, dx, dy, controlDelta);
}

void closeEdge(_knfEdge_t_* edge, const _knfNode_t_* nodes) {
    const _knfNode_t_& from = nodes[edge->from];
    const _knfNode_t_& to = nodes[edge->to];
    edge->minX = std::fmin(from.x, to.x);
    edge->minY = std::fmin(from.y, to.y);
    edge->maxX = std::fmax(from.x, to.x);
    edge->maxY = std::fmax(from.y, to.y);
    if (!edge->straight) {
        edge->minX = std::fmin(edge->minX, edge->controlX);
        edge->minY = std::fmin(edge->minY, edge->controlY);
        edge->maxX = std::fmax(edge->maxX, edge->controlX);
        edge->maxY = std::fmax(edge->maxY, edge->controlY);
    }
    edge->inert = edge->kind == knfKindShortcut || edge->fill0 == edge->fill1 ? 1 : 0;
}

// Indexes the edges [from, to) as the next body. A grid that the closed
// edges have outgrown is laid out anew over all of them, which keeps the
// total work linear. Throws std::bad_alloc with the old index unchanged.
void indexBody(_knf_t_* knf, uint32_t from, uint32_t to) {
    const _knfNode_t_* nodes = knf->nodes->items;
    const _knfEdge_t_* edges = knf->edges->items;
    const uint32_t nodeCount = knf->nodes->count;
    if (knf->index && uint64_t(to) <= 2 * uint64_t(knf->index->plannedEdges())) {
        knf->index->add(nodes, nodeCount, edges, from, to, knf->bodies->count);
        return;
    }
    KnifeIndex::Box box = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (uint32_t e = 0; e < to; ++e) {
        box.minX = std::fmin(box.minX, edges[e].minX);
        box.minY = std::fmin(box.minY, edges[e].minY);
        box.maxX = std::fmax(box.maxX, edges[e].maxX);
        box.maxY = std::fmax(box.maxY, edges[e].maxY);
    }
    auto fresh = std::make_unique<KnifeIndex>(box, to);
    uint32_t start = 0;
    uint32_t body = 0;
    for (_knfBody_t_* size = kblsFirst(knf->bodies); size; size = kblsSucc(knf->bodies, size), ++body) {
        fresh->add(nodes, nodeCount, edges, start, start + *size, body);
        start += *size;
    }
    fresh->add(nodes, nodeCount, edges, from, to, body);
    knf->index = std::move(fresh);
}

const _knfEdge_t_* edgeAtCursor(const _knf_t_* knf) {
    if (knf->cursor == 0 || knf->cursor > knf->edges->count) return nullptr;
    return &knf->edges->items[knf->cursor - 1];
}

}  // namespace

_knf_t_* knfCreate() {
    auto* knf = new (std::nothrow) _knf_t_();
    if (!knf) return nullptr;
    if (!knfEngage(knf)) {
        delete knf;
        return nullptr;
    }
    return knf;
}

int knfEngage(_knf_t_* knf) {
    *knf = _knf_t_();
    knf->committed = looseVertex(0.0, 0.0);
    knf->pen = knf->committed;
    knf->fed = knf->committed;
    knf->nodes = knarCreate(0xFFFFFFFFu, 0xFFFFFFFFu);
    knf->edges = kearCreate(0xFFFFFFFFu, 0xFFFFFFFFu);
    knf->bodies = kblsCreate();
    if (knf->nodes && knf->edges && knf->bodies) return 1;
    knfShutdown(knf);
    return 0;
}

void knfShutdown(_knf_t_* knf) {
    knf->index.reset();
    knarDemolish(knf->nodes);
    kearDemolish(knf->edges);
    kblsDemolish(knf->bodies);
    knf->nodes = nullptr;
    knf->edges = nullptr;
    knf->bodies = nullptr;
}

void knfDemolish(_knf_t_* knf) {
    if (!knf) return;
    knfShutdown(knf);
    delete knf;
}

void knfRestartPutting(_knf_t_* knf) {
    knarEmpty(knf->nodes);
    kearEmpty(knf->edges);
    kblsEmpty(knf->bodies);
    knf->index.reset();
    knf->flushed = 0;
    knf->cursor = 0;
    knf->pending = 0;
    knf->stretchEdges = 0;
}

void knfPutFillStyle0(_knf_t_* knf, unsigned style) { knf->fill0 = style != 0 ? 1 : 0; }

void knfPutFillStyle1(_knf_t_* knf, unsigned style) { knf->fill1 = style != 0 ? 1 : 0; }

void knfPutLineStyle(_knf_t_* knf, unsigned style) { knf->stroked = style != 0 ? 1 : 0; }

int knfPutAnchor(_knf_t_* knf, int x, int y) {
    if (recording(knf)) {
        _knfNode_t_* node = knarDirtyAppend(knf->nodes);
        if (!node) return 0;
        *node = {double(x), double(y)};
        return 1;
    }
    if (!knfFlush(knf)) return 0;
    knf->committed = looseVertex(x, y);
    knf->pen = knf->committed;
    knf->pending = 0;
    knf->stretchEdges = 0;
    return 1;
}

int knfPutLine(_knf_t_* knf, int dx, int dy) { return feedEdge(knf, dx, dy, nullptr); }

int knfPutQuad(_knf_t_* knf, int cdx, int cdy, int adx, int ady) {
    const _knfNode_t_ controlDelta = {double(cdx), double(cdy)};
    return feedEdge(knf, adx, ady, &controlDelta);
}

int knfFlush(_knf_t_* knf) {
    if (recording(knf) || !knf->pending) return 1;
    if (!reserve(knf, 1, 2)) return 0;
    appendShortcut(knf);
    knf->pending = 0;
    return 1;
}

int knfFlushBody(_knf_t_* knf) {
    if (!knfFlush(knf) || !kblsReserve(knf->bodies, 1)) return 0;
    const uint32_t from = knf->flushed;
    const uint32_t to = knf->edges->count;
    if (to > from) {
        for (uint32_t e = from; e < to; ++e) closeEdge(&knf->edges->items[e], knf->nodes->items);
        try {
            indexBody(knf, from, to);
        } catch (const std::bad_alloc&) {
            return 0;
        }
        kblsAppend(knf->bodies, to - from);
    }
    knf->flushed = to;
    knf->fill0 = 0;
    knf->fill1 = 0;
    knf->stroked = 0;
    return 1;
}

void knfRestartGetting(_knf_t_* knf) { knf->cursor = knf->flushed; }

int knfSucc(_knf_t_* knf) {
    if (knf->cursor >= knf->edges->count) return 0;
    ++knf->cursor;
    return 1;
}

int knfGetKind(const _knf_t_* knf) {
    const _knfEdge_t_* edge = edgeAtCursor(knf);
    return edge && !edge->straight ? 1 : 0;
}

int knfGetLine(const _knf_t_* knf, int* dx, int* dy) {
    const _knfEdge_t_* edge = edgeAtCursor(knf);
    if (!edge) return 0;
    const _knfNode_t_& from = knf->nodes->items[edge->from];
    const _knfNode_t_& to = knf->nodes->items[edge->to];
    return geo2nRoundedDelta(from.x, to.x, dx) && geo2nRoundedDelta(from.y, to.y, dy) ? 1 : 0;
}

int knfGetQuad(const _knf_t_* knf, int* cdx, int* cdy, int* adx, int* ady) {
    const _knfEdge_t_* edge = edgeAtCursor(knf);
    if (!edge) return 0;
    const _knfNode_t_& from = knf->nodes->items[edge->from];
    const _knfNode_t_& to = knf->nodes->items[edge->to];
    return geo2nRoundedDelta(from.x, edge->controlX, cdx) && geo2nRoundedDelta(from.y, edge->controlY, cdy) &&
                   geo2nRoundedDelta(edge->controlX, to.x, adx) && geo2nRoundedDelta(edge->controlY, to.y, ady)
               ? 1
               : 0;
}

void knfInsertEdge(_knf_t_* knf, _knfVertex_t_* from, _knfVertex_t_* to, const _knfNode_t_* control, uint8_t kind) {
    const uint32_t fromNode = nodeOf(knf, from);
    appendEdge(knf, fromNode, nodeOf(knf, to), control, kind);
}
