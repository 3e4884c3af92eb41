// The picture pass: DefineBits joined with the tables, JPEG pictures
// re-encoded when that makes them smaller, pictures scaled with every fill
// that shows them compensated, and the pictures it must leave alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AssetTags.h"
#include "ControlTags.h"
#include "PictureFixtures.h"
#include "Scaling.h"
#include "WorkerPool.h"

namespace {

// Every call to the pass in this file uses this one filter, so outcomes that differ between tests
// come from the ratio, the quality, the heuristic flag or the movie itself.
constexpr int Gaussian = PictureFilter::Gaussian;

// The movie is indexed before each run of the pass. The two trailing falses are KeepMetadata and
// ForceJPEG, in the order the corpus test names them, so lossless pictures are never forced to
// JPEG here.
void RunPictures(TestMovie& movie, double ratio, int quality, bool heuristic = false) {
    movie.Index();
    OptimizePictures(&movie.doc, ratio, quality, Gaussian, heuristic, false, false);
}

TEST(ConvertDefineBitsToDefineBitsJpeg2, JoinsTheTablesAndEachImage) {
    using B = std::vector<uint8_t>;
    struct Case {
        const char* name;
        B tables, image;
        B joined;  // empty: the DefineBits and the tables stay
    };
    // In the first case the tables' closing FF D9 and the image's opening FF D8 are dropped, so FF
    // D8 AA FF D9 and FF D8 BB FF D9 join as FF D8 AA BB FF D9. The last two cases are too short
    // to hold the marker that would be cut, so nothing is joined.
    const Case cases[] = {
        {"markers between the two are dropped",
         {0xFF, 0xD8, 0xAA, 0xFF, 0xD9},
         {0xFF, 0xD8, 0xBB, 0xFF, 0xD9},
         {0xFF, 0xD8, 0xAA, 0xBB, 0xFF, 0xD9}},
        {"empty tables leave the image as it is", {}, {0xFF, 0xD8, 0xBB, 0xFF, 0xD9}, {0xFF, 0xD8, 0xBB, 0xFF, 0xD9}},
        {"an image shorter than its marker", {0xFF, 0xD8, 0xAA, 0xFF, 0xD9}, {0xFF}, {}},
        {"tables shorter than their marker", {0xD9}, {0xFF, 0xD8, 0xBB}, {}},
    };
    for (const Case& c : cases) {
        TestMovie movie;
        // The tags go in a fixed order: tables (code 8) at index 0, the DefineBits (code 6) at
        // index 1 and a ShowFrame at index 2. The checks below rely on these positions.
        SetDumpBytes(movie.Add<CJPEGTablesTag>(8).m_pJPEGData, c.tables);
        auto& bits = movie.Add<CDefineBitsTag>(6);
        bits.m_CharacterID = 4;
        SetDumpBytes(bits.m_pJPEGData, c.image);
        movie.Add<CShowFrameTag>(1);

        // The call reports true even when it leaves the DefineBits in place, because the cases
        // with an empty `joined` expect true as well.
        EXPECT_TRUE(ConvertDefineBitsToDefineBitsJpeg2(&movie.doc)) << c.name;
        CTagsItem& tags = *movie.doc.m_pTags;
        // When nothing is joined, all three tags remain and the same DefineBits object still sits
        // at index 1.
        if (c.joined.empty()) {
            ASSERT_EQ(tags.GetSize(), 3) << c.name;
            EXPECT_EQ(tags.GetAt(1), &bits) << c.name;
            continue;
        }
        // When the bytes are joined, the tables tag is gone. A new JPEG2 tag (code 21) with the
        // DefineBits' character id replaces it at index 0.
        ASSERT_EQ(tags.GetSize(), 2) << c.name;
        ASSERT_EQ(tags.GetAt(0)->GetClassID(), ClassId::CDefineBitsJPEG2Tag) << c.name;
        auto& jpeg2 = *static_cast<CDefineBitsJPEG2Tag*>(tags.GetAt(0));
        EXPECT_EQ(jpeg2.m_Code, 21);
        EXPECT_EQ(jpeg2.m_CharacterID, 4);
        EXPECT_EQ(BytesOf(*jpeg2.m_pJPEGData), c.joined) << c.name;
    }

    // A DefineBits with no JPEGTables tag in the movie makes the call return false and stays a
    // DefineBits.
    TestMovie without;
    without.Add<CDefineBitsTag>(6);
    EXPECT_FALSE(ConvertDefineBitsToDefineBitsJpeg2(&without.doc));
    EXPECT_EQ(without.doc.m_pTags->GetAt(0)->GetClassID(), ClassId::CDefineBitsTag);
}

// Quality 98 re-encoded at 80 shrinks. Quality 20 re-encoded at 80 would not shrink, so its bytes
// are kept.
TEST(OptimizePictures, KeepsAReencodedJpegOnlyWhenSmaller) {
    TestMovie movie;
    auto& fine = AddJpeg(movie, 1, 64, 48, 98);
    auto& coarse = AddJpeg(movie, 2, 64, 48, 20);
    // This JPEG2 tag holds the PNG signature bytes instead of a JPEG stream, and the pass must
    // leave its bytes as they are.
    auto& png = movie.Add<CDefineBitsJPEG2Tag>(21);
    png.m_CharacterID = 3;
    SetDumpBytes(png.m_pJPEGData, std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0});
    png.CheckDataType();
    // Cutting the stream in half leaves a picture that does not decode. Its bytes must survive
    // unchanged, and the pass must still reach picture 5 after it.
    auto& damaged = AddJpeg(movie, 4, 64, 48, 98);
    std::vector<uint8_t> cut = BytesOf(*damaged.m_pJPEGData);
    cut.resize(cut.size() / 2);
    SetDumpBytes(damaged.m_pJPEGData, cut);
    auto& last = AddJpeg(movie, 5, 64, 48, 98);
    CMatrixItem& fill = AddBitmapFill(movie, 10, 1, {20, 20, 0, 0});
    const std::vector<uint8_t> fineBefore = BytesOf(*fine.m_pJPEGData), coarseBefore = BytesOf(*coarse.m_pJPEGData),
                               pngBefore = BytesOf(*png.m_pJPEGData), lastBefore = BytesOf(*last.m_pJPEGData);

    // Ratio 0 scales nothing, so only re-encoding at quality 80 can change a picture, and the fill
    // on picture 1 keeps its terms.
    RunPictures(movie, 0, 80);
    EXPECT_LT(BytesOf(*fine.m_pJPEGData).size(), fineBefore.size());
    EXPECT_EQ(PictureSize(fine), std::pair(64, 48));
    EXPECT_EQ(BytesOf(*coarse.m_pJPEGData), coarseBefore);
    EXPECT_EQ(BytesOf(*png.m_pJPEGData), pngBefore);
    EXPECT_EQ(BytesOf(*damaged.m_pJPEGData), cut);
    EXPECT_LT(BytesOf(*last.m_pJPEGData).size(), lastBefore.size()) << "the pass goes on after a damaged picture";
    EXPECT_EQ(fill.m_ScaleX, 20.0f);
    EXPECT_EQ(fill.m_RotateSkew0, 0.0f);
}

TEST(OptimizePictures, ReencodedPicturesKeepTheirSampling) {
    using S = imaging::JpegForm::Sampling;
    const struct {
        const char* name;
        imaging::JpegForm form;
        double ratio;
    } cases[] = {
        {"colours at full resolution", {{S{1, 1}, S{1, 1}, S{1, 1}}, false}, 0},
        {"colours at full resolution, scaled", {{S{1, 1}, S{1, 1}, S{1, 1}}, false}, 38},
        {"colours at half the resolution across", {{S{2, 1}, S{1, 1}, S{1, 1}}, false}, 0},
        {"grey", {{S{1, 1}}, false}, 0},
        {"progressive colours at full resolution", {{S{1, 1}, S{1, 1}, S{1, 1}}, true}, 0},
    };
    for (const auto& c : cases) {
        // Each sampling form is checked as a JPEG2 and as a JPEG3. The JPEG3 carries a stored
        // alpha of one fully opaque byte per pixel, 100 × 60 in all.
        for (const bool jpeg3 : {false, true}) {
            TestMovie movie;
            CDefineBitsJPEG2Tag& picture = jpeg3 ? AddJpeg<CDefineBitsJPEG3Tag>(movie, 1, 100, 60, 98, c.form)
                                                 : AddJpeg(movie, 1, 100, 60, 98, c.form);
            if (jpeg3) SetStoredAlpha(static_cast<CDefineBitsJPEG3Tag&>(picture), std::vector<uint8_t>(100 * 60, 255));
            AddBitmapFill(movie, 10, 1, {20, 20, 0, 0});
            const size_t before = BytesOf(*picture.m_pJPEGData).size();

            // The scaled case runs at ratio 38, which halves the picture as in the next test. The
            // chroma sampling must still match the source.
            RunPictures(movie, c.ratio, 80);
            EXPECT_LT(BytesOf(*picture.m_pJPEGData).size(), before) << c.name << (jpeg3 ? ", JPEG3" : "");
            // A progressive picture may come out baseline when that is smaller.
            EXPECT_EQ(FormOf(picture).sampling, c.form.sampling) << c.name << (jpeg3 ? ", JPEG3" : "");
        }
    }
}

TEST(OptimizePictures, ScaledPicturesKeepTheirPlaceOnTheStage) {
    // Ratio 38 without heuristic: factors 20/40 = 0.5, so a 100 × 60
    // picture becomes 50 × 30 and every fill maps new pixel (u, v) where it
    // mapped old pixel (2u, 2v).
    const FillTerms fills[] = {
        {20, 20, 0, 0},
        {14.142f, 14.142f, 14.142f, -14.142f},  // turned by 45 degrees
        {-20, 30, 0, 0},                        // mirrored and stretched
        {0, 0, 20, -20},                        // turned by 90 degrees
    };
    TestMovie movie;
    auto& picture = AddJpeg(movie, 1, 100, 60, 95);
    std::vector<CMatrixItem*> matrices;
    // Shapes 10 to 13 each show picture 1 through one of the four fills, so the scale factor has
    // to reach every fill.
    for (size_t i = 0; i < std::size(fills); ++i)
        matrices.push_back(&AddBitmapFill(movie, static_cast<uint16_t>(10 + i), 1, fills[i]));

    RunPictures(movie, 38, 80);
    EXPECT_EQ(PictureSize(picture), std::pair(50, 30));
    for (size_t i = 0; i < std::size(fills); ++i) {
        const CMatrixItem& m = *matrices[i];
        const FillTerms& f = fills[i];
        // Every term of the fill's matrix doubles, for example scaleX 20 becomes 40. This makes
        // new pixel (u, v) land where old pixel (2u, 2v) did.
        EXPECT_FLOAT_EQ(m.m_ScaleX, 2 * f.scaleX) << i;
        EXPECT_FLOAT_EQ(m.m_RotateSkew0, 2 * f.rotateSkew0) << i;
        EXPECT_FLOAT_EQ(m.m_RotateSkew1, 2 * f.rotateSkew1) << i;
        EXPECT_FLOAT_EQ(m.m_ScaleY, 2 * f.scaleY) << i;
        // The translation stays 100, -40 because the picture's origin does not move.
        EXPECT_EQ(m.m_TranslateX, 100) << i;
        EXPECT_EQ(m.m_TranslateY, -40) << i;
    }
}

// For each axis, the largest size over all fills of that axis's column of terms is taken, with
// sign ignored: (scaleX, rotateSkew0) for x and (rotateSkew1, scaleY) for y. For example, {0, 0,
// 20, -50} gives 20 and 50.
TEST(OptimizePictures, TheLargestColumnOfAnyFillSetsTheFactors) {
    struct Case {
        const char* name;
        std::vector<FillTerms> fills;
        double mx, my;
    };
    const Case cases[] = {
        {"the larger of two fills", {{20, 20, 0, 0}, {40, 40, 0, 0}}, 40, 40},
        {"each axis on its own", {{30, 10, 0, 0}, {10, 25, 0, 0}}, 30, 25},
        {"a mirrored fill counts", {{-20, -30, 0, 0}}, 20, 30},
        {"a fill turned by 90 degrees counts", {{0, 0, 20, -50}}, 20, 50},
        {"no fill shows it at its own size", {}, 1, 1},
    };
    for (const Case& c : cases) {
        TestMovie movie;
        AddJpeg(movie, 1, 8, 8, 90);
        for (size_t i = 0; i < c.fills.size(); ++i) AddBitmapFill(movie, static_cast<uint16_t>(10 + i), 1, c.fills[i]);
        movie.Index();
        // Both values start at -1, so a call that writes nothing cannot pass a case by accident.
        double mx = -1, my = -1;
        GetMxMy(movie.doc.m_pTable, 1, mx, my);
        EXPECT_NEAR(mx, c.mx, 1e-4) << c.name;
        EXPECT_NEAR(my, c.my, 1e-4) << c.name;
    }
}

TEST(OptimizePictures, PicturesNoFillCanFollowKeepTheirSize) {
    struct Case {
        const char* name;
        std::function<void(TestMovie&)> add;
        FillTerms fill;
    };
    const Case cases[] = {
        {"exported by name",
         [](TestMovie& m) {
             // The export record added at index 0 is given id 1. Any picture named outside the
             // fills is one the pass cannot rescale safely.
             auto& assets = *m.Add<CExportAssetsTag>(56).m_pAssets;
             static_cast<CAssetItem*>(assets.GetAt(assets.Add(0)))->m_ID = 1;
         },
         {20, 20, 0, 0}},
        {"bound to a script class",
         [](TestMovie& m) {
             auto& map = *m.Add<CSymbolClassTag>(76).m_pMap;
             static_cast<CIdNameRecordItem*>(map.GetAt(map.Add(0)))->m_ID = 1;
         },
         {20, 20, 0, 0}},
        {"defined twice", [](TestMovie& m) { AddJpeg(m, 1, 8, 8, 90); }, {20, 20, 0, 0}},
        {"a fill past the matrix range once doubled", [](TestMovie&) {}, {9000, 20, 0, 0}},
    };
    for (const Case& c : cases) {
        TestMovie movie;
        // Size of the stream before the pass, taken while the tag is still the one built here. The
        // tag read back after the pass may be a new object.
        const size_t before = BytesOf(*AddJpeg(movie, 1, 100, 60, 98).m_pJPEGData).size();
        c.add(movie);
        CMatrixItem& fill = AddBitmapFill(movie, 10, 1, c.fill);

        RunPictures(movie, 38, 80);
        // A picture put back as it was is a new tag in the same place.
        const auto& picture = *static_cast<CDefineBitsJPEG2Tag*>(movie.doc.m_pTags->GetAt(0));
        // In every case the picture keeps 100 × 60 and the fill keeps its terms, yet the picture
        // is still re-encoded smaller at quality 80.
        EXPECT_EQ(PictureSize(picture), std::pair(100, 60)) << c.name;
        EXPECT_EQ(fill.m_ScaleX, c.fill.scaleX) << c.name;
        EXPECT_EQ(fill.m_ScaleY, c.fill.scaleY) << c.name;
        EXPECT_LT(BytesOf(*picture.m_pJPEGData).size(), before) << c.name << ": still re-encoded";
    }
}

TEST(OptimizePictures, Jpeg3And4ScaleTheirAlphaWithTheirColours) {
    std::vector<uint8_t> alpha(100 * 60);
    // Each row of 100 alpha bytes is 0 in its left half and 200 in its right half. After halving
    // to 50 wide, byte 0 is still 0 and byte 49, the last of the first row, is 200.
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = (i % 100) < 50 ? 0 : 200;
    // A nonzero deblocking value is used so the JPEG4 case can show the field survives scaling.
    constexpr uint16_t Deblocking = 0x0100;
    struct Case {
        const char* name;
        int quality;
        size_t alphaSize;
        bool scaled;
        bool jpeg4;
    };
    // An alpha block one byte short of 6000, or a re-encoding that does not shrink, leaves both
    // the colour stream and the stored alpha untouched.
    const Case cases[] = {
        {"scaled", 98, alpha.size(), true, false},
        {"JPEG4 scaled, its deblocking kept", 98, alpha.size(), true, true},
        {"alpha block shorter than the picture", 98, alpha.size() - 1, false, false},
        {"re-encoding that is not smaller", 20, alpha.size(), false, false},
    };
    for (const Case& c : cases) {
        TestMovie movie;
        CDefineBitsJPEG3Tag& picture = c.jpeg4 ? AddJpeg<CDefineBitsJPEG4Tag>(movie, 1, 100, 60, c.quality)
                                               : AddJpeg<CDefineBitsJPEG3Tag>(movie, 1, 100, 60, c.quality);
        if (c.jpeg4) static_cast<CDefineBitsJPEG4Tag&>(picture).m_DeblockParam = Deblocking;
        SetStoredAlpha(picture, std::span(alpha).first(c.alphaSize));
        const std::vector<uint8_t> image = BytesOf(*picture.m_pJPEGData);
        const std::vector<uint8_t> stored = BytesOf(*picture.m_pBitMapAlphaData);
        AddBitmapFill(movie, 10, 1, {20, 20, 0, 0});

        RunPictures(movie, 38, 80);
        if (!c.scaled) {
            EXPECT_EQ(BytesOf(*picture.m_pJPEGData), image) << c.name;
            EXPECT_EQ(BytesOf(*picture.m_pBitMapAlphaData), stored) << c.name;
            continue;
        }
        EXPECT_EQ(PictureSize(picture), std::pair(50, 30)) << c.name;
        // Unlike a picture put back at its own size, a scaled JPEG3 or JPEG4 stays the same tag
        // object at index 0.
        ASSERT_EQ(movie.doc.m_pTags->GetAt(0), &picture) << c.name;
        if (c.jpeg4) {
            EXPECT_EQ(static_cast<CDefineBitsJPEG4Tag&>(picture).m_DeblockParam, Deblocking);
        }
        const std::vector<uint8_t> scaledAlpha = BytesOf(*picture.m_pBitMapAlphaData);
        // The scaled alpha holds one byte per pixel of the new 50 × 30 picture.
        ASSERT_EQ(scaledAlpha.size(), 50u * 30u);
        EXPECT_EQ(scaledAlpha[0], 0);
        EXPECT_EQ(scaledAlpha[49], 200);
    }
}

// Pictures of every kind the pass changes, taken on one thread and on four:
// JPEG pictures scaled, JPEG pictures whose fill cannot follow a new size,
// JPEG3 pictures with their alpha, lossless pictures made JPEG. The movie
// written is the same, byte for byte.
TEST(OptimizePictures, FourThreadsWriteWhatOneThreadWrites) {
    std::vector<uint8_t> alpha(100 * 60);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = static_cast<uint8_t>(i % 100 < 50 ? 0 : 200);
    std::vector<uint8_t> pixels;
    // The lossless picture is 24 × 16 pixels of four bytes each, first byte 255.
    for (int i = 0; i < 24 * 16; ++i) pixels.insert(pixels.end(), {255, uint8_t(i * 3), uint8_t(i / 2), 90});
    // id % 4 picks the kind. 0 gives a JPEG of width 100 + id that gets halved. 1 gives a 100-wide
    // JPEG whose fill of 9000 keeps it at size. 2 gives a JPEG3 with alpha. 3 gives a lossless
    // picture with alpha (code 36).
    constexpr uint16_t Pictures = 16;
    auto written = [&](unsigned threads) {
        TestMovie movie;
        for (uint16_t id = 1; id <= Pictures; ++id) {
            FillTerms fill{20, 20, 0, 0};
            switch (id % 4) {
                case 0: AddJpeg(movie, id, 100 + id, 60, 95); break;
                case 1:
                    AddJpeg(movie, id, 100, 60 + id, 98);
                    fill.scaleX = 9000;  // past the matrix range once doubled
                    break;
                case 2: SetStoredAlpha(AddJpeg<CDefineBitsJPEG3Tag>(movie, id, 100, 60, 95), alpha); break;
                default: AddLossLess(movie, true, 5, 24, 16, pixels).m_CharacterID = id; break;
            }
            AddBitmapFill(movie, static_cast<uint16_t>(100 + id), id, fill);
        }
        movie.Index();
        WorkerPool workers(threads);
        // Here the last argument is true, so ForceJPEG converts every lossless picture, at ratio
        // 38 with no heuristic.
        OptimizePictures(&movie.doc, 38, 80, Gaussian, false, false, true, &workers);
        int lossless = 0, keptSize = 0;
        for (int i = 0; i < movie.doc.m_pTags->GetSize(); ++i) {
            const CSWFItem* tag = movie.doc.m_pTags->GetAt(i);
            lossless += tag->GetClassID() == ClassId::CDefineBitsLossLess2Tag;
            if (tag->GetClassID() == ClassId::CDefineBitsJPEG2Tag)
                keptSize += PictureSize(*static_cast<const CDefineBitsJPEG2Tag*>(tag)).first == 100;
        }
        // No lossless tag may remain. Exactly the four JPEG2 pictures of ids 1, 5, 9 and 13 keep
        // width 100; the halved ones and the JPEG3 tags are not counted.
        EXPECT_EQ(lossless, 0) << threads << " threads";
        EXPECT_EQ(keptSize, Pictures / 4) << threads << " threads";
        CSWFStream out;
        EXPECT_TRUE(movie.doc.WriteSWF(&out));
        return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetSize());
    };
    // Both runs build identical movies, so any difference in the written bytes comes from the
    // worker count.
    EXPECT_TRUE(written(4) == written(1));
}

}  // namespace
