// Lossless pixel blocks decoded with their row padding, colour tables and
// premultiplied alpha; short blocks give no picture.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "BitmapDecoding.h"
#include "BitmapTags.h"
#include "SWFStream.h"

namespace {

struct LosslessCase {
    const char* name;
    uint8_t format;
    bool alpha;
    uint16_t width;
    uint16_t height;
    uint8_t tableSize;
    std::vector<uint8_t> block;
    std::vector<QRgb> expected;  // premultiplied, row by row; empty: no picture
};

TEST(BitmapDecoding, LosslessFormatsDecodeRowByRow) {
    const LosslessCase cases[] = {
        // Two entries of RGB, rows of 3 indices padded to 4 bytes.
        {"colour-mapped",
         BitmapFormat::ColorMapped,
         false,
         3,
         2,
         1,
         {255, 0, 0, 0, 0, 255, 0, 1, 0, 9, 1, 1, 0, 9},
         {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 0, 255), qRgb(255, 0, 0)}},
        {"colour-mapped with alpha",
         BitmapFormat::ColorMapped,
         true,
         1,
         1,
         0,
         {100, 50, 200, 128, 0, 9, 9, 9},
         {qRgba(100, 50, 128, 128)}},  // a colour above its alpha is held to it
        // 15-bit pixels, rows of an odd width padded to an even one.
        {"15-bit",
         BitmapFormat::RGB15,
         false,
         1,
         2,
         0,
         {0x7C, 0x00, 0, 0, 0x03, 0xE0, 0, 0},
         {qRgb(255, 0, 0), qRgb(0, 255, 0)}},
        {"32-bit", BitmapFormat::RGB32, false, 2, 1, 0, {0, 1, 2, 3, 0, 4, 5, 6}, {qRgb(1, 2, 3), qRgb(4, 5, 6)}},
        {"32-bit with alpha", BitmapFormat::RGB32, true, 1, 1, 0, {128, 128, 64, 0}, {qRgba(128, 64, 0, 128)}},
        {"short block", BitmapFormat::RGB32, false, 2, 2, 0, {0, 1, 2, 3}, {}},
        {"unknown format", 7, false, 1, 1, 0, {0, 0, 0, 0}, {}},
    };
    for (const LosslessCase& c : cases) {
        CBitsLossLessItem bitmap(nullptr, c.alpha ? LossLessStyle::WithAlpha : LossLessStyle::Opaque);
        bitmap.m_BitmapFormat = c.format;
        bitmap.m_BitmapWidth = c.width;
        bitmap.m_BitmapHeight = c.height;
        bitmap.m_BitmapColorTableSize = c.tableSize;
        CSWFStream block;
        block.WriteBuf(c.block.data(), static_cast<uint32_t>(c.block.size()));
        bitmap.m_pData->SetData(&block);
        const QImage image = DecodeLossless(bitmap);
        if (c.expected.empty()) {
            EXPECT_TRUE(image.isNull()) << c.name;
            continue;
        }
        ASSERT_EQ(image.size(), QSize(c.width, c.height)) << c.name;
        std::vector<QRgb> pixels;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) pixels.push_back(image.pixel(x, y));
        EXPECT_EQ(pixels, c.expected) << c.name;
    }
}

}  // namespace
