#include "LosslessReader.h"

#include <algorithm>

#include "BitmapTags.h"
#include "SWFStream.h"

namespace {

static_assert(imaging::kMaxBitmapSide == BitmapLimit::MaxSide && imaging::kMaxBitmapPixels == BitmapLimit::MaxPixels,
              "the kit makes every bitmap whose pixel block the library inflates");

std::optional<imaging::Bitmap> ReadColourMapped(const CBitsLossLessItem& item, bool withAlpha,
                                                std::span<const uint8_t> block) {
    const uint64_t width = item.m_BitmapWidth, height = item.m_BitmapHeight;
    const uint64_t entries = uint64_t{item.m_BitmapColorTableSize} + 1;
    const uint64_t entrySize = withAlpha ? 4 : 3;
    const uint64_t rowBytes = RoundUp(width, 4);
    if (block.size() < entries * entrySize + rowBytes * height) return std::nullopt;
    imaging::Bitmap bitmap =
        *imaging::Bitmap::Create(static_cast<int>(width), static_cast<int>(height), imaging::PixelFormat::Palette8);
    for (uint64_t e = 0; e < entries; ++e) {
        const uint8_t* c = block.data() + e * entrySize;
        bitmap.Palette().push_back(imaging::MakeArgb(withAlpha ? c[3] : 0xFF, c[0], c[1], c[2]));
    }
    const uint8_t* rows = block.data() + entries * entrySize;
    for (uint64_t y = 0; y < height; ++y) {
        std::span<uint8_t> row = bitmap.IndexRow(static_cast<int>(y));
        std::copy_n(rows + y * rowBytes, width, row.begin());
    }
    return bitmap;
}

// A 5-bit channel over the whole 8-bit range, as players draw it: 31 is 255,
// not 248.
uint32_t Widen5(uint32_t c) { return c << 3 | c >> 2; }

// 15-bit pixels, big-endian: a reserved bit, then 5 bits each of red, green
// and blue, each widened to eight bits.
std::optional<imaging::Bitmap> ReadRgb15(const CBitsLossLessItem& item, std::span<const uint8_t> block) {
    const uint64_t width = item.m_BitmapWidth, height = item.m_BitmapHeight;
    const uint64_t rowBytes = RoundUp(width, 2) * 2;
    if (block.size() < rowBytes * height) return std::nullopt;
    imaging::Bitmap bitmap =
        *imaging::Bitmap::Create(static_cast<int>(width), static_cast<int>(height), imaging::PixelFormat::X8R8G8B8);
    for (uint64_t y = 0; y < height; ++y) {
        const uint8_t* source = block.data() + y * rowBytes;
        std::span<uint32_t> row = bitmap.Row(static_cast<int>(y));
        for (uint64_t x = 0; x < width; ++x) {
            const uint32_t v = uint32_t{source[2 * x]} << 8 | source[2 * x + 1];
            row[x] = imaging::MakeArgb(0xFF, Widen5(v >> 10 & 31), Widen5(v >> 5 & 31), Widen5(v & 31));
        }
    }
    return bitmap;
}

std::optional<imaging::Bitmap> ReadRgb32(const CBitsLossLessItem& item, std::span<const uint8_t> block) {
    const uint64_t width = item.m_BitmapWidth, height = item.m_BitmapHeight;
    if (block.size() < width * height * 4) return std::nullopt;
    imaging::Bitmap bitmap =
        *imaging::Bitmap::Create(static_cast<int>(width), static_cast<int>(height), imaging::PixelFormat::A8R8G8B8);
    const uint8_t* p = block.data();
    for (uint64_t y = 0; y < height; ++y) {
        for (uint32_t& pixel : bitmap.Row(static_cast<int>(y))) {
            pixel = imaging::MakeArgb(p[0], p[1], p[2], p[3]);
            p += 4;
        }
    }
    return bitmap;
}

std::optional<imaging::Bitmap> ReadBlock(CBitsLossLessTag* tag, bool takes15Bit) {
    if (tag == nullptr) return std::nullopt;
    const CBitsLossLessItem& item = *tag->m_pBitsLossLess;
    if (item.m_BitmapWidth == 0 || item.m_BitmapHeight == 0 ||
        !FitsBitmapLimit(item.m_BitmapWidth, item.m_BitmapHeight))
        return std::nullopt;
    std::span<const uint8_t> block = InflatedBlock(item);
    switch (item.m_BitmapFormat) {
        case BitmapFormat::ColorMapped: return ReadColourMapped(item, IsLossLess2(tag), block);
        case BitmapFormat::RGB15: return takes15Bit ? ReadRgb15(item, block) : std::nullopt;
        case BitmapFormat::RGB32: return ReadRgb32(item, block);
        default: return std::nullopt;
    }
}

}  // namespace

bool IsLossLess2(const CBitsLossLessTag* tag) { return tag->GetClassID() == ClassId::CDefineBitsLossLess2Tag; }

std::span<const uint8_t> InflatedBlock(const CBitsLossLessItem& item) {
    const CZDumpItem* block = item.m_pData;
    if (block->m_Compressed || block->m_pStream->GetData() == nullptr) return {};
    return {block->m_pStream->GetData(), block->m_pStream->GetSize()};
}

std::optional<imaging::Bitmap> ReadLossLess(CBitsLossLessTag* tag) { return ReadBlock(tag, true); }

std::optional<imaging::Bitmap> ReadLossLess2(CBitsLossLessTag* tag) { return ReadBlock(tag, false); }
