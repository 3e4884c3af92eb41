#include "FillBrushes.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "FillStyles.h"
#include "SwfGeometry.h"

namespace {

constexpr double GradientHalfSize = 16384.0;

QGradient::Spread SpreadOf(uint32_t mode) {
    if (mode == 1) return QGradient::ReflectSpread;
    if (mode == 2) return QGradient::RepeatSpread;
    return QGradient::PadSpread;
}

bool IsBitmapFill(int classId) {
    return classId == ClassId::CTiledBitMapItem || classId == ClassId::CClippedBitMapItem ||
           classId == ClassId::CNoSmoothTiledBitMapItem || classId == ClassId::CNoSmoothClippedBitMapItem;
}

bool IsGradientFill(int classId) {
    return classId == ClassId::CLinearGradientItem || classId == ClassId::CRadialGradientItem ||
           classId == ClassId::CFocalRadialGradientItem;
}

}  // namespace

QBrush GradientBrush(const CSWFItem& item, const ColorTransform& color) {
    const auto& fill = static_cast<const CFillGradientItem&>(item);
    const CGradientItem* gradient = fill.m_pGradient;
    QGradientStops stops;
    if (gradient != nullptr) {
        for (int i = 0; i < gradient->GetSize(); ++i) {
            const auto* stop = static_cast<const CGradRecordItem*>(gradient->GetAt(i));
            if (stop == nullptr) continue;
            stops.push_back({stop->m_Ratio / 255.0, color.Apply(ToColor(stop->m_pColor))});
        }
    }
    if (stops.empty()) return Qt::NoBrush;
    // Qt wants rising positions; equal ones give a hard edge as in the file.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QGradient* shape = nullptr;
    QLinearGradient linear(-GradientHalfSize, 0, GradientHalfSize, 0);
    QRadialGradient radial;
    if (fill.GetClassID() == ClassId::CLinearGradientItem) {
        shape = &linear;
    } else {
        double focal = 0.0;
        if (fill.GetClassID() == ClassId::CFocalRadialGradientItem && gradient != nullptr &&
            gradient->GetClassID() == ClassId::CFocalGradientItem) {
            const float f = static_cast<const CFocalGradientItem*>(gradient)->m_FocalPoint;
            if (std::isfinite(f)) focal = std::clamp(static_cast<double>(f), -0.99, 0.99);
        }
        radial = QRadialGradient(QPointF(0, 0), GradientHalfSize, QPointF(focal * GradientHalfSize, 0));
        shape = &radial;
    }
    shape->setStops(stops);
    shape->setSpread(SpreadOf(gradient != nullptr ? gradient->m_SpreadMode : 0));
    QBrush brush(*shape);
    brush.setTransform(ToTransform(fill.m_pMatrix));
    return brush;
}

FillPaint PaintOfFill(const CFillStyleItem& style, const ColorTransform& color, const BitmapLookup& bitmaps) {
    FillPaint paint;
    const CSWFItem* fill = static_cast<const CSWFItem*>(style.m_pFillStyleObject);
    if (fill == nullptr) return paint;
    const int classId = fill->GetClassID();
    if (classId == ClassId::CColorItem) {
        paint.brush = QBrush(color.Apply(ToColor(static_cast<const CColorItem*>(fill))));
    } else if (IsGradientFill(classId)) {
        paint.brush = GradientBrush(*fill, color);
    } else if (IsBitmapFill(classId)) {
        const auto* bitmapFill = static_cast<const CFillBitMapItem*>(fill);
        const QImage* picture = bitmaps ? bitmaps(bitmapFill->m_BitmapID) : nullptr;
        if (picture == nullptr || picture->isNull()) return paint;
        paint.picture = *picture;
        color.Apply(paint.picture);
        paint.pictureTransform = ToTransform(bitmapFill->m_pMatrix);
        paint.smooth = classId == ClassId::CTiledBitMapItem || classId == ClassId::CClippedBitMapItem;
        paint.clippedPicture = classId == ClassId::CClippedBitMapItem || classId == ClassId::CNoSmoothClippedBitMapItem;
        if (!paint.clippedPicture) {
            paint.brush = QBrush(paint.picture);
            paint.brush.setTransform(paint.pictureTransform);
        }
    }
    return paint;
}
