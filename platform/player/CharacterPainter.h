// Paints a display list with QPainter: each placed character under its
// matrix and colour transform, sprites through their own display lists, and
// clip layers as masks over the depths they cover, blended objects through
// layers of their own.
#pragma once

#include <QDeadlineTimer>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "ColorTransform.h"
#include "FillBrushes.h"
#include "LayerCompositing.h"

class CharacterLibrary;
class PlacedObjects;
struct Placement;
struct ShapeDrawing;

class CharacterPainter {
public:
    // Shapes of this many edges and more are drawn as pictures by the
    // coverage raster and kept, in time linear in their edges: Qt's filling
    // slows with the square of the edges that cross a row.
    static constexpr size_t BigShapeEdges = 1000;

    // Big shapes whose picture is not ready by `deadline` are drawn in the
    // background; their last picture stands in for them meanwhile.
    CharacterPainter(QPainter& painter, CharacterLibrary& library,
                     QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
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
    // A shape, or a morph at `ratio`, of character `id`.
    void PaintShape(const ShapeDrawing& drawing, uint16_t id, uint16_t ratio, const QTransform& transform,
                    const ColorTransform& color);
    // What a placed character covers, in device pixels, as a clip mask.
    QPainterPath AreaOf(const Placement& placement, const QTransform& transform, int nesting);

    QPainter& m_Painter;
    CharacterLibrary& m_Library;
    BitmapLookup m_Bitmaps;
    QDeadlineTimer m_Deadline;
    // Pixels of the layers this painter draws into, nested; 0 on the picture.
    int64_t m_LayerPixels = 0;
    // Pixels the picture's layers may still take, shared with the painters
    // of its layers.
    int64_t m_PictureLayerPixels = MaxLayerPixelsPerPicture;
    int64_t* m_LayerPixelsLeft = &m_PictureLayerPixels;
};
