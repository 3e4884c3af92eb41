// Scaling of what a shape record list draws with and of the list itself:
// fill and line styles follow a (kx, ky) scaling of the coordinates, and the
// outline's points are scaled and rounded to whole twips. Each scaler has a
// measure beside it that bounds the factors so that every scaled value still
// fits its field (FactorLimits.h); the scalers assume factors within those
// bounds.
#pragma once

#include "FactorLimits.h"

class CFillStyleArrayItem;
class CLineStyleArrayItem;
class CMorphFillStylesItem;
class CMorphLineStylesItem;
class CShapeItem;
class CSWFObject;

// A fill style's matrix follows the coordinates: gradient and bitmap fills;
// solid fills and any other object are left alone.
void OptimizeFillStyle(CSWFObject* fill, double kx, double ky);
// Both matrices of a morph fill style.
void OptimizeMorphFillStyle(CSWFObject* fill, double kx, double ky);
void OptimizeFillStyleArray(CFillStyleArrayItem* fills, double kx, double ky);
void OptimizeMorphFillStyleArray(CMorphFillStylesItem* fills, double kx, double ky);

// Every width becomes R(width, (kx+ky)/2), and a line style's fill follows
// the coordinates. Strokes that keep their width whatever the matrix (the
// no-scale flags) keep it here too. maxWidth receives the largest width of
// the list after the change (0 for an empty list).
void OptimizeLineStyleArray(CLineStyleArrayItem* lines, double kx, double ky, int& maxWidth);
// Start and end widths alike.
void OptimizeMorphLineStyleArray(CMorphLineStylesItem* lines, double kx, double ky);

// Scales every point of the records: each move-to point and each vertex
// lands on the rounded image of its unscaled position, so rounding never
// accumulates along a path. With withStyles, the style arrays that style
// change records bring follow too. Returns false, changing nothing, when a
// point does not fit the record that holds it.
bool OptimizeEdgesAndStylesInShape(CShapeItem* records, double kx, double ky, bool withStyles);

// The bounds each of the above puts on the factors. straightLimit is the
// largest straight edge delta the list may hold (a morph shape's edges must
// each stay one record, so that start and end edges keep pairing up).
void LimitFillStyleArray(const CFillStyleArrayItem* fills, FactorLimits& limits);
void LimitMorphFillStyleArray(const CMorphFillStylesItem* fills, FactorLimits& limits);
void LimitLineStyleArray(const CLineStyleArrayItem* lines, FactorLimits& limits);
void LimitMorphLineStyleArray(const CMorphLineStylesItem* lines, FactorLimits& limits);
void LimitOutline(const CShapeItem* records, bool withStyles, double straightLimit, FactorLimits& limits);
