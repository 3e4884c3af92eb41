// A bitmap of the imaging kit: 32-bit pixels with or without alpha, or
// 8-bit indices into a palette of up to 256 colours.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace imaging {

enum class PixelFormat {
    X8R8G8B8,  // alpha ignored, always read as 0xFF
    A8R8G8B8,  // straight (not premultiplied) alpha
    Palette8,  // one index per pixel into the palette's ARGB colours
};

// Colours are held as 0xAARRGGBB.
constexpr uint32_t MakeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}
constexpr uint8_t AlphaOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 24); }
constexpr uint8_t RedOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 16); }
constexpr uint8_t GreenOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 8); }
constexpr uint8_t BlueOf(uint32_t argb) { return static_cast<uint8_t>(argb); }

// The largest bitmap: players draw none wider or taller than 8191 pixels or
// of more than 16,777,215 pixels in all, and sizes come from untrusted files.
constexpr int kMaxBitmapSide = 8191;
constexpr uint64_t kMaxBitmapPixels = 16777215;

class Bitmap {
public:
    // A bitmap of the given size with every pixel 0 (index 0 for a palette
    // bitmap, whose palette starts empty); nothing when a side is not
    // positive or passes kMaxBitmapSide, or the pixel count passes
    // kMaxBitmapPixels.
    static std::optional<Bitmap> Create(int width, int height, PixelFormat format);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    PixelFormat Format() const { return m_Format; }
    bool HasAlpha() const { return m_Format == PixelFormat::A8R8G8B8; }

    // Rows of a 32-bit bitmap (empty for a palette bitmap).
    std::span<uint32_t> Row(int y);
    std::span<const uint32_t> Row(int y) const;
    // Rows of indices of a palette bitmap (empty for a 32-bit bitmap).
    std::span<uint8_t> IndexRow(int y);
    std::span<const uint8_t> IndexRow(int y) const;

    std::vector<uint32_t>& Palette() { return m_Palette; }
    const std::vector<uint32_t>& Palette() const { return m_Palette; }

    // The colour at (x, y) as ARGB in any format: alpha 0xFF without an
    // alpha channel, 0 for an index outside the palette.
    uint32_t PixelAt(int x, int y) const;

    // Switches between the two 32-bit formats without touching the pixels;
    // X8R8G8B8 then reads every alpha as 0xFF. Ignored for palette bitmaps.
    void SetHasAlpha(bool hasAlpha);

private:
    Bitmap(int width, int height, PixelFormat format) : m_Width(width), m_Height(height), m_Format(format) {}

    int m_Width = 0;
    int m_Height = 0;
    PixelFormat m_Format = PixelFormat::X8R8G8B8;
    std::vector<uint32_t> m_Pixels;  // 32-bit formats
    std::vector<uint8_t> m_Indices;  // Palette8
    std::vector<uint32_t> m_Palette;
};

}  // namespace imaging
