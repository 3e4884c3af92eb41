// Curve reducer: replaces one continuous path of straight and quadratic
// edges by fewer edges that stay within a deviation budget.
//
// Use: rdcCreate, the five rdcPut* parameters, then for each path
// rdcRestartPutting, optionally rdcReserveEdges, rdcPutAnchor,
// rdcPutLine/rdcPutQuad per edge,
// rdcSimplify, and on success rdcRestartGetting with rdcSucc and
// rdcGetKind/rdcGetLine/rdcGetQuad until rdcSucc is false; rdcDemolish.
// Functions return 1 on success and 0 on failure (memory short, or an
// output delta that does not fit in an int); nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CurveMergeQueue.h"
#include "GeoArrays.h"

struct _rdc_t_ {
    _snoar_t_* nodes;  // appended; sharpening and merging move control nodes
    // The segments; a merge makes its first segment the merged one, and its
    // second leaves the order.
    _sarar_t_* segments;
    // One per segment: the pair it begins, as last costed with the segment
    // that followed it then. A pair is always two neighbours of the path,
    // so the first one's slot holds it; a segment's new neighbour replaces
    // the pair of its old one, which nothing looks up again.
    _spaar_t_* pairs;
    uint8_t approxMode;           // 0 area fit, 1 point fit, other strip fit
    std::vector<uint32_t> order;  // live segments in path order, set by rdcSimplify
    double deviation;             // twips
    double jointAngleThreshold;   // degrees
    // Its cosine: two segments whose joint cosine is not below it (their
    // joint is not wider than the threshold) are never merged.
    double jointCosineLimit;
    double rectifyTolerance;  // relative
    double cutOffRatio;
    double chosenArea;  // area of the pair chosen by the last search
    _swfPairKey_t_ chosen;
    uint32_t cursor;  // position in the order, 0xFFFFFFFF before the first

    // While simplifying: the live segments as a doubly linked list in path
    // order, along which their indices grow, and the queue of the pairs that
    // may be merged.
    std::vector<uint32_t> next;
    std::vector<uint32_t> prev;
    uint32_t head;
    uint32_t liveCount;
    RdcMergeQueue queue;
};

constexpr uint32_t rdcNone = 0xFFFFFFFFu;

_rdc_t_* rdcCreate();
int rdcEngage(_rdc_t_* rdc);
void rdcShutdown(_rdc_t_* rdc);
void rdcDemolish(_rdc_t_* rdc);

void rdcPutDeviation(_rdc_t_* rdc, double deviation);
void rdcPutJointAngleThreshold(_rdc_t_* rdc, double degrees);
void rdcPutRectifyTolerance(_rdc_t_* rdc, double tolerance);
void rdcPutCutOffRatio(_rdc_t_* rdc, double ratio);
void rdcPutApproxMode(_rdc_t_* rdc, unsigned mode);

// Empties the kit for a new path; its storage stays for the next one.
void rdcRestartPutting(_rdc_t_* rdc);
// Room for a path of the given number of edges, so that putting it grows
// nothing; 0 when memory is short (putting still works, growing as it goes).
int rdcReserveEdges(_rdc_t_* rdc, size_t edges);
int rdcPutAnchor(_rdc_t_* rdc, int x, int y);
int rdcPutLine(_rdc_t_* rdc, int dx, int dy);
int rdcPutQuad(_rdc_t_* rdc, int cdx, int cdy, int adx, int ady);
// Appends the quadratic from the last node through last + c to last + c + a;
// 0 (nothing changed) when memory is short or no anchor was put.
int rdcPutArea(_rdc_t_* rdc, double cdx, double cdy, double adx, double ady);

int rdcSimplify(_rdc_t_* rdc);
void rdcRestartGetting(_rdc_t_* rdc);
bool rdcSucc(_rdc_t_* rdc);
int rdcGetKind(const _rdc_t_* rdc);  // 1 quadratic, 0 straight
int rdcGetQuad(const _rdc_t_* rdc, int* cdx, int* cdy, int* adx, int* ady);
int rdcGetLine(const _rdc_t_* rdc, int* dx, int* dy);

// The pair of a and b as last costed, or null when a's pair was costed with
// another neighbour or a began none (the last segment of the path).
const _swfPair_t_* rdcFindPair(const _rdc_t_* rdc, uint32_t a, uint32_t b);

// Steps of rdcSimplify, working on the live list it sets up.
int rdcSharpen(_rdc_t_* rdc);
int rdcFindMinimalSubstitution(_rdc_t_* rdc);
int rdcPerformSubstitution(_rdc_t_* rdc);
