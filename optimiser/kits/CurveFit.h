// Costing of the curve reducer: measuring segments, fitting one quadratic
// to two neighbouring segments and measuring how far it strays.
#pragma once

#include "CurveReducer.h"
#include "CurveStrips.h"

struct RdcFit {
    _geoNode2d_t_ control;
    double area;  // the strip measure at the control point
};

// Length over 8 chords and the straight flag of a segment.
void rdcFillQuad(const _rdc_t_* rdc, _swfArea_t_* segment);
// Costs the replacement of the neighbouring segments a and b.
void rdcFillPair(const _rdc_t_* rdc, uint32_t a, uint32_t b, _swfPair_t_* pair);

// Twice the unsigned area of the strips between the samples and the
// quadratic from sample 0 through the control point to sample 16.
double rdcCalcDiffArea(const _geoNode2d_t_* samples, const _geoNode2d_t_* control);
// The same, split into strips 1 to split and split + 1 to 16.
void rdcCalcDiffAreaBySide(const _geoNode2d_t_* samples, const _geoNode2d_t_* control, unsigned split, double* areaA,
                           double* areaB);

// The three fits of the control point (approximation modes 0, 1, other).
RdcFit rdcApproxByArea(const _geoNode2d_t_* samples, _geoNode2d_t_ guess, double scale);
RdcFit rdcApproxByDeviation(const _geoNode2d_t_* samples);
RdcFit rdcApproxByArea0(const _geoNode2d_t_* samples, _geoNode2d_t_ guess);
