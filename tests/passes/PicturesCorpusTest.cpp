// The picture pass over the corpus, the way the driver runs it (DefineBits
// joined before the dictionary exists): every movie that reads still
// writes, reads back and writes the same bytes again, at the default
// preset's values and with pictures scaled down or forced to JPEG.
#include <gtest/gtest.h>

#include <filesystem>

#include "Document.h"
#include "PassArguments.h"
#include "PassRoundTrip.h"
#include "Pictures.h"
#include "Preset.h"

namespace {

// Under the sanitizers each test takes half of the usual sample, so that
// together they still cover it.
int Stride() { return CorpusSampleStride() == 1 ? 1 : 2 * CorpusSampleStride(); }

PictureArguments DefaultPictureArguments() {
    const auto preset = ReadPresetFile(std::filesystem::path(TREVASSE_RESOURCES_DIR) / "Presets" / "default.plist");
    EXPECT_TRUE(preset.has_value());
    return PictureArgumentsOf(preset ? preset->parameters : ParameterSet());
}

std::function<void(CSWF&)> PicturePass(const PictureArguments& a) {
    return [a](CSWF& movie) {
        ConvertDefineBitsToDefineBitsJpeg2(&movie);
        movie.SetTable(new CSWFTable(movie.m_pTags));
        OptimizePictures(&movie, a.Ratio, a.Quality, a.Filter, a.Heuristic, a.KeepMetadata, a.ForceJPEG);
    };
}

TEST(PicturesCorpus, DefaultPreset) {
    PrintPassTotals("OptimizePictures", ExpectPassRoundTrips(PicturePass(DefaultPictureArguments()), Stride(), 0));
}

TEST(PicturesCorpus, ScaledAndForcedToJpeg) {
    PictureArguments a = DefaultPictureArguments();
    a.Ratio = 38;
    a.Heuristic = false;
    a.ForceJPEG = true;
    PrintPassTotals("OptimizePictures ratio 38, ForceJPEG",
                    ExpectPassRoundTrips(PicturePass(a), Stride(), Stride() / 2));
}

}  // namespace
