// Bitmap characters become premultiplied pictures: lossless colours with
// and without alpha, JPEG pictures with their alpha plane or the movie's
// shared tables; what cannot be decoded gives no picture.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <functional>
#include <memory>
#include <vector>

#include "BitmapDecoding.h"
#include "BitmapTags.h"
#include "JpegEncoder.h"
#include "SWFStream.h"

namespace {

void SetBytes(CDumpItem& dump, const std::vector<uint8_t>& bytes) {
    // Writes the bytes into a fresh stream and hands that stream to SetData, so tests can fill a
    // tag's data from a plain byte list.
    CSWFStream stream;
    stream.WriteBuf(bytes.data(), static_cast<uint32_t>(bytes.size()));
    dump.SetData(&stream);
}

std::unique_ptr<CSWFObject> Lossless(bool alpha, uint8_t format, uint16_t width, uint16_t height,
                                     const std::vector<uint8_t>& block, uint8_t tableSize = 0) {
    // The alpha flag picks the LossLess2 tag. tableSize is stored as given, and the colour-mapped
    // cases below pass 1 for a table of two colours.
    std::unique_ptr<CBitsLossLessTag> tag;
    if (alpha)
        tag = std::make_unique<CDefineBitsLossLess2Tag>();
    else
        tag = std::make_unique<CDefineBitsLossLessTag>();
    CBitsLossLessItem& bitmap = *tag->m_pBitsLossLess;
    bitmap.m_BitmapFormat = format;
    bitmap.m_BitmapWidth = width;
    bitmap.m_BitmapHeight = height;
    bitmap.m_BitmapColorTableSize = tableSize;
    SetBytes(*bitmap.m_pData, block);
    return tag;
}

// A JPEG of 2 x 1 pixels, left grey and right white.
std::vector<uint8_t> TwoPixelJpeg() {
    imaging::Bitmap picture = *imaging::Bitmap::Create(2, 1, imaging::PixelFormat::X8R8G8B8);
    picture.Row(0)[0] = imaging::MakeArgb(255, 128, 128, 128);
    picture.Row(0)[1] = imaging::MakeArgb(255, 255, 255, 255);
    // Quality 100 keeps the decoded grey close to 128, which the JPEG cases allow a tolerance of 2
    // around.
    return *imaging::JpegEncoder::Encode(picture, 100);
}

std::unique_ptr<CSWFObject> Jpeg3(const std::vector<uint8_t>& alpha) {
    auto tag = std::make_unique<CDefineBitsJPEG3Tag>();
    SetBytes(*tag->m_pJPEGData, TwoPixelJpeg());
    tag->CheckDataType();
    SetBytes(*tag->m_pBitMapAlphaData, alpha);
    return tag;
}

// A DefineBitsJPEG2 holding a PNG picture of the size, every pixel red.
std::unique_ptr<CSWFObject> Png(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    auto tag = std::make_unique<CDefineBitsJPEG2Tag>();
    SetBytes(*tag->m_pJPEGData, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    tag->CheckDataType();
    return tag;
}

std::vector<QRgb> Pixels(const QImage& image) {
    std::vector<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) pixels.push_back(image.pixel(x, y));
    return pixels;
}

TEST(BitmapDecoding, PicturesComePremultiplied) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<CSWFObject>()> make;
        std::vector<QRgb> expected;  // premultiplied; empty: no picture
        int tolerance;
    } cases[] = {
        {"colour-mapped, rows padded to 4",
         [] {
             // A table size of 1 gives two colours, red then blue. Each row of three indexes is
             // padded with a 9 to four bytes, so rows {0,1,0} and {1,1,0} give red, blue, red and
             // blue, blue, red.
             return Lossless(false, BitmapFormat::ColorMapped, 3, 2, {255, 0, 0, 0, 0, 255, 0, 1, 0, 9, 1, 1, 0, 9}, 1);
         },
         {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 0, 255), qRgb(255, 0, 0)},
         0},
        {"colour-mapped with alpha, colour held to its alpha",
         [] {
             // The one table entry has blue 200 over alpha 128, so blue is held to 128. Its index
             // byte is padded with 9s to four bytes.
             return Lossless(true, BitmapFormat::ColorMapped, 1, 1, {100, 50, 200, 128, 0, 9, 9, 9});
         },
         {qRgba(100, 50, 128, 128)},
         0},
        {"32-bit without alpha ignores the first byte",
         [] {
             // The bytes 0 and 7 open each pixel and are skipped.
             return Lossless(false, BitmapFormat::RGB32, 2, 1, {0, 1, 2, 3, 7, 4, 5, 6});
         },
         {qRgb(1, 2, 3), qRgb(4, 5, 6)},
         0},
        {"15-bit colours widen their 5 bits to 8",
         [] {
             // 0x4210 holds 16 in each 5-bit field, and 16 widens to 132. 0x7C00 holds 31 in red
             // only, which widens to 255.
             return Lossless(false, BitmapFormat::RGB15, 2, 1, {0x42, 0x10, 0x7C, 0x00});
         },
         {qRgb(132, 132, 132), qRgb(255, 0, 0)},
         0},
        {"32-bit with alpha",
         [] {
             // Alpha comes first here, so the pixel has alpha 128 over colour 128, 64, 0.
             return Lossless(true, BitmapFormat::RGB32, 1, 1, {128, 128, 64, 0});
         },
         {qRgba(128, 64, 0, 128)},
         0},
        {"short block",
         [] {
             // A 2 by 2 picture at four bytes a pixel needs 16 bytes, and four bytes give no
             // picture.
             return Lossless(false, BitmapFormat::RGB32, 2, 2, {0, 1, 2, 3});
         },
         {},
         0},
        {"32-bit wider than players draw",
         [] { return Lossless(false, BitmapFormat::RGB32, 8192, 1, std::vector<uint8_t>(8192 * 4, 0xFF)); },
         {},
         0},
        {"PNG", [] { return Png(2, 1); }, {qRgb(255, 0, 0), qRgb(255, 0, 0)}, 0},
        {"PNG taller than players draw", [] { return Png(1, 8192); }, {}, 0},
        {"JPEG with an alpha plane",
         [] {
             // Alpha 255 keeps the left grey, and alpha 0 turns the right pixel into all zeros.
             return Jpeg3({255, 0});
         },
         {qRgb(128, 128, 128), qRgba(0, 0, 0, 0)},
         2},
        {"JPEG colours count as premultiplied by the alpha plane, held to it",
         [] {
             // The colours are taken as already premultiplied: grey 128 fits under alpha 128, and
             // white 255 is cut to 64.
             return Jpeg3({128, 64});
         },
         {qRgba(128, 128, 128, 128), qRgba(64, 64, 64, 64)},
         2},
        {"JPEG with a short alpha plane shows opaque",
         [] { return Jpeg3({255}); },
         {qRgb(128, 128, 128), qRgb(255, 255, 255)},
         2},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CSWFObject> tag = c.make();
        // Empty shared tables are passed; only the DefineBits test below supplies them.
        const QImage image = DecodeBitmap(*tag, {});
        if (c.expected.empty()) {
            EXPECT_TRUE(image.isNull()) << c.name;
            continue;
        }
        const std::vector<QRgb> pixels = Pixels(image);
        ASSERT_EQ(pixels.size(), c.expected.size()) << c.name;
        // Each of the four 8-bit channels is compared within the case's tolerance.
        for (size_t i = 0; i < pixels.size(); ++i)
            for (const int shift : {24, 16, 8, 0})
                EXPECT_NEAR(int(pixels[i] >> shift & 0xFF), int(c.expected[i] >> shift & 0xFF), c.tolerance)
                    << c.name << " pixel " << i;
    }
}

// A JPEG cut as DefineBits movies hold it: the quantisation and Huffman
// tables in a stream of their own, the rest in the picture's stream.
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> SplitTables(const std::vector<uint8_t>& jpeg) {
    // Both outputs begin with the JPEG start-of-image marker.
    std::vector<uint8_t> tables{0xFF, 0xD8}, picture{0xFF, 0xD8};
    size_t at = 2;
    // Walks marker segments until start-of-scan or a byte that is not a marker. The big-endian
    // length field counts itself, so adding 2 also covers the marker bytes.
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
        const size_t length = 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]);
        // Quantisation (0xDB) and Huffman (0xC4) segments go to the tables stream, and every other
        // segment before the scan stays with the picture.
        std::vector<uint8_t>& into = jpeg[at + 1] == 0xDB || jpeg[at + 1] == 0xC4 ? tables : picture;
        into.insert(into.end(), jpeg.begin() + static_cast<long>(at), jpeg.begin() + static_cast<long>(at + length));
        at += length;
    }
    // The scan and everything after it, the end marker included, go to the picture.
    picture.insert(picture.end(), jpeg.begin() + static_cast<long>(at), jpeg.end());
    // The tables stream gets an end-of-image marker of its own.
    tables.insert(tables.end(), {0xFF, 0xD9});
    return {tables, picture};
}

TEST(BitmapDecoding, DefineBitsTakesTheSharedTables) {
    const auto [tables, picture] = SplitTables(TwoPixelJpeg());
    CDefineBitsTag tag;
    SetBytes(*tag.m_pJPEGData, picture);
    // With the tables the left pixel decodes near grey 128, and without them there is no picture
    // at all.
    const QImage image = DecodeBitmap(tag, tables);
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_NEAR(qRed(image.pixel(0, 0)), 128, 2);
    EXPECT_TRUE(DecodeBitmap(tag, {}).isNull());
}

}  // namespace
