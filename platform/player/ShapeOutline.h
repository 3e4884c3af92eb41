// A shape's record list assembled into what a painter draws: per style
// scope (the shape's own style arrays, then one more after each record that
// brings new arrays), one closed area per fill style and one stroke path per
// line style, in twips.
//
// Each edge carries a fill style on its left (fill 0) and on its right
// (fill 1). An area is made from the edges that have its style on either
// side, turned so that the style lies on the same side of each, then joined
// end to start into closed contours: the edges may come in any order.
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <map>
#include <vector>

class CShapeItem;

struct OutlineEdge {
    QPointF from;
    QPointF control;  // curves only
    QPointF to;
    bool curved = false;
};

// Edges drawn with the same styles, in the order of the records.
struct EdgeRun {
    uint32_t fill0 = 0;
    uint32_t fill1 = 0;
    uint32_t line = 0;
    int scope = 0;
    std::vector<OutlineEdge> edges;
};

struct OutlineLayer {
    int scope = 0;
    // Keyed by the 1-based style index the records use.
    std::map<uint32_t, QPainterPath> fills;
    std::map<uint32_t, QPainterPath> lines;
    // The edges each fill shares with a fill drawn after it (a higher
    // index): stroked one pixel wide in the first fill's paint, they keep
    // the background from showing through the two antialiased edges.
    std::map<uint32_t, QPainterPath> seams;
};

struct ShapeOutline {
    std::vector<OutlineLayer> layers;
    // The edges of all runs, and the box of all areas and stroke paths (their
    // curves' control points included), in twips.
    size_t edges = 0;
    QRectF bounds;
    // Every fill area together: what the shape covers as a clip mask.
    QPainterPath FilledArea() const;
};

// The runs of a record list with their absolute edges; `scopeStarts` gets
// the index of each record that brings new style arrays, in order.
std::vector<EdgeRun> EdgeRunsOf(const CShapeItem& records, std::vector<int>* scopeStarts = nullptr);

// Assembles the runs into areas and strokes, one layer per scope used.
ShapeOutline AssembleOutline(const std::vector<EdgeRun>& runs, Qt::FillRule rule);
