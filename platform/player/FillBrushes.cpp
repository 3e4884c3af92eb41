#include "FillBrushes.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

#include "FillStyles.h"
#include "SwfGeometry.h"

namespace {

constexpr double GradientHalfSize = 16384.0;
constexpr uint8_t SmoothingVersion = 8;
// The format's gradients hold at most 15 records; players read no more.
constexpr size_t MaxGradientRecords = 15;
// Stops per span that follow a curved blend (linear RGB, or colours with a
// changing alpha) closely enough.
constexpr int CurveSteps = 8;
// Far below the 1/1024 steps of Qt's colour tables, far above rounding.
constexpr double HardEdgeWidth = 1e-6;

struct GradientRecord {
    double ratio;
    QColor color;
};

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double ToSrgb(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; }

QColor Mix(const QColor& a, const QColor& b, double t, bool linearRgb) {
    const auto channel = [&](double x, double y) {
        if (!linearRgb) return x + (y - x) * t;
        return ToSrgb(ToLinear(x) + (ToLinear(y) - ToLinear(x)) * t);
    };
    QColor out;
    out.setRgbF(static_cast<float>(channel(a.redF(), b.redF())), static_cast<float>(channel(a.greenF(), b.greenF())),
                static_cast<float>(channel(a.blueF(), b.blueF())),
                static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
    return out;
}

// The colour at `t` (0 to 1) as players read the records in file order: the
// first record whose ratio reaches `t` ends the segment that starts at the
// record before it. Records out of order or with equal ratios thus give the
// same hard edges and skipped colours as in those players.
QColor ColorAt(const std::vector<GradientRecord>& records, double t, bool linearRgb) {
    if (t <= records.front().ratio) return records.front().color;
    for (size_t i = 1; i < records.size(); ++i) {
        if (t > records[i].ratio) continue;
        const GradientRecord& from = records[i - 1];
        const double span = records[i].ratio - from.ratio;
        return Mix(from.color, records[i].color, span > 0 ? (t - from.ratio) / span : 1.0, linearRgb);
    }
    return records.back().color;
}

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

QGradientStops GradientStops(const CGradientItem* gradient, const ColorTransform& color) {
    std::vector<GradientRecord> records;
    for (int i = 0; gradient != nullptr && i < gradient->GetSize() && records.size() < MaxGradientRecords; ++i)
        if (const auto* stop = static_cast<const CGradRecordItem*>(gradient->GetAt(i)))
            records.push_back({stop->m_Ratio / 255.0, ToColor(stop->m_pColor)});
    // Players paint a gradient without records opaque black.
    if (records.empty()) return {{0.0, color.Apply(Qt::black)}, {1.0, color.Apply(Qt::black)}};
    const bool linearRgb = gradient->m_InterpolationMode == 1;
    // Where the colour is a function of its own: each ratio, and the ends.
    std::vector<double> marks{0.0, 1.0};
    for (const GradientRecord& record : records) marks.push_back(record.ratio);
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    QGradientStops stops;
    const auto add = [&](double position, const QColor& value) { stops.push_back({position, color.Apply(value)}); };
    add(0.0, ColorAt(records, 0.0, linearRgb));
    for (size_t m = 1; m < marks.size(); ++m) {
        // One segment of records serves the whole span between two marks.
        const double from = marks[m - 1], to = marks[m];
        // Qt blends premultiplied colours, players blend them straight: where
        // the alpha changes, short straight steps follow the players' curve.
        const bool alphaChanges =
            ColorAt(records, from + HardEdgeWidth, false).alpha() != ColorAt(records, to, false).alpha();
        const int steps = linearRgb || alphaChanges ? CurveSteps : 1;
        for (int k = 0; k <= steps; ++k) {
            // The span's left end belongs to the span before; the value just
            // right of it is a second stop a hair further on (Qt keeps one
            // stop per position), which makes a hard edge.
            const double position = k == 0 ? from + HardEdgeWidth : from + (to - from) * k / steps;
            add(position, ColorAt(records, position, linearRgb));
        }
    }
    return stops;
}

QBrush GradientBrush(const CSWFItem& item, const ColorTransform& color) {
    const auto& fill = static_cast<const CFillGradientItem&>(item);
    const CGradientItem* gradient = fill.m_pGradient;
    const QGradientStops stops = GradientStops(gradient, color);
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

FillPaint PaintOfFill(const CFillStyleItem& style, const ColorTransform& color, const BitmapLookup& bitmaps,
                      uint8_t movieVersion) {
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
        // Players smooth bitmap fills only in movies of version 8 on, whose
        // fill types first tell smoothed from not.
        paint.smooth = movieVersion >= SmoothingVersion &&
                       (classId == ClassId::CTiledBitMapItem || classId == ClassId::CClippedBitMapItem);
        paint.clippedPicture = classId == ClassId::CClippedBitMapItem || classId == ClassId::CNoSmoothClippedBitMapItem;
        if (!paint.clippedPicture) {
            paint.brush = QBrush(paint.picture);
            paint.brush.setTransform(paint.pictureTransform);
        }
    }
    return paint;
}
