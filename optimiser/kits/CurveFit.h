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

// The three fits of the control point (approximation modes 0, 1, other) to
// the prepared samples.
RdcFit rdcApproxByArea(const RdcStrips& strips, _geoNode2d_t_ guess, double scale);
RdcFit rdcApproxByDeviation(const RdcStrips& strips);
RdcFit rdcApproxByArea0(const RdcStrips& strips, _geoNode2d_t_ guess);
