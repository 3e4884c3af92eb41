#include "CharacterPainter.h"

#include <QPainter>
#include <vector>

#include "CharacterLibrary.h"
#include "EditTextTag.h"
#include "FillStyles.h"
#include "LineStyles.h"
#include "PlacedObjects.h"
#include "StrokeDrawing.h"
#include "Timeline.h"
#include "VideoTags.h"

namespace {

template <class T>
const T* StyleAt(const CSWFItems* styles, uint32_t index) {
    if (styles == nullptr || index == 0 || index > static_cast<uint32_t>(styles->GetSize())) return nullptr;
    return static_cast<const T*>(styles->GetAt(static_cast<int>(index - 1)));
}

}  // namespace

CharacterPainter::CharacterPainter(QPainter& painter, CharacterLibrary& library)
    : m_Painter(painter), m_Library(library), m_Bitmaps([&library](uint16_t id) { return library.Bitmap(id); }) {}

void CharacterPainter::PaintObjects(const PlacedObjects& objects, const QTransform& transform,
                                    const ColorTransform& color) {
    std::vector<uint16_t> clips;  // the clip depths of the masks in force
    for (const auto& [depth, placement] : objects.Objects()) {
        while (!clips.empty() && depth > clips.back()) {
            m_Painter.restore();
            clips.pop_back();
        }
        const QTransform placed = placement.matrix * transform;
        if (placement.clipDepth > 0) {
            m_Painter.save();
            m_Painter.resetTransform();
            m_Painter.setClipPath(AreaOf(placement, placed, 0), Qt::IntersectClip);
            clips.push_back(placement.clipDepth);
            continue;
        }
        if (!placement.visible) continue;
        if (placement.background.isValid()) {
            m_Painter.save();
            m_Painter.resetTransform();
            m_Painter.fillRect(AreaOf(placement, placed, 0).boundingRect(), placement.background);
            m_Painter.restore();
        }
        if (DrawsThroughLayer(placement.blendMode, m_LayerPixels > 0))
            PaintBlended(placement, placed, color.After(placement.color));
        else
            PaintPlacement(placement, placed, color.After(placement.color));
    }
    for (; !clips.empty(); clips.pop_back()) m_Painter.restore();
}

void CharacterPainter::PaintBlended(const Placement& placement, const QTransform& transform,
                                    const ColorTransform& color) {
    const QPaintDevice* device = m_Painter.device();
    const int64_t pixels = int64_t{device->width()} * device->height();
    if (m_LayerPixels + pixels > MaxLayerPixels || pixels > *m_LayerPixelsLeft) {
        PaintPlacement(placement, transform, color);
        return;
    }
    *m_LayerPixelsLeft -= pixels;
    QImage layer(device->width(), device->height(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) return;
    layer.fill(Qt::transparent);
    QPainter layerPainter(&layer);
    layerPainter.setRenderHints(m_Painter.renderHints());
    CharacterPainter inner(layerPainter, m_Library);
    inner.m_LayerPixels = m_LayerPixels + pixels;
    inner.m_LayerPixelsLeft = m_LayerPixelsLeft;
    inner.PaintPlacement(placement, transform, color);
    layerPainter.end();
    ComposeLayer(m_Painter, layer, placement.blendMode);
}

void CharacterPainter::PaintPlacement(const Placement& placement, const QTransform& transform,
                                      const ColorTransform& color) {
    if (placement.sprite) {
        PaintObjects(placement.sprite->Objects(), transform, color);
        return;
    }
    const uint16_t id = placement.character;
    if (const ShapeDrawing* shape = m_Library.Shape(id)) {
        PaintShape(*shape, transform, color);
    } else if (const ShapeDrawing* morph = m_Library.Morph(id, placement.ratio)) {
        PaintShape(*morph, transform, color);
    } else if (m_Library.ClassOf(id) == ClassId::CDefineEditTextTag) {
        PaintEditText(m_Painter, *static_cast<const CDefineEditTextTag*>(m_Library.Definition(id)), m_Library,
                      transform, color);
    } else if (const std::vector<GlyphRun>& runs = m_Library.TextRuns(id); !runs.empty()) {
        PaintGlyphRuns(m_Painter, runs, transform, color);
    } else if (bool smooth = false; const QImage* frame = m_Library.VideoFrame(id, placement.ratio, &smooth)) {
        // The picture fills the stream's own size, whatever size it was coded at.
        const auto* stream = static_cast<const CDefineVideoStreamTag*>(m_Library.Definition(id));
        const QRectF area(0, 0, stream->m_Width * 20.0, stream->m_Height * 20.0);
        m_Painter.setTransform(transform);
        m_Painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        m_Painter.drawImage(area, *frame);
    }
}

void CharacterPainter::PaintShape(const ShapeDrawing& drawing, const QTransform& transform,
                                  const ColorTransform& color) {
    for (const OutlineLayer& layer : drawing.outline.layers) {
        const size_t scope = static_cast<size_t>(layer.scope);
        if (scope >= drawing.fills.size()) continue;
        for (const auto& [index, area] : layer.fills) {
            const auto* style = StyleAt<CFillStyleItem>(drawing.fills[scope], index);
            if (style == nullptr) continue;
            const FillPaint paint = PaintOfFill(*style, color, m_Bitmaps, m_Library.MovieVersion());
            PaintArea(area, paint, transform);
            if (auto seam = layer.seams.find(index); seam != layer.seams.end()) PaintSeam(seam->second, paint);
        }
        for (const auto& [index, path] : layer.lines)
            if (const auto* style = StyleAt<CLineStyleItem>(drawing.lines[scope], index))
                StrokePath(path, *style, transform, color);
    }
}

void CharacterPainter::PaintArea(const QPainterPath& area, const FillPaint& paint, const QTransform& transform) {
    m_Painter.setTransform(transform);
    if (paint.clippedPicture) {
        m_Painter.save();
        m_Painter.setClipPath(area, Qt::IntersectClip);
        m_Painter.setTransform(paint.pictureTransform * transform);
        m_Painter.setRenderHint(QPainter::SmoothPixmapTransform, paint.smooth);
        m_Painter.drawImage(QPointF(0, 0), paint.picture);
        m_Painter.restore();
        return;
    }
    if (paint.brush.style() == Qt::NoBrush) return;
    m_Painter.setRenderHint(QPainter::SmoothPixmapTransform, paint.smooth);
    m_Painter.setPen(Qt::NoPen);
    m_Painter.setBrush(paint.brush);
    m_Painter.drawPath(area);
}

void CharacterPainter::PaintSeam(const QPainterPath& seam, const FillPaint& paint) {
    if (paint.clippedPicture || paint.brush.style() == Qt::NoBrush || !paint.brush.isOpaque()) return;
    QPen pen(paint.brush, 1.0);
    pen.setCosmetic(true);
    m_Painter.setBrush(Qt::NoBrush);
    m_Painter.setPen(pen);
    m_Painter.drawPath(seam);
}

void CharacterPainter::StrokePath(const QPainterPath& path, const CLineStyleItem& style, const QTransform& transform,
                                  const ColorTransform& color) {
    m_Painter.setTransform(transform);
    m_Painter.setBrush(Qt::NoBrush);
    m_Painter.setPen(PenOfLineStyle(style, transform, color, m_Bitmaps, m_Library.MovieVersion()));
    m_Painter.drawPath(path);
}

QPainterPath CharacterPainter::AreaOf(const Placement& placement, const QTransform& transform, int nesting) {
    QPainterPath area;
    area.setFillRule(Qt::WindingFill);
    if (placement.sprite) {
        if (nesting < Timeline::MaxNesting)
            for (const auto& [depth, child] : placement.sprite->Objects().Objects())
                if (child.clipDepth == 0) area.addPath(AreaOf(child, child.matrix * transform, nesting + 1));
    } else if (const ShapeDrawing* shape = m_Library.Shape(placement.character)) {
        area.addPath(transform.map(shape->outline.FilledArea()));
    } else if (const ShapeDrawing* morph = m_Library.Morph(placement.character, placement.ratio)) {
        area.addPath(transform.map(morph->outline.FilledArea()));
    } else {
        for (const GlyphRun& run : m_Library.TextRuns(placement.character)) area.addPath(transform.map(run.glyphs));
    }
    return area;
}
