// Blend modes of placed objects: the object is drawn into a transparent layer
// of its own, which is then put onto what lies below it (the picture, or the
// layer of a blended parent) with the blend mode's composition.
#pragma once

#include <QImage>
#include <QPainter>
#include <cstdint>

// The blend modes of the format's placements.
enum class BlendMode : uint8_t {
    Normal = 1,
    Layer = 2,
    Multiply = 3,
    Screen = 4,
    Lighten = 5,
    Darken = 6,
    Difference = 7,
    Add = 8,
    Subtract = 9,
    Invert = 10,
    Alpha = 11,
    Erase = 12,
    Overlay = 13,
    HardLight = 14,
};

// Layers open at once, nested, hold at most this many pixels (128 MB), and
// the layers of one picture together at most the second number, which bounds
// the time a picture of many blended objects takes. An object past either
// draws straight onto what is below, as with no blend mode.
constexpr int64_t MaxLayerPixels = int64_t{1} << 25;
constexpr int64_t MaxLayerPixelsPerPicture = int64_t{1} << 26;

// Whether an object of `blendMode` draws through a layer. Alpha and erase
// change what is below only inside a blended parent's layer, and unknown
// modes draw as normal.
bool DrawsThroughLayer(uint8_t blendMode, bool insideLayer);

// Puts `layer` (premultiplied ARGB, the size of the painter's device) onto the
// painter's device with the blend mode's composition, within the painter's
// clip. Modes Qt cannot compose (subtract, invert) are worked out pixel by
// pixel when the device is an image, else drawn as normal.
void ComposeLayer(QPainter& painter, const QImage& layer, uint8_t blendMode);
