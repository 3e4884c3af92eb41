// A shape's scene drawn alone into a transparent picture by the coverage
// raster, in time linear in its edges: each area is covered under its fill
// rule and painted through that coverage, each stroke outlined first and
// covered as an area. The picture is then put onto the frame as one image.
#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

#include "ShapeScene.h"

// The part `box` (device pixels) of the scene drawn under `transform`
// (twips to device pixels); a null image when the box is too big to cover.
QImage DrawScenePicture(const ShapeScene& scene, const QTransform& transform, const QRect& box);
