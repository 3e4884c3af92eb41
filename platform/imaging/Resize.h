// Separable two-pass resampling of a bitmap.
#pragma once

#include <optional>

#include "Bitmap.h"

namespace imaging {

enum class ResizeFilter {
    Box,       // nearest pixels, equal weights
    Bilinear,  // triangle of radius 1
    Gaussian,  // exp(-2x²), radius 0.5
    Hamming,   // sinc with a Hamming window, radius 0.5
};

// The bitmap resampled to newWidth × newHeight, rows then columns, each of
// the four channels on its own. When shrinking, the filter is widened by the
// factor so every source pixel counts. A palette bitmap comes back as
// A8R8G8B8; a 32-bit one keeps its format. Nothing when the new size is not
// a valid bitmap size.
std::optional<Bitmap> Resize(const Bitmap& bitmap, int newWidth, int newHeight, ResizeFilter filter);

}  // namespace imaging
