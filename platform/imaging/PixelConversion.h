// Conversions between the pixel formats, and the alpha channel taken out of
// or put into a 32-bit bitmap.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Bitmap.h"

namespace imaging {

// The bitmap in another format. To X8R8G8B8 the alpha is dropped; to
// A8R8G8B8 a bitmap without alpha becomes opaque; to Palette8 the colours
// are quantised to at most 256 (exact when there are no more).
Bitmap ConvertTo(const Bitmap& bitmap, PixelFormat format);

// Makes `alpha` (width × height values, rows top to bottom) the alpha
// channel of a 32-bit bitmap, which then has alpha. False, with the bitmap
// unchanged, for a palette bitmap or fewer values than pixels.
bool SetAlphaChannel(Bitmap& bitmap, std::span<const uint8_t> alpha);

// The alpha of every pixel, rows top to bottom (0xFF where there is none).
std::vector<uint8_t> ExtractAlpha(const Bitmap& bitmap);

}  // namespace imaging
