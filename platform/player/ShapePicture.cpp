/*
 * Draws a scene into a transparent premultiplied picture of one device box, part by part in scene
 * order. Each part that paints anything gets a coverage mask from one shared CoverageRaster, reset
 * to the part's covered box. A stroke is first outlined into an area; a cosmetic pen skips the
 * raster and is drawn by QPainter. Solid colours are blended straight through the mask; any other
 * paint is rendered over the covered box, cut down by the mask and then laid onto the picture.
 */
#include "ShapePicture.h"

#include <QPainter>
#include <QPainterPathStroker>

#include "CoverageRaster.h"

namespace {

// The outline of a stroke, in twips.
QPainterPath StrokeOutline(const ScenePart& part) { return QPainterPathStroker(part.pen).createStroke(part.path); }

// The paint of a part over `box`: its gradient or tiled brush, or its
// picture for bitmap fills drawn once.
QImage PaintOver(const ScenePart& part, const QTransform& transform, const QRect& box) {
    // A null image, when the allocation fails, makes the caller skip the part.
    QImage paint(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (paint.isNull()) return paint;
    // Maps twips into the box's own pixels: first to device pixels, then shifted so the box's top
    // left becomes (0, 0).
    const QTransform toPaint = transform * QTransform::fromTranslate(-box.x(), -box.y());
    const FillPaint& fill = part.fill;
    QPainter painter(&paint);
    // A bitmap fill drawn once is drawn under its own picture transform; the rest stays
    // transparent, and the coverage mask later trims it to the area.
    if (!part.IsStroke() && fill.clippedPicture) {
        paint.fill(Qt::transparent);
        painter.setTransform(fill.pictureTransform * toPaint);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, fill.smooth);
        painter.drawImage(QPointF(0, 0), fill.picture);
        return paint;
    }
    QBrush brush = part.IsStroke() ? part.pen.brush() : fill.brush;
    paint.fill(Qt::transparent);
    // Composes the brush's own transform with toPaint, so gradients and tiles land where they
    // would if painted on the device.
    brush.setTransform(brush.transform() * toPaint);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, part.IsStroke() || fill.smooth);
    painter.fillRect(paint.rect(), brush);
    return paint;
}

// Each channel of a premultiplied pixel times `share` / 255, rounded.
QRgb Scaled(QRgb pixel, uint share) {
    // Red and blue sit 16 bits apart, so both products fit in one word without overlapping. The
    // rounding adds the high byte and 0x80 before the shift to divide by 255. For example, channel
    // 255 with share 128 gives 32640, plus 127 plus 128, shifted by 8, which is 128.
    uint redBlue = (pixel & 0xff00ff) * share;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    // Alpha and green are shifted down to the same places. The result is masked without shifting
    // back, because the division's shift by 8 puts them back in their bytes.
    uint alphaGreen = ((pixel >> 8) & 0xff00ff) * share;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

// Lays a colour over the picture through a coverage mask placed at `at`,
// as source-over composition does, in one pass.
void CoverWithColor(QImage& picture, QPoint at, const QImage& coverage, const QColor& color) {
    const QRgb paint = qPremultiply(color.rgba());
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar* shares = coverage.constScanLine(y);
        // `at` and the coverage size come from a rectangle clipped to the picture's box, so every
        // row and column lies inside the picture.
        auto* pixels = reinterpret_cast<QRgb*>(picture.scanLine(at.y() + y)) + at.x();
        for (int x = 0; x < coverage.width(); ++x) {
            // An empty share leaves the pixel as it is; a full share uses the paint without the
            // multiply.
            if (shares[x] == 0) continue;
            const QRgb source = shares[x] == 255 ? paint : Scaled(paint, shares[x]);
            // Premultiplied source-over: the destination keeps 255 minus the source alpha, in
            // 255ths. Premultiplied channels never exceed their alpha, so each channel's sum stays
            // within a byte.
            pixels[x] = source + Scaled(pixels[x], 255 - qAlpha(source));
        }
    }
}

// A part with no brush, and for fills no picture, would cover pixels with nothing; skipping it
// saves the raster pass.
bool PaintsNothing(const ScenePart& part) {
    if (part.IsStroke()) return part.pen.brush().style() == Qt::NoBrush;
    return !part.fill.clippedPicture && part.fill.brush.style() == Qt::NoBrush;
}

}  // namespace

QImage DrawScenePicture(const ShapeScene& scene, const QTransform& transform, const QRect& box) {
    // The product is taken in 64 bits, so a box such as 50000 by 50000 cannot wrap an int and slip
    // under the limit.
    if (box.isEmpty() || qint64{box.width()} * box.height() > CoverageRaster::MaxPixels) return {};
    QImage picture(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return picture;
    picture.fill(Qt::transparent);
    const QTransform toPicture = transform * QTransform::fromTranslate(-box.x(), -box.y());
    CoverageRaster raster;  // one for all parts: its memory is taken once
    for (const ScenePart& part : scene) {
        if (PaintsNothing(part)) continue;
        if (part.IsStroke() && part.pen.isCosmetic()) {
            // Qt draws hairlines line by line, in linear time, and they
            // look as on any other shape.
            QPainter onto(&picture);
            onto.setRenderHint(QPainter::Antialiasing);
            onto.setTransform(toPicture);
            onto.setPen(part.pen);
            onto.drawPath(part.path);
            continue;
        }
        // QPainterPathStroker's outline overlaps itself where segments meet, so it is covered
        // under the winding rule below.
        const QPainterPath outline = part.IsStroke() ? StrokeOutline(part) : part.path;
        // The box of the control points in device pixels, grown a pixel on each side for
        // antialiasing and clipped to the picture's box.
        const QRect covered =
            transform.mapRect(outline.controlPointRect()).toAlignedRect().adjusted(-1, -1, 1, 1) & box;
        if (covered.isEmpty()) continue;
        raster.Reset(covered);
        raster.AddPath(outline, transform);
        const QImage coverage = raster.Coverage(part.IsStroke() ? Qt::WindingFill : outline.fillRule());
        if (coverage.isNull()) continue;
        const QPoint at = covered.topLeft() - box.topLeft();
        const QBrush& brush = part.IsStroke() ? part.pen.brush() : part.fill.brush;
        // A solid colour needs no paint image: it is blended straight through the mask.
        if (!part.fill.clippedPicture && brush.style() == Qt::SolidPattern) {
            CoverWithColor(picture, at, coverage, brush.color());
            continue;
        }
        QImage paint = PaintOver(part, transform, covered);
        if (paint.isNull()) continue;
        QPainter through(&paint);
        // Keeps the paint only as far as the coverage covers each pixel.
        through.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        through.drawImage(0, 0, coverage);
        // The painter must finish before the paint image is drawn elsewhere.
        through.end();
        QPainter(&picture).drawImage(at, paint);
    }
    return picture;
}
