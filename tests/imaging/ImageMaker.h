// Small generated images for the imaging kit's tests.
#pragma once

#include <cstdint>
#include <functional>

#include "Bitmap.h"

namespace imaging {

// A 32-bit bitmap whose pixel (x, y) is colour(x, y).
inline Bitmap MakeBitmap(int width, int height, PixelFormat format, const std::function<uint32_t(int, int)>& colour) {
    Bitmap bitmap = *Bitmap::Create(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) bitmap.Row(y)[x] = colour(x, y);
    }
    return bitmap;
}

// A smooth opaque gradient that JPEG keeps close.
inline Bitmap MakeGradient(int width, int height) {
    return MakeBitmap(width, height, PixelFormat::X8R8G8B8,
                      [=](int x, int y) { return MakeArgb(0xFF, x * 255 / width, y * 255 / height, 128); });
}

}  // namespace imaging
