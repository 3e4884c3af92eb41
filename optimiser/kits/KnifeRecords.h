// Records of the knife that its containers store.
#pragma once

#include <cstdint>

#include "Geo2d.h"

typedef _geoNode2d_t_ _knfNode_t_;

// Classes of an edge of a lower layer.
enum : uint8_t {
    knfKindCrossing = 0,  // meets an edge of an upper body
    knfKindShortcut = 1,  // straight replacement of a hidden stretch
    knfKindOutside = 3,   // kept whole; also every edge of the first body
};

struct _knfEdge_t_ {
    uint32_t from;
    uint32_t to;
    uint8_t fill0;     // 1 when the side of fill style 0 is filled
    uint8_t fill1;     // 1 when the side of fill style 1 is filled
    uint8_t straight;  // 1 straight, 0 quadratic
    uint8_t inert;     // never counts as a crossing (set when the body closes)
    uint8_t kind;
    double controlX;  // quadratics only
    double controlY;
    double minX;  // bounding box, set when the body closes
    double minY;
    double maxX;
    double maxY;
};

// The number of edges of one closed body.
typedef uint32_t _knfBody_t_;
