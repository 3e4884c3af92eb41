// Drawing a fixture movie with the player, and the pixel checks the drawing
// tests share.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include "FixtureMovie.h"

// The movie drawn at `frame` (1 the first), as 32-bit ARGB.
QImage Draw(FixtureMovie& movie, int frame = 1);

// How many pixels of `image` have `color`.
int CountOf(const QImage& image, const QColor& color);

// Whether every pixel of `area` has `color`.
bool Filled(const QImage& image, const QRect& area, const QColor& color);
