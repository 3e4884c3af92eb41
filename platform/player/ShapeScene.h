// What a shape draws under one transform and colour transform, in drawing
// order: scope by scope, each fill's area in its paint followed by the seam
// it shares with later fills, then the strokes of the line styles. Plain
// values, so that a scene can be drawn away from the thread that reads the
// movie once its paths are its own.
#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <vector>

#include "ColorTransform.h"
#include "FillBrushes.h"

struct ShapeDrawing;

struct ScenePart {
    QPainterPath path;  // in twips
    FillPaint fill;     // what an area paints with
    QPen pen = Qt::NoPen;
    bool IsStroke() const { return pen.style() != Qt::NoPen; }
};

using ShapeScene = std::vector<ScenePart>;

// The scene of `drawing` drawn under `transform` (twips to device pixels),
// which sets how wide hairlines are.
ShapeScene SceneOf(const ShapeDrawing& drawing, const QTransform& transform, const ColorTransform& color,
                   const BitmapLookup& bitmaps, uint8_t movieVersion);

// How far the strokes of `drawing` reach beyond their paths, in twips.
double StrokeReach(const ShapeDrawing& drawing);

// Paints the scene with Qt's own filling and stroking.
void PaintScene(QPainter& painter, const ShapeScene& scene, const QTransform& transform);

// The scene with paths that share nothing with the drawing's: Qt computes
// and keeps a path's bounds inside the data that copies share, so a path
// read on two threads at once must be copied first.
ShapeScene Detached(ShapeScene scene);
