/*
 * Computes the whole-twip box that an outline's edges reach and widens rectangle records to hold
 * it. EdgesBox walks the edges from the start point and adds each end point; for a curve it also
 * adds the turning point that Extreme finds on each axis. OutlineBox::Add keeps running minima and
 * maxima. RectCanHold checks the box against the signed field limit, and GrowRect's narrowing
 * casts rely on that check having been made first.
 */
#include "OutlineBox.h"

#include <algorithm>
#include <cmath>

#include "RectItem.h"

namespace {

// A rectangle writes each side as a signed field of at most 31 bits.
constexpr int64_t RectLimit = (int64_t{1} << 30) - 1;

// Where a quadratic from p through k to q turns back along one axis, if it
// does between its ends.
bool Extreme(double p, double k, double q, double& at) {
    // The curve's coordinate along one axis has zero slope at t = (p - k) / (p - 2k + q). A zero
    // denominator means k is the midpoint of p and q, so the coordinate moves evenly and has no
    // turning point. Example: p = 0, k = 10, q = 0 gives t = -10 / -20 = 0.5 and at = 2 * 0.5 *
    // 0.5 * 10 = 5.
    const double denominator = p - 2.0 * k + q;
    if (denominator == 0.0) return false;
    const double t = (p - k) / denominator;
    // Only an interior t counts; the curve's ends are added by the caller anyway.
    if (!(t > 0.0 && t < 1.0)) return false;
    const double u = 1.0 - t;
    at = u * u * p + 2.0 * t * u * k + t * t * q;
    return true;
}

}  // namespace

void OutlineBox::Add(OutlinePoint p) {
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
}

void OutlineBox::Add(const OutlineBox& box) {
    // An empty box still holds its sentinel extremes, and adding those as points would stretch
    // this box across the whole int64 range.
    if (box.Empty()) return;
    Add(OutlinePoint{box.xMin, box.yMin});
    Add(OutlinePoint{box.xMax, box.yMax});
}

OutlineBox EdgesBox(OutlinePoint start, const std::vector<EdgeDeltas>& edges) {
    OutlineBox box;
    box.Add(start);
    OutlinePoint pen = start;
    for (const EdgeDeltas& edge : edges) {
        const OutlinePoint end = edge.EndFrom(pen);
        if (edge.curved) {
            const double kx = double(pen.x) + edge.controlX;
            const double ky = double(pen.y) + edge.controlY;
            double at = 0.0;
            if (Extreme(double(pen.x), kx, double(end.x), at)) {
                // Floor and ceil make the whole-twip box contain the real extreme. The other
                // coordinate is the pen's, which is already inside the box, so only this axis
                // widens.
                box.Add(OutlinePoint{int64_t(std::floor(at)), pen.y});
                box.Add(OutlinePoint{int64_t(std::ceil(at)), pen.y});
            }
            if (Extreme(double(pen.y), ky, double(end.y), at)) {
                box.Add(OutlinePoint{pen.x, int64_t(std::floor(at))});
                box.Add(OutlinePoint{pen.x, int64_t(std::ceil(at))});
            }
        }
        box.Add(end);
        pen = end;
    }
    return box;
}

bool RectCanHold(const OutlineBox& box) {
    // An empty box passes because GrowRect then changes nothing.
    return box.Empty() ||
           (box.xMin >= -RectLimit && box.yMin >= -RectLimit && box.xMax <= RectLimit && box.yMax <= RectLimit);
}

void GrowRect(CRectItem& rect, const OutlineBox& box) {
    if (box.Empty()) return;
    // The comparison is done in 64 bits. The cast back to int32 is exact only because the caller
    // has already checked the box with RectCanHold.
    rect.m_XMin = int32_t(std::min<int64_t>(rect.m_XMin, box.xMin));
    rect.m_YMin = int32_t(std::min<int64_t>(rect.m_YMin, box.yMin));
    rect.m_XMax = int32_t(std::max<int64_t>(rect.m_XMax, box.xMax));
    rect.m_YMax = int32_t(std::max<int64_t>(rect.m_YMax, box.yMax));
}
