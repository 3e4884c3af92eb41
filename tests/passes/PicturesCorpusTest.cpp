// The picture pass over the corpus's movies with pictures, the way the
// driver runs it (DefineBits joined before the dictionary exists): every
// movie that reads still writes, reads back and writes the same bytes
// again, at the default preset's values and with pictures scaled down or
// forced to JPEG.
#include <gtest/gtest.h>

#include <filesystem>

#include "BitmapTags.h"
#include "CorpusFiles.h"
#include "Document.h"
#include "LosslessPictures.h"
#include "PassRoundTrip.h"
#include "PictureFixtures.h"

namespace {

// The movies with pictures or JPEG tables; under the sanitizers every
// third of them, each test its own third.
std::vector<CorpusFile> PictureMovies(int part) {
    const std::vector<CorpusFile> all =
        CorpusFilesWithTags({"DefineBits", "JPEGTables", "DefineBitsJPEG2", "DefineBitsJPEG3", "DefineBitsJPEG4",
                             "DefineBitsLossless", "DefineBitsLossless2"});
    const int stride = CorpusSampleStride() == 1 ? 1 : 3;
    return EveryNthFile(all, stride, part % stride);
}

std::function<void(CSWF&)> PicturePass(const PictureArguments& a) {
    return [a](CSWF& movie) {
        ConvertDefineBitsToDefineBitsJpeg2(&movie);
        movie.SetTable(new CSWFTable(movie.m_pTags));
        OptimizePictures(&movie, a.Ratio, a.Quality, a.Filter, a.Heuristic, a.KeepMetadata, a.ForceJPEG);
    };
}

// The colours of every lossless picture that reads, picture by picture.
std::vector<std::vector<uint32_t>> LosslessColours(CSWF& movie) {
    std::vector<std::vector<uint32_t>> colours;
    const CObjectList& bitmaps = *movie.m_pTable->m_pBitmaps;
    for (int i = 0; i < bitmaps.GetSize(); ++i) {
        CSWFObject* tag = bitmaps.GetItem(i);
        if (tag->GetClassID() != ClassId::CDefineBitsLossLessTag &&
            tag->GetClassID() != ClassId::CDefineBitsLossLess2Tag)
            continue;
        std::optional<imaging::Bitmap> bitmap = ReadLossLess(static_cast<CBitsLossLessTag*>(tag));
        if (!bitmap) continue;
        std::vector<uint32_t>& picture = colours.emplace_back();
        for (int y = 0; y < bitmap->Height(); ++y) {
            for (int x = 0; x < bitmap->Width(); ++x) picture.push_back(bitmap->PixelAt(x, y));
        }
    }
    return colours;
}

TEST(PicturesCorpus, DefaultPreset) {
    const std::vector<CorpusFile> files = PictureMovies(0);
    if (files.empty()) GTEST_SKIP() << "no corpus on this machine";
    // Unscaled, a lossless picture keeps every pixel.
    const std::function<void(CSWF&)> pass = PicturePass(DefaultPictureArguments());
    const auto keepingLossless = [&](CSWF& movie) {
        const auto before = LosslessColours(movie);
        pass(movie);
        EXPECT_EQ(LosslessColours(movie), before);
    };
    PrintPassTotals("OptimizePictures", ExpectPassRoundTrips(keepingLossless, files));
}

TEST(PicturesCorpus, ScaledAndForcedToJpeg) {
    const std::vector<CorpusFile> files = PictureMovies(1);
    if (files.empty()) GTEST_SKIP() << "no corpus on this machine";
    PictureArguments a = DefaultPictureArguments();
    a.Ratio = 38;
    a.Heuristic = false;
    a.ForceJPEG = true;
    PrintPassTotals("OptimizePictures ratio 38, ForceJPEG", ExpectPassRoundTrips(PicturePass(a), files));
}

}  // namespace
