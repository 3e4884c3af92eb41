#include "BitmapDecoding.h"

#include <algorithm>
#include <cstdint>

#include "BitmapTags.h"
#include "SWFStream.h"

namespace {

// A premultiplied pixel whose colour channels never pass its alpha, as a
// damaged file could have them.
QRgb Premultiplied(int a, int r, int g, int b) { return qRgba(std::min(r, a), std::min(g, a), std::min(b, a), a); }

}  // namespace

QImage DecodeLossless(CBitsLossLessItem& bitmap) {
    const int width = bitmap.m_BitmapWidth, height = bitmap.m_BitmapHeight;
    if (width == 0 || height == 0 || bitmap.m_pData == nullptr) return {};
    const bool alpha = bitmap.HasAlpha();
    const uint8_t format = bitmap.m_BitmapFormat;
    if (format != BitmapFormat::ColorMapped && format != BitmapFormat::RGB15 && format != BitmapFormat::RGB32)
        return {};
    const uint64_t bound = CalculateBitMapSize(format, width, height, bitmap.m_BitmapColorTableSize, alpha);
    bitmap.m_pData->m_OutEstimate = static_cast<uint32_t>(std::min<uint64_t>(bound, UINT32_MAX));
    const CSWFStream* block = bitmap.m_pData->GetData();
    const size_t entries = format == BitmapFormat::ColorMapped ? bitmap.m_BitmapColorTableSize + 1u : 0u;
    const size_t entrySize = alpha ? 4 : 3;
    const size_t stride = format == BitmapFormat::ColorMapped ? (static_cast<size_t>(width) + 3) & ~size_t{3}
                          : format == BitmapFormat::RGB15     ? ((static_cast<size_t>(width) + 1) & ~size_t{1}) * 2
                                                              : static_cast<size_t>(width) * 4;
    const uint64_t needed = entries * entrySize + uint64_t{stride} * static_cast<size_t>(height);
    if (bitmap.m_pData->m_Compressed || block == nullptr || block->GetSize() < needed) return {};
    const uint8_t* data = block->GetData();

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    if (format == BitmapFormat::ColorMapped) {
        std::vector<QRgb> table(256, qRgba(0, 0, 0, 0));
        for (size_t i = 0; i < entries; ++i) {
            const uint8_t* e = data + i * entrySize;
            table[i] = alpha ? Premultiplied(e[3], e[0], e[1], e[2]) : qRgb(e[0], e[1], e[2]);
        }
        const uint8_t* pixels = data + entries * entrySize;
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) row[x] = table[pixels[y * stride + static_cast<size_t>(x)]];
        }
    } else if (format == BitmapFormat::RGB15) {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = data + y * stride + static_cast<size_t>(x) * 2;
                const int v = p[0] << 8 | p[1];
                const auto expand = [](int five) { return five << 3 | five >> 2; };
                row[x] = qRgb(expand(v >> 10 & 31), expand(v >> 5 & 31), expand(v & 31));
            }
        }
    } else {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = data + y * stride + static_cast<size_t>(x) * 4;
                row[x] = alpha ? Premultiplied(p[0], p[1], p[2], p[3]) : qRgb(p[1], p[2], p[3]);
            }
        }
    }
    return image;
}

QImage DecodeBitmap(CSWFObject& tag) {
    switch (tag.GetClassID()) {
        case ClassId::CDefineBitsLossLessTag:
        case ClassId::CDefineBitsLossLess2Tag: {
            auto& lossless = static_cast<CBitsLossLessTag&>(tag);
            return lossless.m_pBitsLossLess != nullptr ? DecodeLossless(*lossless.m_pBitsLossLess) : QImage();
        }
        case ClassId::CDefineBitsJPEG2Tag:
        case ClassId::CDefineBitsJPEG3Tag:
        case ClassId::CDefineBitsJPEG4Tag: {
            auto& jpeg = static_cast<CDefineBitsJPEG2Tag&>(tag);
            if (jpeg.m_DataType == ImageDataType::JPEG || jpeg.m_pJPEGData == nullptr) return {};
            const CSWFStream* stream = jpeg.m_pJPEGData->GetData();
            if (stream == nullptr || stream->GetSize() == 0) return {};
            QImage image;
            image.loadFromData(stream->GetData(), static_cast<int>(std::min<uint32_t>(stream->GetSize(), INT32_MAX)),
                               jpeg.m_DataType == ImageDataType::PNG ? "PNG" : "GIF");
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        default: return {};
    }
}
