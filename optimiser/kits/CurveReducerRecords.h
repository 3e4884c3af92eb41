// Records of the curve reducer that its containers store.
#pragma once

#include <cstdint>

// A quadratic from a start node through a control node to an end node;
// straight edges are quadratics with the control node in the middle.
struct _swfArea_t_ {
    double length;  // polyline length over 8 chords
    uint32_t start;
    uint32_t control;
    uint32_t end;
    uint32_t straight;  // 1: written back as a straight edge
};

// Key of a pair: the indices of two neighbouring segments.
struct _swfPairKey_t_ {
    uint32_t a;
    uint32_t b;
};

// The costed replacement of two neighbouring segments by one quadratic.
struct _swfPair_t_ {
    _swfPairKey_t_ key;
    // Infinite for a pair that is never merged: its joint too sharp, or its
    // ends one point.
    double cost;
    double area;
    double controlX;
    double controlY;
};
