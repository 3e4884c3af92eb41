// The knife: hidden-outline removal for shapes drawn as stacked layers.
//
// The topmost layer is fed first and recorded unchanged; knfFlushBody closes
// it as the first body. Every further layer, fed from the top downwards, is
// cut against the closed bodies: each maximal stretch of edges hidden inside
// an upper body (of at most knfStretchLimit edges) becomes one straight
// shortcut edge, every other edge stays whole. The edges kept and the shortcuts are read back as integer deltas.
// Functions return 1 on success and 0 on failure (memory short, positions
// beyond +-2^40 twips, an edge fed before any anchor, or an output delta that
// does not fit in an int); a failed call leaves the knife as it was.
#pragma once

#include <cstdint>
#include <memory>

#include "BodyList.h"
#include "GeoArrays.h"
#include "KnifeIndex.h"

// Where a point lies against the closed bodies.
enum : uint32_t {
    knfUnknown = 0,
    knfInside = 1,  // inside some body
    knfOnEdge = 2,  // on an edge of a body and inside none
    knfOutside = 3,
};

constexpr uint32_t knfNoNode = 0xFFFFFFFFu;

// The most edges one shortcut stands for; a longer hidden stretch gets one
// shortcut for each run of this many edges.
constexpr uint32_t knfStretchLimit = 64;

struct _knfVertex_t_ {
    double x;
    double y;
    uint32_t location;
    uint32_t node;  // knfNoNode until an edge uses the point
};

struct _knf_t_ {
    _knar_t_* nodes;
    _kear_t_* edges;
    _kbls_t_* bodies;
    uint32_t flushed;  // edges of closed bodies; the open layer's follow
    uint32_t cursor;   // next edge to read
    uint8_t fill0;     // 1 when new edges have the side of fill style 0 filled
    uint8_t fill1;
    uint8_t stroked;                    // new edges carry a line style: kept whole
    uint8_t pending;                    // a hidden stretch is open
    uint32_t stretchEdges;              // edges in the open stretch
    _knfVertex_t_ committed;            // end of the last edge kept, or start of the open stretch
    _knfVertex_t_ pen;                  // end of the last edge fed
    _knfVertex_t_ fed;                  // end of the edge being fed
    std::unique_ptr<KnifeIndex> index;  // over the closed edges
};

_knf_t_* knfCreate();
int knfEngage(_knf_t_* knf);
void knfShutdown(_knf_t_* knf);
void knfDemolish(_knf_t_* knf);

void knfRestartPutting(_knf_t_* knf);
// Any index other than 0 counts as a filled side.
void knfPutFillStyle0(_knf_t_* knf, unsigned style);
void knfPutFillStyle1(_knf_t_* knf, unsigned style);
// Edges fed while a line style other than 0 is set are kept whole, hidden or
// not: their stroke reaches half its width past the body that hides them.
void knfPutLineStyle(_knf_t_* knf, unsigned style);
int knfPutAnchor(_knf_t_* knf, int x, int y);
int knfPutLine(_knf_t_* knf, int dx, int dy);
int knfPutQuad(_knf_t_* knf, int cdx, int cdy, int adx, int ady);
int knfFlush(_knf_t_* knf);
int knfFlushBody(_knf_t_* knf);

void knfRestartGetting(_knf_t_* knf);
int knfSucc(_knf_t_* knf);
int knfGetKind(const _knf_t_* knf);  // 0 straight, 1 quadratic
int knfGetLine(const _knf_t_* knf, int* dx, int* dy);
int knfGetQuad(const _knf_t_* knf, int* cdx, int* cdy, int* adx, int* ady);

// Appends an edge from one vertex to another, a quadratic through the
// control point or a straight edge when there is none, giving the vertices
// nodes where they have none; room for the edge and two nodes must be
// reserved.
void knfInsertEdge(_knf_t_* knf, _knfVertex_t_* from, _knfVertex_t_* to, const _knfNode_t_* control, uint8_t kind);
