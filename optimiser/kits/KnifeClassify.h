// Classification of the knife: whether a segment meets an upper outline,
// where a point lies against the closed bodies, and whether a triangle holds
// one of their nodes.
//
// The knife is fed integer twips, so its nodes, vertices and control points
// are integral: straight edges are judged with exact integer arithmetic,
// quadratics in double precision with a tolerance of 1e-6.
#pragma once

#include "Knife.h"

// True when the segment a-b meets a non-inert edge of a closed body
// (touching counts).
bool knfIsCross(_knf_t_* knf, const _knfVertex_t_* a, const _knfVertex_t_* b);
// Segment a-b against the straight edge p-q; parallel edges never cross.
bool knfIsCrossByLine(const _knfNode_t_* a, const _knfNode_t_* b, const _knfNode_t_* p, const _knfNode_t_* q);
// Segment a-b against the quadratic p-k-q.
bool knfIsCrossByQuad(const _knfNode_t_* a, const _knfNode_t_* b, const _knfNode_t_* p, const _knfNode_t_* k,
                      const _knfNode_t_* q);

// Ray tests toward +x: add the edge's crossings to the counter (2 for a
// crossing, +-1 where the ray meets an end point); true when v lies on the
// edge. fill0 tells whether the side of fill style 0 is filled.
bool knfLineFillVertex(const _knfNode_t_* p, const _knfNode_t_* q, bool fill0, const _knfNode_t_* v, int32_t* counter);
bool knfQuadFillVertex(const _knfNode_t_* p, const _knfNode_t_* k, const _knfNode_t_* q, bool fill0,
                       const _knfNode_t_* v, int32_t* counter);

// Locates v against the closed bodies, stores and returns its location.
uint32_t knfVertexLocation(_knf_t_* knf, _knfVertex_t_* v);
// knfInside when the segment a-b lies inside an upper body, knfOutside when
// outside (or along an outline), 0 when it meets an outline; locations found
// on the way are kept in a and b.
uint32_t knfLineLocation(_knf_t_* knf, _knfVertex_t_* a, _knfVertex_t_* b);
// True when a node of a closed body lies strictly inside the triangle a, b, c.
bool knfTriangleHoldsNode(_knf_t_* knf, const _knfVertex_t_* a, const _knfVertex_t_* b, const _knfVertex_t_* c);
