// What a fill style paints with: a brush in the shape's twips for colours
// and gradients, or a picture with its matrix for bitmap fills.
#pragma once

#include <QBrush>
#include <QGradient>
#include <QImage>
#include <QTransform>
#include <cstdint>
#include <functional>

#include "ColorTransform.h"

class CFillStyleItem;
class CGradientItem;
class CSWFItem;

// The decoded picture of a bitmap character, null when there is none.
using BitmapLookup = std::function<const QImage*(uint16_t id)>;

struct FillPaint {
    QBrush brush;
    // Bitmap fills that are not tiled paint their picture once, clipped to
    // the area; the brush is then unused.
    bool clippedPicture = false;
    QImage picture;
    QTransform pictureTransform;  // picture pixels to twips
    bool smooth = true;
};

// The paint of a fill style's fill object (solid colour, gradient or bitmap)
// under a colour transform, in a movie of format `movieVersion`. A bitmap
// that cannot be found paints nothing.
FillPaint PaintOfFill(const CFillStyleItem& style, const ColorTransform& color, const BitmapLookup& bitmaps,
                      uint8_t movieVersion);

// The stops of a gradient's records under a colour transform, at rising
// positions for Qt: each record's colour where players show it, hard edges as
// as two stops a hair apart, linear RGB interpolation and blends of straight
// colours as short straight steps.
QGradientStops GradientStops(const CGradientItem* gradient, const ColorTransform& color);

// The gradient fill's brush: the gradient square (-16384 to 16384 twips)
// mapped by the fill's matrix. `focal` is -1 to 1 for focal gradients.
QBrush GradientBrush(const CSWFItem& fill, const ColorTransform& color);
