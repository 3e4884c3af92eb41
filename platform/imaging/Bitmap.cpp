#include "Bitmap.h"

namespace imaging {

std::optional<Bitmap> Bitmap::Create(int width, int height, PixelFormat format) {
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return std::nullopt;
    const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (count > kMaxBitmapPixels) return std::nullopt;
    Bitmap bitmap(width, height, format);
    if (format == PixelFormat::Palette8) {
        bitmap.m_Indices.assign(count, 0);
    } else {
        bitmap.m_Pixels.assign(count, 0);
    }
    return bitmap;
}

std::span<uint32_t> Bitmap::Row(int y) {
    if (m_Pixels.empty()) return {};
    return {m_Pixels.data() + static_cast<size_t>(y) * m_Width, static_cast<size_t>(m_Width)};
}

std::span<const uint32_t> Bitmap::Row(int y) const {
    if (m_Pixels.empty()) return {};
    return {m_Pixels.data() + static_cast<size_t>(y) * m_Width, static_cast<size_t>(m_Width)};
}

std::span<uint8_t> Bitmap::IndexRow(int y) {
    if (m_Indices.empty()) return {};
    return {m_Indices.data() + static_cast<size_t>(y) * m_Width, static_cast<size_t>(m_Width)};
}

std::span<const uint8_t> Bitmap::IndexRow(int y) const {
    if (m_Indices.empty()) return {};
    return {m_Indices.data() + static_cast<size_t>(y) * m_Width, static_cast<size_t>(m_Width)};
}

uint32_t Bitmap::PixelAt(int x, int y) const {
    switch (m_Format) {
        case PixelFormat::X8R8G8B8: return Row(y)[x] | 0xFF000000u;
        case PixelFormat::A8R8G8B8: return Row(y)[x];
        case PixelFormat::Palette8: {
            const uint8_t index = IndexRow(y)[x];
            return index < m_Palette.size() ? m_Palette[index] : 0;
        }
    }
    return 0;
}

void Bitmap::SetHasAlpha(bool hasAlpha) {
    if (m_Format == PixelFormat::Palette8) return;
    m_Format = hasAlpha ? PixelFormat::A8R8G8B8 : PixelFormat::X8R8G8B8;
}

}  // namespace imaging
