#include "BitmapDecoding.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <optional>
#include <vector>

#include "BitmapTags.h"
#include "JPEGCanonizer.h"
#include "JpegDecoder.h"
#include "LosslessReader.h"
#include "SWFStream.h"

namespace {

QRgb Opaque(uint32_t argb) { return qRgb(imaging::RedOf(argb), imaging::GreenOf(argb), imaging::BlueOf(argb)); }

// The bitmap's colours, taken as premultiplied when `premultiplied`, else as
// opaque; with `alpha` (one byte a pixel, row by row) the colours are taken as
// already premultiplied by it, as players take a JPEG's alpha plane.
QImage ToImage(const imaging::Bitmap& bitmap, bool premultiplied, std::span<const uint8_t> alpha = {}) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    const bool withAlpha = !alpha.empty();
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.Width(); ++x) {
            const uint32_t pixel = bitmap.PixelAt(x, y);
            if (withAlpha) {
                const uint8_t a = alpha[static_cast<size_t>(y) * static_cast<size_t>(bitmap.Width()) + x];
                row[x] = Premultiplied((pixel & 0x00ffffffu) | (uint32_t{a} << 24));
            } else {
                row[x] = premultiplied ? Premultiplied(pixel) : Opaque(pixel);
            }
        }
    }
    return image;
}

std::span<const uint8_t> BytesOf(const CSWFStream* stream) {
    if (stream == nullptr || stream->GetData() == nullptr) return {};
    return {stream->GetData(), stream->GetSize()};
}

// The size a stream declares costs nothing to write and would cost its
// pixels to draw: a picture past what players draw is not decoded.
std::optional<imaging::Bitmap> DecodeJpeg(const std::vector<uint8_t>& stream) {
    return imaging::JpegDecoder::Decode(stream, nullptr, imaging::JpegDecoder::CorruptData::Tolerate);
}

QImage DecodePngOrGif(std::span<const uint8_t> stream, const char* format) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(stream.data()), static_cast<qsizetype>(stream.size()));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid() || !FitsBitmapLimit(static_cast<uint64_t>(size.width()), static_cast<uint64_t>(size.height())))
        return {};
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The inflated alpha plane of a JPEG3 or JPEG4, one byte a pixel; empty when
// there is none or it does not inflate to the picture's size.
std::span<const uint8_t> AlphaPlane(CDefineBitsJPEG3Tag& tag, const imaging::Bitmap& picture) {
    CZDumpItem* block = tag.m_pBitMapAlphaData;
    const uint64_t count = uint64_t{static_cast<uint32_t>(picture.Width())} * static_cast<uint32_t>(picture.Height());
    if (block == nullptr || block->m_pStream == nullptr || block->m_pStream->GetSize() == 0) return {};
    block->m_OutEstimate = static_cast<uint32_t>(std::min<uint64_t>(count, UINT32_MAX));
    std::span<const uint8_t> plane = BytesOf(block->GetData());
    if (block->m_Compressed || plane.size() < count) return {};
    return plane.first(count);
}

}  // namespace

QRgb Premultiplied(uint32_t argb) {
    const int a = imaging::AlphaOf(argb);
    return qRgba(std::min<int>(imaging::RedOf(argb), a), std::min<int>(imaging::GreenOf(argb), a),
                 std::min<int>(imaging::BlueOf(argb), a), a);
}

QImage DecodeBitmap(CSWFObject& tag, std::span<const uint8_t> tables) {
    switch (tag.GetClassID()) {
        case ClassId::CDefineBitsLossLessTag: {
            const std::optional<imaging::Bitmap> bitmap = ReadLossLess(&static_cast<CBitsLossLessTag&>(tag));
            return bitmap ? ToImage(*bitmap, false) : QImage();
        }
        case ClassId::CDefineBitsLossLess2Tag: {
            const std::optional<imaging::Bitmap> bitmap = ReadLossLess2(&static_cast<CBitsLossLessTag&>(tag));
            return bitmap ? ToImage(*bitmap, true) : QImage();
        }
        case ClassId::CDefineBitsTag: {
            // The shared tables and the picture, one stream after the other, make
            // a stream the canonizer joins into one.
            auto& bits = static_cast<CDefineBitsTag&>(tag);
            if (bits.m_pJPEGData == nullptr) return {};
            std::vector<uint8_t> joined(tables.begin(), tables.end());
            const std::span<const uint8_t> picture = BytesOf(bits.m_pJPEGData->m_pStream);
            joined.insert(joined.end(), picture.begin(), picture.end());
            CJPEGDataItem data;
            CSWFStream stream;
            stream.WriteBuf(joined.data(), static_cast<uint32_t>(joined.size()));
            data.SetData(&stream);
            const std::optional<imaging::Bitmap> bitmap = DecodeJpeg(CanonizeJpeg(&data));
            return bitmap ? ToImage(*bitmap, false) : QImage();
        }
        case ClassId::CDefineBitsJPEG2Tag:
        case ClassId::CDefineBitsJPEG3Tag:
        case ClassId::CDefineBitsJPEG4Tag: {
            auto& jpeg = static_cast<CDefineBitsJPEG2Tag&>(tag);
            if (jpeg.m_pJPEGData == nullptr) return {};
            if (jpeg.m_DataType != ImageDataType::JPEG)
                return DecodePngOrGif(BytesOf(jpeg.m_pJPEGData->m_pStream),
                                      jpeg.m_DataType == ImageDataType::PNG ? "PNG" : "GIF");
            const std::optional<imaging::Bitmap> bitmap = DecodeJpeg(CanonizeJpeg(jpeg.m_pJPEGData));
            if (!bitmap) return {};
            if (tag.GetClassID() == ClassId::CDefineBitsJPEG2Tag) return ToImage(*bitmap, false);
            return ToImage(*bitmap, false, AlphaPlane(static_cast<CDefineBitsJPEG3Tag&>(tag), *bitmap));
        }
        default: return {};
    }
}
