// Lossless pictures: the pixel blocks of the three formats read and written,
// unscaled blocks kept unless smaller, scaling with fills compensated, and
// forced conversion to JPEG pictures of the same id.
#include <gtest/gtest.h>

#include "BasicTags.h"
#include "LosslessPictures.h"
#include "PictureFixtures.h"

namespace {

using B = std::vector<uint8_t>;

// Returns the picture's pixel block, without the tag's other fields.
B BlockOf(const CBitsLossLessTag& tag) { return BytesOf(*tag.m_pBitsLossLess->m_pData); }

// 4 × 2 pixels of the 32-bit format, alpha first.
B Rgb32Block() {
    B block;
    // Pixel i is alpha 255 - i, then 30 i, 7 and i. Pixel 1 is 254, 30, 7, 1, which PixelAt packs
    // as 0xFE1E0701 with alpha in the top byte.
    for (int i = 0; i < 8; ++i) block.insert(block.end(), {uint8_t(255 - i), uint8_t(i * 30), 7, uint8_t(i)});
    return block;
}

TEST(LossLessPictures, BlocksReadAndWriteBackInTheirFormat) {
    struct Case {
        const char* name;
        bool withAlpha;
        uint8_t format;
        uint16_t w, h;
        uint8_t tableSize;
        B block;
        uint32_t pixel10;  // the colour of pixel (1, 0)
    };
    // Colour-mapped: two 3-byte entries, then rows of three indexes padded to four. Pixel (1, 0)
    // is index 1, colour 40, 50, 60, read as 0xFF28323C. With alpha each entry gains a fourth
    // byte, so index 0 gives alpha 128 and 0x800A141E. In the 15-bit case, bytes 0x03, 0xE0 form
    // 0x03E0, whose five green bits are all set, read as 0xFF00FF00.
    const Case cases[] = {
        {"colour-mapped, 3-byte table, rows padded to 4",
         false,
         3,
         3,
         2,
         1,
         {10, 20, 30, 40, 50, 60, 0, 1, 0, 0, 1, 1, 0, 0},
         0xFF28323Cu},
        {"colour-mapped with alpha, 4-byte table",
         true,
         3,
         2,
         1,
         1,
         {10, 20, 30, 128, 40, 50, 60, 0, 1, 0, 0, 0},
         0x800A141Eu},
        {"15-bit, odd width padded to even",
         false,
         4,
         3,
         1,
         0,
         {0x7C, 0x00, 0x03, 0xE0, 0x00, 0x1F, 0, 0},
         0xFF00FF00u},
        {"32-bit", false, 5, 4, 2, 0, Rgb32Block(), 0xFE1E0701u},
        {"32-bit with alpha", true, 5, 4, 2, 0, Rgb32Block(), 0xFE1E0701u},
    };
    for (const Case& c : cases) {
        TestMovie movie;
        CBitsLossLessTag& tag = AddLossLess(movie, c.withAlpha, c.format, c.w, c.h, c.block, c.tableSize);
        std::optional<imaging::Bitmap> bitmap = c.withAlpha ? ReadLossLess2(&tag) : ReadLossLess(&tag);
        ASSERT_TRUE(bitmap) << c.name;
        EXPECT_EQ(bitmap->PixelAt(1, 0), c.pixel10) << c.name;
        // Emptying the block makes WriteLossLess produce every byte, so equality checks both the
        // format and the padding it writes.
        SetDumpBytes(tag.m_pBitsLossLess->m_pData, {});
        WriteLossLess(&tag, *bitmap);
        EXPECT_EQ(BlockOf(tag), c.block) << c.name;
    }
}

TEST(LossLessPictures, BlocksThatDoNotHoldTheirPictureAreLeftAlone) {
    struct Case {
        const char* name;
        bool withAlpha;
        uint8_t format;
        uint16_t w, h;
        B block;
    };
    // Each case has a block the reader rejects. The full pass then runs with scaling and forced
    // JPEG conversion, and the tag must still be tag 0 with its bytes unchanged.
    const B whole = Rgb32Block();
    const Case cases[] = {
        {"no width", false, 5, 0, 2, whole},
        {"a block one byte short", false, 5, 4, 2, B(whole.begin(), whole.end() - 1)},
        {"an unknown format", false, 6, 4, 2, whole},
    };
    for (const Case& c : cases) {
        TestMovie movie;
        CBitsLossLessTag& tag = AddLossLess(movie, c.withAlpha, c.format, c.w, c.h, c.block);
        EXPECT_FALSE(c.withAlpha ? ReadLossLess2(&tag) : ReadLossLess(&tag)) << c.name;
        // As in the scaling test, the bitmap fill of picture 1 starts at scale 20.
        AddBitmapFill(movie, 10, 1, {20, 20, 0, 0});
        movie.Index();
        // Ratio 38 halves pictures in the scaling test, and a true last argument forces JPEG
        // conversion in the forced test. Neither may touch these tags.
        OptimizePictures(&movie.doc, 38, 80, PictureFilter::Gaussian, false, false, true);
        ASSERT_EQ(movie.doc.m_pTags->GetAt(0), &tag) << c.name;
        EXPECT_EQ(BlockOf(tag), c.block) << c.name;
    }
}

TEST(LossLessPictures, UnscaledBlocksChangeOnlyWhenTheyCompressSmaller) {
    // Four colours in a 64 × 64 picture of width 61: three padding bytes a
    // row. Zero padding compresses better than noise, not worse than zeros.
    B table = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    B zeroPadded = table, noisyPadded = table;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Within the 61 used columns the index follows an 8-by-8 checker of four colours.
            // Columns 61 to 63 are padding: zero in one block, varied in the other.
            const uint8_t index = x < 61 ? uint8_t((x / 8 + y / 8) % 4) : 0;
            zeroPadded.push_back(index);
            noisyPadded.push_back(x < 61 ? index : uint8_t(y * 37 + x * 11));
        }
    }
    for (const B* block : {&zeroPadded, &noisyPadded}) {
        TestMovie movie;
        CBitsLossLessTag& tag = AddLossLess(movie, false, 3, 61, 64, *block, 3);
        movie.Index();
        // Ratio 0 scales nothing, so only re-encoding can change the block.
        OptimizePictures(&movie.doc, 0, 80, PictureFilter::Gaussian, true, false, false);
        // Both runs end with the zero-padded block: the noisy one is rewritten with zero padding,
        // and the zero-padded one is kept.
        EXPECT_EQ(BlockOf(tag), zeroPadded);
        // A table size of 3 stands for the four 3-byte entries given above.
        EXPECT_EQ(tag.m_pBitsLossLess->m_BitmapColorTableSize, 3) << "the table keeps its four colours";
    }
}

TEST(LossLessPictures, ScalingFollowsTheFormat) {
    struct Case {
        const char* name;
        bool withAlpha;
        uint8_t format;
        uint16_t w, h;
        uint16_t scaledW, scaledH;  // equal to w, h: not scaled
        size_t scaledBlock;
    };
    // Ratio 38: factors 0.5, as ChangeRange adjusts them.
    const Case cases[] = {
        {"15-bit, rows of an even pixel count", false, 4, 5, 4, 3, 2, 2 * 4 * 2},
        {"32-bit with alpha", true, 5, 10, 6, 5, 3, 5 * 3 * 4},
        {"colour-mapped: a new palette of the colours left", false, 3, 10, 6, 5, 3, 0},
        {"colour-mapped with alpha is never scaled", true, 3, 10, 6, 10, 6, 0},
    };
    // For example, 15-bit 5 × 4 halves to 3 × 2, and each 3-pixel row is padded to 4 pixels of 2
    // bytes, giving 16 bytes.
    for (const Case& c : cases) {
        // Input size by format: 15-bit rows are padded to an even pixel count at 2 bytes a pixel.
        // 32-bit takes 4 bytes a pixel. Colour-mapped adds a two-entry table (6 bytes, or 8 with
        // alpha) to rows padded to 4 bytes, so 10 × 6 takes 6 + 12 × 6 = 78 bytes.
        const size_t bytes = c.format == 4   ? size_t(c.w + 1) / 2 * 2 * 2 * c.h
                             : c.format == 5 ? size_t(c.w) * c.h * 4
                                             : (c.withAlpha ? 8 : 6) + size_t(c.w + 3) / 4 * 4 * c.h;
        B block(bytes, 0);
        // Colour-mapped indexes alternate 0 and 1 so both table entries are used; the other
        // formats get varied bytes.
        for (size_t i = 0; i < bytes; ++i) block[i] = uint8_t(c.format == 3 && i >= 6 ? i % 2 : i * 7);
        TestMovie movie;
        CBitsLossLessTag& tag = AddLossLess(movie, c.withAlpha, c.format, c.w, c.h, block, 1);
        CMatrixItem& fill = AddBitmapFill(movie, 10, 1, {20, 20, 0, 0});
        movie.Index();
        OptimizePictures(&movie.doc, 38, 80, PictureFilter::Gaussian, false, false, false);

        const CBitsLossLessItem& item = *tag.m_pBitsLossLess;
        EXPECT_EQ(item.m_BitmapWidth, c.scaledW) << c.name;
        EXPECT_EQ(item.m_BitmapHeight, c.scaledH) << c.name;
        // The fill's scale grows by the shrink, for example 20 × 10 / 5 = 40 for the 32-bit width,
        // so the picture keeps its drawn size.
        EXPECT_FLOAT_EQ(fill.m_ScaleX, 20.0f * c.w / c.scaledW) << c.name;
        EXPECT_FLOAT_EQ(fill.m_ScaleY, 20.0f * c.h / c.scaledH) << c.name;
        if (c.scaledBlock != 0) {
            EXPECT_EQ(BlockOf(tag).size(), c.scaledBlock) << c.name;
        }
        if (c.format == 3 && c.scaledW != c.w) {
            // After scaling, the table holds at most two entries and the block must still read
            // back.
            EXPECT_LE(item.m_BitmapColorTableSize, 1) << c.name;
            EXPECT_TRUE(ReadLossLess(&tag)) << c.name;
        }
    }
}

TEST(LossLessPictures, ForcedJpegTakesTheIdAndThePlace) {
    struct Case {
        const char* name;
        bool withAlpha;
        uint8_t format;
        double ratio;
        int classId;
        uint16_t code;
        std::pair<int, int> size;
    };
    const Case cases[] = {
        {"32-bit with alpha becomes JPEG3", true, 5, 0, ClassId::CDefineBitsJPEG3Tag, 35, {4, 2}},
        {"colour-mapped becomes JPEG2", false, 3, 0, ClassId::CDefineBitsJPEG2Tag, 21, {4, 2}},
        {"15-bit with alpha becomes JPEG2", true, 4, 0, ClassId::CDefineBitsJPEG2Tag, 21, {4, 2}},
        {"scaled first", true, 5, 38, ClassId::CDefineBitsJPEG3Tag, 35, {2, 1}},
    };
    for (const Case& c : cases) {
        TestMovie movie;
        // A ShowFrame first makes the picture tag 1, the index checked after conversion.
        movie.Add<CShowFrameTag>(1);
        const B block = c.format == 3 ? B{1, 2, 3, 4, 5, 6, 0, 1, 0, 1, 1, 0, 1, 0} : Rgb32Block();
        AddLossLess(movie, c.withAlpha, c.format, 4, 2, block, 1);
        movie.Index();
        OptimizePictures(&movie.doc, c.ratio, 80, PictureFilter::Gaussian, false, false, true);

        CSWFObject* now = movie.doc.m_pTags->GetAt(1);
        ASSERT_EQ(now->GetClassID(), c.classId) << c.name;
        // Both the object table under id 1 and the first bitmap entry must point at the new JPEG
        // tag in place of the lossless one.
        EXPECT_EQ(movie.doc.m_pTable->m_pObjects->GetItem(1), now) << c.name;
        EXPECT_EQ(movie.doc.m_pTable->m_pBitmaps->GetItem(0), now) << c.name;
        // The JPEG2 view serves for the fields both classes share, and the JPEG3 cast below goes
        // through the same reference.
        auto& jpeg = *static_cast<CDefineBitsJPEG2Tag*>(now);
        EXPECT_EQ(jpeg.m_Code, c.code) << c.name;
        EXPECT_EQ(jpeg.m_CharacterID, 1) << c.name;
        // In "scaled first", ratio 38 halves 4 × 2 to 2 × 1 before the conversion.
        EXPECT_EQ(PictureSize(jpeg), c.size) << c.name;
        if (c.classId == ClassId::CDefineBitsJPEG3Tag) {
            const B alpha = BytesOf(*static_cast<CDefineBitsJPEG3Tag&>(jpeg).m_pBitMapAlphaData);
            // The alpha data has one byte per pixel.
            ASSERT_EQ(alpha.size(), size_t(c.size.first * c.size.second)) << c.name;
            if (c.ratio == 0) {
                // Unscaled, pixel 1 keeps the alpha of 254 that Rgb32Block gave it.
                EXPECT_EQ(alpha[1], 254) << c.name;
            }
        }
    }
}

}  // namespace
