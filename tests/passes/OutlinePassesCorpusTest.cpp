// The outline passes over the corpus, each alone at the default preset's
// values: every movie that reads still writes, reads back and writes the
// same bytes again.
#include <gtest/gtest.h>

#include <filesystem>

#include "Document.h"
#include "KnifePass.h"
#include "PassArguments.h"
#include "PassRoundTrip.h"
#include "Preset.h"
#include "Reduce.h"

namespace {

// Under the sanitizers each pass takes a third of the usual sample, each
// test another third, so that together they still cover the sample.
int Stride() { return CorpusSampleStride() == 1 ? 1 : 3 * CorpusSampleStride(); }

ParameterSet DefaultParameters() {
    const auto preset = ReadPresetFile(std::filesystem::path(TREVASSE_RESOURCES_DIR) / "Presets" / "default.plist");
    EXPECT_TRUE(preset.has_value());
    return preset ? preset->parameters : ParameterSet();
}

TEST(OutlinePassesCorpus, ReduceShapes) {
    const ReduceArguments a = ShapeReduceArguments(DefaultParameters());
    PrintPassTotals("OptimizeReduce", ExpectPassRoundTrips(
                                          [&](CSWF& movie) {
                                              OptimizeReduce(&movie, a.Deviation, a.RectifyTolerance,
                                                             a.JointAngleThreshold, a.CutOffRatio, a.ApproxMode);
                                          },
                                          Stride(), 0));
}

TEST(OutlinePassesCorpus, ReduceGlyphs) {
    const ReduceArguments a = FontReduceArguments(DefaultParameters());
    PrintPassTotals("OptimizeReduceFont", ExpectPassRoundTrips(
                                              [&](CSWF& movie) {
                                                  OptimizeReduceFont(&movie, a.Deviation, a.RectifyTolerance,
                                                                     a.JointAngleThreshold, a.CutOffRatio,
                                                                     a.ApproxMode);
                                              },
                                              Stride(), Stride() / 3));
}

TEST(OutlinePassesCorpus, Knife) {
    PrintPassTotals("OptimizeKnife",
                    ExpectPassRoundTrips([](CSWF& movie) { OptimizeKnife(&movie); }, Stride(), 2 * Stride() / 3));
}

}  // namespace
