#include "ShapePicture.h"

#include <QPainter>
#include <QPainterPathStroker>

#include "CoverageRaster.h"

namespace {

// The outline of a stroke, in twips.
QPainterPath StrokeOutline(const ScenePart& part) { return QPainterPathStroker(part.pen).createStroke(part.path); }

// The paint of a part over `box`: its brush, or its picture for bitmap
// fills drawn once.
QImage PaintOver(const ScenePart& part, const QTransform& transform, const QRect& box) {
    QImage paint(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (paint.isNull()) return paint;
    const QTransform toPaint = transform * QTransform::fromTranslate(-box.x(), -box.y());
    const FillPaint& fill = part.fill;
    QPainter painter(&paint);
    if (!part.IsStroke() && fill.clippedPicture) {
        paint.fill(Qt::transparent);
        painter.setTransform(fill.pictureTransform * toPaint);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, fill.smooth);
        painter.drawImage(QPointF(0, 0), fill.picture);
        return paint;
    }
    QBrush brush = part.IsStroke() ? part.pen.brush() : fill.brush;
    if (brush.style() == Qt::SolidPattern) {
        paint.fill(brush.color());
        return paint;
    }
    paint.fill(Qt::transparent);
    brush.setTransform(brush.transform() * toPaint);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, part.IsStroke() || fill.smooth);
    painter.fillRect(paint.rect(), brush);
    return paint;
}

bool PaintsNothing(const ScenePart& part) {
    if (part.IsStroke()) return part.pen.brush().style() == Qt::NoBrush;
    return !part.fill.clippedPicture && part.fill.brush.style() == Qt::NoBrush;
}

}  // namespace

QImage DrawScenePicture(const ShapeScene& scene, const QTransform& transform, const QRect& box) {
    if (box.isEmpty() || qint64{box.width()} * box.height() > CoverageRaster::MaxPixels) return {};
    QImage picture(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return picture;
    picture.fill(Qt::transparent);
    QPainter onto(&picture);
    const QTransform toPicture = transform * QTransform::fromTranslate(-box.x(), -box.y());
    for (const ScenePart& part : scene) {
        if (PaintsNothing(part)) continue;
        if (part.IsStroke() && part.pen.isCosmetic()) {
            // Qt draws hairlines line by line, in linear time, and they
            // look as on any other shape.
            onto.setRenderHint(QPainter::Antialiasing);
            onto.setTransform(toPicture);
            onto.setBrush(Qt::NoBrush);
            onto.setPen(part.pen);
            onto.drawPath(part.path);
            onto.resetTransform();
            continue;
        }
        const QPainterPath outline = part.IsStroke() ? StrokeOutline(part) : part.path;
        const QRect covered =
            transform.mapRect(outline.controlPointRect()).toAlignedRect().adjusted(-1, -1, 1, 1) & box;
        if (covered.isEmpty()) continue;
        CoverageRaster raster(covered);
        raster.AddPath(outline, transform);
        const QImage coverage = raster.Coverage(part.IsStroke() ? Qt::WindingFill : outline.fillRule());
        QImage paint = PaintOver(part, transform, covered);
        if (coverage.isNull() || paint.isNull()) continue;
        QPainter through(&paint);
        through.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        through.drawImage(0, 0, coverage);
        through.end();
        onto.drawImage(covered.topLeft() - box.topLeft(), paint);
    }
    return picture;
}
