#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <tuple>

// jpeglib.h uses FILE and size_t without declaring them.
#include <jpeglib.h>

#include "ImageMaker.h"
#include "JpegDecoder.h"
#include "JpegEncoder.h"

namespace imaging {
namespace {

// The largest difference of any channel between two bitmaps of one size.
int LargestDifference(const Bitmap& a, const Bitmap& b) {
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const uint32_t p = a.PixelAt(x, y), q = b.PixelAt(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
            }
        }
    }
    return worst;
}

bool HasMarker(const std::vector<uint8_t>& jpeg, uint8_t marker) {
    for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return true;
    }
    return false;
}

// The stream with the size in its frame header replaced.
std::vector<uint8_t> WithClaimedSize(std::vector<uint8_t> jpeg, int width, int height) {
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xC0) continue;
        jpeg[i + 5] = static_cast<uint8_t>(height >> 8), jpeg[i + 6] = static_cast<uint8_t>(height);
        jpeg[i + 7] = static_cast<uint8_t>(width >> 8), jpeg[i + 8] = static_cast<uint8_t>(width);
        break;
    }
    return jpeg;
}

// Pictures the kit's encoder does not write: progressive or grey, straight
// from libjpeg.
std::vector<uint8_t> WriteWithLibjpeg(const Bitmap& bitmap, bool progressive, bool grey) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(bitmap.Width());
    info.image_height = static_cast<JDIMENSION>(bitmap.Height());
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(bitmap.Width()) * 3);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const uint32_t p = bitmap.PixelAt(x, static_cast<int>(info.next_scanline));
            if (grey) {
                row[x] = GreenOf(p);
            } else {
                row[x * 3] = RedOf(p), row[x * 3 + 1] = GreenOf(p), row[x * 3 + 2] = BlueOf(p);
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> jpeg(buffer, buffer + size);
    std::free(buffer);
    return jpeg;
}

TEST(JpegTest, EncodedPicturesDecodeCloseToTheirPixels) {
    const Bitmap gradient = MakeGradient(40, 24);
    std::optional<std::vector<uint8_t>> jpeg = JpegEncoder::Encode(gradient, 90);
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(HasMarker(*jpeg, 0xC0));  // baseline
    EXPECT_FALSE(HasMarker(*jpeg, 0xC2));
    std::optional<Bitmap> decoded = JpegDecoder::Decode(*jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Format(), PixelFormat::X8R8G8B8);
    ASSERT_EQ(decoded->Width(), 40);
    ASSERT_EQ(decoded->Height(), 24);
    EXPECT_LE(LargestDifference(*decoded, gradient), 8);
}

TEST(JpegTest, ProgressiveAndGreyPicturesDecode) {
    const Bitmap gradient = MakeGradient(33, 17);
    const Bitmap grey = MakeBitmap(33, 17, PixelFormat::X8R8G8B8,
                                   [&](int x, int y) { return 0xFF010101u * GreenOf(gradient.PixelAt(x, y)); });
    struct Case {
        bool progressive, grey;
    };
    for (Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        const std::vector<uint8_t> jpeg = WriteWithLibjpeg(gradient, c.progressive, c.grey);
        ASSERT_EQ(HasMarker(jpeg, 0xC2), c.progressive);
        JpegForm form;
        std::optional<Bitmap> decoded =
            JpegDecoder::Decode(jpeg, nullptr, JpegDecoder::CorruptData::Fail, kMaxBitmapPixels, &form);
        ASSERT_TRUE(decoded) << c.progressive << c.grey;
        EXPECT_LE(LargestDifference(*decoded, c.grey ? grey : gradient), 8) << c.progressive << c.grey;
        // libjpeg's own choice: colours at half the resolution each way.
        const std::vector<JpegForm::Sampling> sampling =
            c.grey ? std::vector<JpegForm::Sampling>{{1, 1}} : std::vector<JpegForm::Sampling>{{2, 2}, {1, 1}, {1, 1}};
        EXPECT_EQ(form, (JpegForm{sampling, c.progressive})) << c.progressive << c.grey;
    }
}

TEST(JpegTest, EncodingKeepsTheFormItIsGiven) {
    using S = JpegForm::Sampling;
    const struct {
        const char* name;
        JpegForm form;
        bool encodes;
    } cases[] = {
        {"colours at full resolution", {{S{1, 1}, S{1, 1}, S{1, 1}}, false}, true},
        {"colours at half the resolution across", {{S{2, 1}, S{1, 1}, S{1, 1}}, false}, true},
        {"colours at a quarter of the resolution", {{S{2, 2}, S{1, 1}, S{1, 1}}, false}, true},
        {"grey", {{S{1, 1}}, false}, true},
        {"progressive", {{S{1, 1}, S{1, 1}, S{1, 1}}, true}, true},
        {"progressive grey", {{S{1, 1}}, true}, true},
        {"sampling libjpeg cannot write", {{S{3, 1}, S{2, 1}, S{1, 1}}, false}, false},
    };
    const Bitmap gradient = MakeGradient(33, 17);
    for (const auto& c : cases) {
        std::optional<std::vector<uint8_t>> jpeg = JpegEncoder::Encode(gradient, 90, true, {}, c.form);
        ASSERT_EQ(jpeg.has_value(), c.encodes) << c.name;
        if (!jpeg) continue;
        EXPECT_EQ(HasMarker(*jpeg, 0xC2), c.form.progressive) << c.name;
        JpegForm read;
        ASSERT_TRUE(JpegDecoder::Decode(*jpeg, nullptr, JpegDecoder::CorruptData::Fail, kMaxBitmapPixels, &read))
            << c.name;
        EXPECT_EQ(read, c.form) << c.name;
    }
    JpegForm read;
    ASSERT_TRUE(JpegDecoder::Decode(*JpegEncoder::Encode(gradient, 90), nullptr, JpegDecoder::CorruptData::Fail,
                                    kMaxBitmapPixels, &read));
    EXPECT_EQ(read, (JpegForm{{S{2, 2}, S{1, 1}, S{1, 1}}, false})) << "the default form";
}

TEST(JpegTest, QualityAndOptimisedTablesMakeItSmaller) {
    const Bitmap gradient = MakeGradient(64, 64);
    const size_t high = JpegEncoder::Encode(gradient, 95)->size();
    const size_t low = JpegEncoder::Encode(gradient, 30)->size();
    const size_t standardTables = JpegEncoder::Encode(gradient, 30, false)->size();
    EXPECT_LT(low, high);
    EXPECT_LT(low, standardTables);
}

TEST(JpegTest, ExifTravelsInAnApp1Segment) {
    const std::vector<uint8_t> exif{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
    std::optional<std::vector<uint8_t>> with = JpegEncoder::Encode(MakeGradient(8, 8), 80, true, exif);
    ASSERT_TRUE(with);
    std::vector<uint8_t> read{1, 2, 3};
    ASSERT_TRUE(JpegDecoder::Decode(*with, &read));
    EXPECT_EQ(read, exif);

    ASSERT_TRUE(JpegDecoder::Decode(*JpegEncoder::Encode(MakeGradient(8, 8), 80), &read));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(JpegEncoder::Encode(MakeGradient(8, 8), 80, true, std::vector<uint8_t>(70000, 'E')));
}

TEST(JpegTest, DamagedOrOversizedDataFailsWithoutEndingTheProcess) {
    const std::vector<uint8_t> jpeg = *JpegEncoder::Encode(MakeGradient(64, 64), 90);
    const std::vector<uint8_t> truncated(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
    std::vector<uint8_t> scrambled = jpeg;
    for (size_t i = scrambled.size() / 2; i < scrambled.size() / 2 + 40; ++i) scrambled[i] = 0xFF;

    EXPECT_FALSE(JpegDecoder::Decode({}));
    EXPECT_FALSE(JpegDecoder::Decode(std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xD9}));
    EXPECT_FALSE(JpegDecoder::Decode(std::vector<uint8_t>(100, 0x42)));
    EXPECT_FALSE(JpegDecoder::Decode(truncated));
    EXPECT_FALSE(JpegDecoder::Decode(scrambled));
    EXPECT_FALSE(JpegDecoder::Decode(jpeg, nullptr, JpegDecoder::CorruptData::Fail, 64 * 64 - 1));

    // A header that claims far more pixels than the stream can code is
    // refused before they are allocated, even where damage is tolerated;
    // a flat picture, as dense as pictures get, still decodes.
    EXPECT_FALSE(JpegDecoder::Decode(WithClaimedSize(jpeg, 60000, 60000), nullptr, JpegDecoder::CorruptData::Tolerate));
    const Bitmap flat = MakeBitmap(1024, 1024, PixelFormat::X8R8G8B8, [](int, int) { return 0xFF808080u; });
    EXPECT_TRUE(JpegDecoder::Decode(*JpegEncoder::Encode(flat, 10)));

    // A player shows what it can of a damaged picture.
    std::optional<Bitmap> partial = JpegDecoder::Decode(truncated, nullptr, JpegDecoder::CorruptData::Tolerate);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->Width(), 64);

    // Nor is a picture wider or taller than players draw (8191 pixels).
    for (const auto& [width, height, decodes] : {std::tuple{8191, 64, true}, {8192, 64, false}, {64, 8192, false}})
        EXPECT_EQ(JpegDecoder::Decode(WithClaimedSize(jpeg, width, height), nullptr, JpegDecoder::CorruptData::Tolerate)
                      .has_value(),
                  decodes)
            << width << " x " << height;
}

}  // namespace
}  // namespace imaging
