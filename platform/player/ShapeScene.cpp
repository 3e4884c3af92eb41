/*
 * Turns a ShapeDrawing's outline layers into a scene by looking up each fill and line index in the
 * style arrays of the layer's scope. It also measures how far strokes reach, paints a scene with
 * QPainter's own filling and stroking, and gives a scene paths of its own. Layers whose scope has
 * no fill array, and indices with no style, are left out of the scene.
 */
#include "ShapeScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CharacterLibrary.h"
#include "FillStyles.h"
#include "LineStyles.h"
#include "StrokeDrawing.h"

namespace {

template <class T>
const T* StyleAt(const CSWFItems* styles, uint32_t index) {
    // Indices are 1-based, and 0 means no style. With 2 styles, index 3 gives null and index 2
    // reads element 1.
    if (styles == nullptr || index == 0 || index > static_cast<uint32_t>(styles->GetSize())) return nullptr;
    return static_cast<const T*>(styles->GetAt(static_cast<int>(index - 1)));
}

// Edges a fill shares with a later fill are stroked a pixel wide in its own
// paint, opaque paints only: the background must not show through the two
// antialiased edges.
QPen SeamPen(const FillPaint& paint) {
    if (paint.clippedPicture || paint.brush.style() == Qt::NoBrush || !paint.brush.isOpaque()) return Qt::NoPen;
    QPen pen(paint.brush, 1.0);
    // Cosmetic keeps the seam one device pixel wide at any scale.
    pen.setCosmetic(true);
    return pen;
}

void PaintArea(QPainter& painter, const QPainterPath& area, const FillPaint& paint, const QTransform& transform) {
    // Set on every call, since the picture branch leaves the painter under a different transform.
    painter.setTransform(transform);
    if (paint.clippedPicture) {
        painter.save();
        // Intersects with any clip the painter already has; the restore below removes it.
        painter.setClipPath(area, Qt::IntersectClip);
        painter.setTransform(paint.pictureTransform * transform);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, paint.smooth);
        painter.drawImage(QPointF(0, 0), paint.picture);
        painter.restore();
        return;
    }
    if (paint.brush.style() == Qt::NoBrush) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, paint.smooth);
    // Areas are only filled; outlines come as separate stroke parts.
    painter.setPen(Qt::NoPen);
    painter.setBrush(paint.brush);
    painter.drawPath(area);
}

}  // namespace

ShapeScene SceneOf(const ShapeDrawing& drawing, const QTransform& transform, const ColorTransform& color,
                   const BitmapLookup& bitmaps, uint8_t movieVersion) {
    ShapeScene scene;
    for (const OutlineLayer& layer : drawing.outline.layers) {
        const size_t scope = static_cast<size_t>(layer.scope);
        if (scope >= drawing.fills.size()) continue;
        for (const auto& [index, area] : layer.fills) {
            const auto* style = StyleAt<CFillStyleItem>(drawing.fills[scope], index);
            if (style == nullptr) continue;
            const FillPaint paint = PaintOfFill(*style, color, bitmaps, movieVersion);
            // No pen, so the part counts as an area.
            scene.push_back({area, paint, Qt::NoPen});
            if (auto seam = layer.seams.find(index); seam != layer.seams.end()) {
                // Pushed right after its fill, so later fills painted over the shared edge still
                // cover it.
                if (QPen pen = SeamPen(paint); pen.style() != Qt::NoPen) scene.push_back({seam->second, {}, pen});
            }
        }
        for (const auto& [index, path] : layer.lines)
            if (const auto* style = StyleAt<CLineStyleItem>(drawing.lines[scope], index))
                scene.push_back({path, {}, PenOfLineStyle(*style, transform, color, bitmaps, movieVersion)});
    }
    return scene;
}

double StrokeReach(const ShapeDrawing& drawing) {
    double reach = 0;
    for (const OutlineLayer& layer : drawing.outline.layers) {
        const size_t scope = static_cast<size_t>(layer.scope);
        if (scope >= drawing.lines.size()) continue;
        for (const auto& [index, path] : layer.lines) {
            const auto* style = StyleAt<CLineStyleItem>(drawing.lines[scope], index);
            if (style == nullptr) continue;
            // Square caps reach out along the diagonal; miter joins as far as
            // their limit in widths.
            double widths = std::numbers::sqrt2 / 2;
            // Only the second line style carries a join style; others keep the square-cap reach.
            // Width 40 with a miter limit of 3 reaches 120 twips; without one, about 28.3.
            if (style->GetClassID() == ClassId::CLineStyle2Item) {
                const auto& style2 = static_cast<const CLineStyle2Item&>(*style);
                if (style2.m_JoinStyle == CLineStyle2Fields::MiterJoin && std::isfinite(style2.m_MiterLimitFactor))
                    widths = std::max<double>(widths, style2.m_MiterLimitFactor);
            }
            reach = std::max(reach, style->m_Width * widths);
        }
    }
    return reach;
}

void PaintScene(QPainter& painter, const ShapeScene& scene, const QTransform& transform) {
    for (const ScenePart& part : scene) {
        // Areas may be pictures or brushes; strokes are drawn with no brush.
        if (!part.IsStroke()) {
            PaintArea(painter, part.path, part.fill, transform);
            continue;
        }
        painter.setTransform(transform);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(part.pen);
        painter.drawPath(part.path);
    }
}

// addPath copies the elements into fresh data; the fill rule is set from the original so areas
// fill as before.
ShapeScene Detached(ShapeScene scene) {
    for (ScenePart& part : scene) {
        QPainterPath own;
        own.addPath(part.path);
        own.setFillRule(part.path.fillRule());
        part.path = own;
    }
    return scene;
}
