/*
 * Builds the QPen that strokes a shape's outline from a line style record. Plain styles get round
 * caps and joins and a solid colour. The extended style adds its start cap, its join, a miter
 * limit and, optionally, a paint taken from PaintOfFill. The width is chosen last, against the
 * device scale.
 */
#include "StrokeDrawing.h"

#include <algorithm>
#include <cmath>

#include "FillStyles.h"
#include "LineStyles.h"

namespace {

Qt::PenCapStyle CapOf(uint32_t style) {
    if (style == 1) return Qt::FlatCap;
    if (style == 2) return Qt::SquareCap;
    return Qt::RoundCap;
}

Qt::PenJoinStyle JoinOf(uint32_t style) {
    if (style == 1) return Qt::BevelJoin;
    if (style == CLineStyle2Fields::MiterJoin) return Qt::MiterJoin;
    return Qt::RoundJoin;
}

// How much the transform scales lengths, on average over directions.
double ScaleOf(const QTransform& t) { return std::sqrt(std::abs(t.determinant())); }

}  // namespace

QPen PenOfLineStyle(const CLineStyleItem& style, const QTransform& transform, const ColorTransform& color,
                    const BitmapLookup& bitmaps, uint8_t movieVersion) {
    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setColor(color.Apply(ToColor(style.m_pColor)));
    if (style.GetClassID() == ClassId::CLineStyle2Item) {
        const auto& style2 = static_cast<const CLineStyle2Item&>(style);
        pen.setCapStyle(CapOf(style2.m_StartCapStyle));
        pen.setJoinStyle(JoinOf(style2.m_JoinStyle));
        if (style2.m_JoinStyle == CLineStyle2Fields::MiterJoin && std::isfinite(style2.m_MiterLimitFactor))
            pen.setMiterLimit(std::max(1.0f, style2.m_MiterLimitFactor));
        if (style2.m_HasFillFlag && style2.m_pFillType != nullptr) {
            FillPaint paint = PaintOfFill(*style2.m_pFillType, color, bitmaps, movieVersion);
            // A clipped bitmap fill comes back as a picture rather than a brush, so it is wrapped
            // in a textured brush that carries the picture's own transform.
            if (paint.clippedPicture) {
                paint.brush = QBrush(paint.picture);
                paint.brush.setTransform(paint.pictureTransform);
            }
            pen.setBrush(paint.brush);
        }
    }
    // For example, a 10-twip line under a transform scaling both axes by 0.05 is 0.5 device pixels
    // wide, so it becomes a one-pixel cosmetic hairline. Otherwise the width stays in twips and
    // the painter's transform scales it.
    const double deviceWidth = style.m_Width * ScaleOf(transform);
    if (deviceWidth < 1.0) {
        pen.setCosmetic(true);
        pen.setWidthF(1.0);
    } else {
        pen.setWidthF(style.m_Width);
    }
    return pen;
}
