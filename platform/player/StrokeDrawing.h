// The pen of a line style: its width, caps, joins and miter limit, and its
// colour or the paint of its fill.
#pragma once

#include <QPen>
#include <QTransform>
#include <cstdint>

#include "ColorTransform.h"
#include "FillBrushes.h"

class CLineStyleItem;

// The pen that strokes a path in twips drawn under `transform` (twips to
// device pixels); bitmap fills of strokes smooth as in a movie of
// `movieVersion`. Strokes narrower than a pixel on the device are drawn one
// pixel wide, as hairlines. The no-scale flags are not honoured: players
// scale such strokes with the placement's matrix as any other.
QPen PenOfLineStyle(const CLineStyleItem& style, const QTransform& transform, const ColorTransform& color,
                    const BitmapLookup& bitmaps, uint8_t movieVersion);
