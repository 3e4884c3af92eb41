/*
 * Converts bitmaps between pixel formats by reading each pixel through PixelAt, leaving the
 * palette case to Quantize, and moves an 8-bit alpha plane into and out of the top byte of 32-bit
 * pixels.
 */
#include "PixelConversion.h"

#include "Quantize.h"

namespace imaging {

Bitmap ConvertTo(const Bitmap& bitmap, PixelFormat format) {
    if (format == PixelFormat::Palette8) return Quantize(bitmap, 256);
    Bitmap result = *Bitmap::Create(bitmap.Width(), bitmap.Height(), format);
    // X8R8G8B8 clears the alpha byte; any other 32-bit target keeps PixelAt's value as it is.
    const uint32_t alphaMask = format == PixelFormat::X8R8G8B8 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::span<uint32_t> row = result.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x) row[x] = bitmap.PixelAt(x, y) & alphaMask;
    }
    return result;
}

bool SetAlphaChannel(Bitmap& bitmap, std::span<const uint8_t> alpha) {
    if (bitmap.Format() == PixelFormat::Palette8) return false;
    const size_t width = static_cast<size_t>(bitmap.Width());
    // Dividing rather than multiplying cannot overflow: a 3 × 2 bitmap needs alpha.size() / 3 ≥ 2,
    // so at least 6 values.
    if (alpha.size() / width < static_cast<size_t>(bitmap.Height())) return false;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::span<uint32_t> row = bitmap.Row(y);
        const uint8_t* source = alpha.data() + static_cast<size_t>(y) * width;
        for (size_t x = 0; x < width; ++x) row[x] = (row[x] & 0x00FFFFFFu) | uint32_t{source[x]} << 24;
    }
    bitmap.SetHasAlpha(true);
    return true;
}

std::vector<uint8_t> ExtractAlpha(const Bitmap& bitmap) {
    std::vector<uint8_t> alpha;
    alpha.reserve(static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height()));
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) alpha.push_back(AlphaOf(bitmap.PixelAt(x, y)));
    }
    return alpha;
}

}  // namespace imaging
