#include "CharacterPainter.h"

#include <QPainter>
#include <vector>

#include "CharacterLibrary.h"
#include "EditTextTag.h"
#include "PlacedObjects.h"
#include "ShapeScene.h"
#include "Timeline.h"
#include "VideoTags.h"

CharacterPainter::CharacterPainter(QPainter& painter, CharacterLibrary& library, QDeadlineTimer deadline)
    : m_Painter(painter),
      m_Library(library),
      m_Bitmaps([&library](uint16_t id) { return library.Bitmap(id); }),
      m_Deadline(deadline) {}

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
    CharacterPainter inner(layerPainter, m_Library, m_Deadline);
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
        PaintShape(*shape, id, 0, transform, color);
    } else if (const ShapeDrawing* morph = m_Library.Morph(id, placement.ratio)) {
        PaintShape(*morph, id, placement.ratio, transform, color);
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

void CharacterPainter::PaintShape(const ShapeDrawing& drawing, uint16_t id, uint16_t ratio, const QTransform& transform,
                                  const ColorTransform& color) {
    const auto scene = [&] { return SceneOf(drawing, transform, color, m_Bitmaps, m_Library.MovieVersion()); };
    if (drawing.outline.edges < BigShapeEdges) {
        PaintScene(m_Painter, scene(), transform);
        return;
    }
    m_Library.m_Pictures.Paint(m_Painter, {id, ratio, color}, transform, drawing.outline.bounds, StrokeReach(drawing),
                               scene, m_Deadline);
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
