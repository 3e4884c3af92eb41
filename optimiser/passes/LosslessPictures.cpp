/*
 * Reads lossless bitmap tags and optionally rescales the pictures. A colour-mapped picture is
 * scaled in 32-bit colour and requantised to 256 colours. Store then either replaces the tag with
 * a JPEG2 or JPEG3 tag, when a forced conversion succeeds, or rebuilds the inflated pixel block in
 * the tag's own format. A scaled picture is always written back. An unscaled one is written only
 * when its rebuilt block, which has zeroed padding and the current palette, compresses smaller
 * than the old block.
 */
#include "LosslessPictures.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "BitmapTags.h"
#include "Document.h"
#include "PictureTools.h"
#include "PixelConversion.h"
#include "Quantize.h"

namespace {

// The inflated pixel block of the bitmap in a format.
std::vector<uint8_t> MakeBlock(const imaging::Bitmap& bitmap, uint8_t format, bool withAlpha) {
    // The layout follows the tag's format field. The palette always comes first, then rows of one
    // of three pixel layouts.
    const auto width = static_cast<size_t>(bitmap.Width());
    std::vector<uint8_t> block;
    switch (format) {
        case BitmapFormat::ColorMapped: {
            // Each palette entry is RGB, or RGBA when the tag is a LossLess2.
            for (uint32_t colour : bitmap.Palette()) {
                block.insert(block.end(), {imaging::RedOf(colour), imaging::GreenOf(colour), imaging::BlueOf(colour)});
                if (withAlpha) block.push_back(imaging::AlphaOf(colour));
            }
            // Index rows are padded with zeros to a multiple of 4 bytes; a width of 5 gives 8-byte
            // rows.
            const size_t rowBytes = RoundUp(width, 4);
            for (int y = 0; y < bitmap.Height(); ++y) {
                std::span<const uint8_t> row = bitmap.IndexRow(y);
                block.insert(block.end(), row.begin(), row.end());
                block.resize(block.size() + rowBytes - width, 0);
            }
            break;
        }
        case BitmapFormat::RGB15: {
            // RGB15 rows are padded to an even pixel count, with zero pixels.
            const size_t rowPixels = RoundUp(width, 2);
            for (int y = 0; y < bitmap.Height(); ++y) {
                for (size_t x = 0; x < rowPixels; ++x) {
                    const uint32_t c = x < width ? bitmap.PixelAt(static_cast<int>(x), y) : 0;
                    // Keeps the top five bits of each 8-bit channel, read from bits 16–23, 8–15
                    // and 0–7. For example, 0xFFFFFF becomes 0x7FFF, written high byte first as 7F
                    // FF.
                    const uint32_t v = (c >> 19 & 31) << 10 | (c >> 11 & 31) << 5 | (c >> 3 & 31);
                    block.insert(block.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
                }
            }
            break;
        }
        default:
            // Four bytes per pixel in alpha, red, green, blue order; rows need no padding.
            for (int y = 0; y < bitmap.Height(); ++y) {
                for (int x = 0; x < bitmap.Width(); ++x) {
                    const uint32_t c = bitmap.PixelAt(x, y);
                    block.insert(block.end(),
                                 {imaging::AlphaOf(c), imaging::RedOf(c), imaging::GreenOf(c), imaging::BlueOf(c)});
                }
            }
            break;
    }
    return block;
}

void WriteBlock(CBitsLossLessTag* tag, const imaging::Bitmap& bitmap) {
    CBitsLossLessItem& item = *tag->m_pBitsLossLess;
    // The format comes from the tag; alpha in the palette follows IsLossLess2.
    SetDumpBytes(item.m_pData, MakeBlock(bitmap, item.m_BitmapFormat, IsLossLess2(tag)));
    item.m_BitmapWidth = static_cast<uint16_t>(bitmap.Width());
    item.m_BitmapHeight = static_cast<uint16_t>(bitmap.Height());
    // The stored size is the colour count minus one, so 256 colours store 255.
    if (item.m_BitmapFormat == BitmapFormat::ColorMapped)
        item.m_BitmapColorTableSize = static_cast<uint8_t>(bitmap.Palette().size() - 1);
}

// Empty input, or a failed copy into the stream, gives 0. A failed compression gives UINT64_MAX,
// so a block that cannot be compressed never counts as smaller.
uint64_t DeflatedSize(std::span<const uint8_t> bytes) {
    CSWFStream stream;
    if (bytes.empty() || !stream.WriteBuf(bytes.data(), static_cast<uint32_t>(bytes.size()))) return 0;
    stream.SetPosition(0);
    if (!Compress(&stream, static_cast<int64_t>(bytes.size()))) return UINT64_MAX;
    return stream.GetSize();
}

// An unscaled picture: its new block replaces the old one only when it
// compresses smaller (zeroed padding, a palette of the colours used).
void WriteIfSmaller(CBitsLossLessTag* tag, const imaging::Bitmap& bitmap) {
    const CBitsLossLessItem& item = *tag->m_pBitsLossLess;
    const std::vector<uint8_t> block = MakeBlock(bitmap, item.m_BitmapFormat, IsLossLess2(tag));
    std::span<const uint8_t> old = InflatedBlock(item);
    // A rebuilt block equal to the old one needs no write.
    if (std::equal(block.begin(), block.end(), old.begin(), old.end())) return;
    // An empty or unwritable old block measures 0, so no new block can beat it.
    if (DeflatedSize(block) < DeflatedSize(old)) WriteBlock(tag, bitmap);
}

bool ScaleBitmap(imaging::Bitmap& bitmap, double& mx, double& my, int filter) {
    int width = 0, height = 0;
    // If no target size comes out, the bitmap stays as read and false is returned.
    if (!ScaledPictureSize(bitmap, mx, my, width, height)) return false;
    // Palette pictures are scaled through 32-bit colour and then quantised back to at most 256
    // colours.
    if (bitmap.Format() != imaging::PixelFormat::Palette8) return ScalePLBmp(bitmap, width, height, filter);
    imaging::Bitmap colours = imaging::ConvertTo(bitmap, imaging::PixelFormat::X8R8G8B8);
    if (!ScalePLBmp(colours, width, height, filter)) return false;
    bitmap = imaging::Quantize(colours, 256);
    return true;
}

// Writes the picture back, or replaces it by a JPEG picture when forced
// (falling back to writing it when that fails).
void Store(CSWF* doc, CBitsLossLessTag* tag, const imaging::Bitmap& bitmap, int quality, bool scaled, bool forceJPEG,
           bool toJPEG3) {
    // A forced JPEG is tried first; if it fails, the picture is written back in place instead.
    if (forceJPEG) {
        const bool converted = toJPEG3 ? ConvertLossLess2ToJPEG3(doc, tag, bitmap, quality)
                                       : ConvertLossLessToJPEG2(doc, tag, bitmap, quality);
        if (converted) return;
    }
    if (scaled) {
        WriteBlock(tag, bitmap);
    } else {
        WriteIfSmaller(tag, bitmap);
    }
}

}  // namespace

void WriteLossLess(CBitsLossLessTag* tag, const imaging::Bitmap& bitmap) { WriteBlock(tag, bitmap); }

void WriteLossLess2(CBitsLossLessTag* tag, const imaging::Bitmap& bitmap) { WriteBlock(tag, bitmap); }

bool ScaleLossLess(CSWF* doc, CBitsLossLessTag* tag, double& mx, double& my, int quality, int filter, bool scale,
                   bool forceJPEG) {
    // An unreadable tag returns false and nothing is stored.
    std::optional<imaging::Bitmap> bitmap = ReadLossLess(tag);
    if (!bitmap) return false;
    const bool scaled = scale && ScaleBitmap(*bitmap, mx, my, filter);
    Store(doc, tag, *bitmap, quality, scaled, forceJPEG, false);
    return scaled;
}

bool ScaleLossLess2(CSWF* doc, CBitsLossLessTag* tag, double& mx, double& my, int quality, int filter, bool scale,
                    bool forceJPEG) {
    std::optional<imaging::Bitmap> bitmap = ReadLossLess2(tag);
    if (!bitmap) return false;
    const bool colourMapped = bitmap->Format() == imaging::PixelFormat::Palette8;
    // A colour-mapped LossLess2 is never scaled, but it still goes through Store, where it may be
    // converted or rewritten if smaller.
    const bool scaled = scale && !colourMapped && ScaleBitmap(*bitmap, mx, my, filter);
    Store(doc, tag, *bitmap, quality, scaled, forceJPEG, true);
    return scaled;
}

bool ConvertLossLessToJPEG2(CSWF* doc, CBitsLossLessTag* tag, const imaging::Bitmap& bitmap, int quality) {
    std::optional<std::vector<uint8_t>> jpeg = EncodePicture(bitmap, quality);
    if (!jpeg) return false;
    // The new tag takes the old one's owner, style and character id. The unique_ptr frees it if
    // the replacement fails.
    auto jpeg2 = std::make_unique<CDefineBitsJPEG2Tag>(tag->m_pOwner, tag->m_Style);
    jpeg2->m_Code = 21;
    jpeg2->m_CharacterID = tag->m_CharacterID;
    SetDumpBytes(jpeg2->m_pJPEGData, *jpeg);
    if (!ReplacePicuresTags(doc, tag, jpeg2.get(), jpeg2->m_CharacterID)) return false;
    // Ownership passes to the document only after ReplacePicuresTags succeeds.
    jpeg2.release();
    return true;
}

bool ConvertLossLess2ToJPEG3(CSWF* doc, CBitsLossLessTag* tag, const imaging::Bitmap& bitmap, int quality) {
    std::optional<std::vector<uint8_t>> jpeg = EncodePicture(bitmap, quality);
    if (!jpeg) return false;
    auto jpeg3 = std::make_unique<CDefineBitsJPEG3Tag>(tag->m_pOwner, tag->m_Style);
    jpeg3->m_Code = 35;
    jpeg3->m_CharacterID = tag->m_CharacterID;
    SetDumpBytes(jpeg3->m_pJPEGData, *jpeg);
    // Unlike JPEG2, the alpha channel goes into a separate plane next to the JPEG data.
    SetDumpBytes(jpeg3->m_pBitMapAlphaData, imaging::ExtractAlpha(bitmap));
    if (!ReplacePicuresTags(doc, tag, jpeg3.get(), jpeg3->m_CharacterID)) return false;
    jpeg3.release();
    return true;
}
