// Paints a display list with QPainter: each placed character under its
// matrix and colour transform, sprites through their own display lists, and
// clip layers as masks over the depths they cover, blended objects through
// layers of their own.
#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "ColorTransform.h"
#include "FillBrushes.h"
#include "LayerCompositing.h"

class CharacterLibrary;
class CLineStyleItem;
class PlacedObjects;
struct Placement;
struct ShapeDrawing;

class CharacterPainter {
public:
    CharacterPainter(QPainter& painter, CharacterLibrary& library);
    // The layer budget points into the painter that owns it.
    CharacterPainter(const CharacterPainter&) = delete;
    CharacterPainter& operator=(const CharacterPainter&) = delete;

    // `transform` maps the list's twips to device pixels.
    void PaintObjects(const PlacedObjects& objects, const QTransform& transform, const ColorTransform& color);

private:
    void PaintPlacement(const Placement& placement, const QTransform& transform, const ColorTransform& color);
    // Draws the placement into a layer of its own, then the layer onto what
    // is below with the composition of its blend mode.
    void PaintBlended(const Placement& placement, const QTransform& transform, const ColorTransform& color);
    void PaintShape(const ShapeDrawing& drawing, const QTransform& transform, const ColorTransform& color);
    void PaintArea(const QPainterPath& area, const FillPaint& paint, const QTransform& transform);
    // Strokes the edges a fill shares with a later fill in its own paint,
    // under the transform of the area just painted; opaque paints only.
    void PaintSeam(const QPainterPath& seam, const FillPaint& paint);
    void StrokePath(const QPainterPath& path, const CLineStyleItem& style, const QTransform& transform,
                    const ColorTransform& color);
    // What a placed character covers, in device pixels, as a clip mask.
    QPainterPath AreaOf(const Placement& placement, const QTransform& transform, int nesting);

    QPainter& m_Painter;
    CharacterLibrary& m_Library;
    BitmapLookup m_Bitmaps;
    // Pixels of the layers this painter draws into, nested; 0 on the picture.
    int64_t m_LayerPixels = 0;
    // Pixels the picture's layers may still take, shared with the painters
    // of its layers.
    int64_t m_PictureLayerPixels = MaxLayerPixelsPerPicture;
    int64_t* m_LayerPixelsLeft = &m_PictureLayerPixels;
};
