/*
 * Tests the functions that turn a ParameterSet into the argument structures handed to each
 * optimisation pass: video, sound, output compression, curve reduction, pictures, precision and
 * sprites. Each test fills a set with only the keys it needs; keys it leaves out read as false or
 * 0. Several cases pass values that are out of range on purpose, to show what a pass receives when
 * NormalizedParameters has not run first.
 */
#include <gtest/gtest.h>

#include "ParameterRanges.h"
#include "PassArguments.h"

namespace {

TEST(PassArguments, VideoScaleFromTheSizeReduction) {
    // The scale is (100 - ratio) / 100 with a floor of 0.01, so 50 gives 0.5, and 99 and 100 both
    // give 0.01.
    const std::pair<int32_t, double> cases[] = {{0, 1.0}, {50, 0.5}, {99, 0.01}, {100, 0.01}};
    for (const auto& [ratio, scale] : cases) {
        SCOPED_TRACE(ratio);
        ParameterSet params;
        params.Set(VideosRatioKey, ratio);
        params.Set(VideosBitrateKey, int32_t{80});
        const VideoArguments video = VideoArgumentsOf(params);
        EXPECT_DOUBLE_EQ(video.Scale, scale);
        // The bit rate is stored in kbit/s and passed in bit/s: 80 becomes 80000.
        EXPECT_EQ(video.BitRate, 80000);
    }
}

TEST(PassArguments, SoundLimits) {
    struct Case {
        int32_t frequency;
        bool mono;
        int32_t bitrate;
        SoundLimits expected;
    };
    // Stereo gets two channels and twice the stored bit rate, 64 giving 128000, while mono gets
    // one channel and 64000. Indexes 0 and 1 both give 11025 Hz, 2 gives 22050 Hz, and any other
    // index gives 44100 Hz.
    const Case cases[] = {
        // MP3 has no 5.5 kHz: the lowest index takes the lowest rate it has.
        {0, false, 64, {2, 11025, 1, 128000, false}}, {1, false, 64, {2, 11025, 1, 128000, false}},
        {2, true, 64, {1, 22050, 2, 64000, false}},   {3, true, 32, {1, 44100, 3, 32000, false}},
        {7, false, 64, {2, 44100, 7, 128000, false}},  // any other index is 44100 Hz, its code as read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        ParameterSet params;
        params.Set(SoundsFrequencyKey, c.frequency);
        params.Set(SoundsMonoKey, c.mono);
        params.Set(SoundsBitrateKey, c.bitrate);
        const SoundLimits limits = SoundLimitsOf(params);
        EXPECT_EQ(limits.MaxChannels, c.expected.MaxChannels);
        EXPECT_EQ(limits.MaxRate, c.expected.MaxRate);
        EXPECT_EQ(limits.MaxRateCode, c.expected.MaxRateCode);
        EXPECT_EQ(limits.MaxBitRate, c.expected.MaxBitRate);
    }
    // A run never hands the re-encoder a rate code outside 0..3: index 7
    // arrives as 3.
    ParameterSet params;
    params.Set(SoundsFrequencyKey, int32_t{7});
    params.Set(SoundsStreamingKey, true);
    // Normalising first is what clamps index 7 to 3 before SoundLimitsOf reads it.
    const SoundLimits limits = SoundLimitsOf(NormalizedParameters(params));
    EXPECT_EQ(limits.MaxRate, 44100);
    EXPECT_EQ(limits.MaxRateCode, 3);
    EXPECT_TRUE(limits.Streaming);
}

TEST(PassArguments, CompressionOfTheOutput) {
    struct Case {
        bool useZLib;
        int32_t compressType;
        bool inputCompressed;
        bool outputCompressed;
    };
    // Without zlib the output follows the input's compression whatever the compress type. With
    // zlib only type 0 compresses, and types 1 and 2 leave the output uncompressed.
    const Case cases[] = {
        {false, 0, false, false}, {false, 0, true, true}, {false, 1, true, true},  {true, 0, false, true},
        {true, 0, true, true},    {true, 1, true, false}, {true, 2, false, false},
    };
    for (const Case& c : cases) {
        ParameterSet params;
        params.Set(UseZLibKey, c.useZLib);
        params.Set(CompressTypeKey, c.compressType);
        EXPECT_EQ(CompressOutput(params, c.inputCompressed), c.outputCompressed)
            << c.useZLib << " " << c.compressType << " " << c.inputCompressed;
    }
}

TEST(PassArguments, CurveReductionFormulas) {
    ParameterSet params;
    for (const char* key : {ReduceDeviationInShapesKey, ReduceRectifyToleranceInShapesKey, ReduceJoinAngleInShapesKey,
                            ReduceCutoffRatioInShapesKey, ReduceDeviationInFontsKey, ReduceRectifyToleranceInFontsKey,
                            ReduceJoinAngleInFontsKey, ReduceCutoffRatioInFontsKey})
        params.Set(key, int32_t{100});
    params.Set(ReduceTypeInShapesKey, int32_t{1});
    // 2.9 is truncated to 2, as any double read through GetInt is.
    params.Set(ReduceTypeInFontsKey, 2.9);  // read as an integer
    const ReduceArguments shapes = ShapeReduceArguments(params);
    // At setting 100, shapes get deviation 40, rectify tolerance 0.001, join angle 1 and cutoff
    // 100. Fonts get 20, 0.005, 100 and 40, so the two kinds map the same setting differently.
    EXPECT_DOUBLE_EQ(shapes.Deviation, 40.0);
    EXPECT_DOUBLE_EQ(shapes.RectifyTolerance, 0.001);
    EXPECT_DOUBLE_EQ(shapes.JointAngleThreshold, 1.0);
    EXPECT_DOUBLE_EQ(shapes.CutOffRatio, 100.0);
    EXPECT_EQ(shapes.ApproxMode, 1);
    const ReduceArguments fonts = FontReduceArguments(params);
    EXPECT_DOUBLE_EQ(fonts.Deviation, 20.0);
    EXPECT_DOUBLE_EQ(fonts.RectifyTolerance, 0.005);
    EXPECT_DOUBLE_EQ(fonts.JointAngleThreshold, 100.0);
    EXPECT_DOUBLE_EQ(fonts.CutOffRatio, 40.0);
    EXPECT_EQ(fonts.ApproxMode, 2);
    // Missing settings read 0: the smallest reduction.
    const ReduceArguments none = ShapeReduceArguments(ParameterSet{});
    // At 0, both kinds start from deviation 1, tolerance 0.00005 and join angle 130, but their
    // cutoffs differ: 10 for shapes and 5 for fonts.
    EXPECT_DOUBLE_EQ(none.Deviation, 1.0);
    EXPECT_DOUBLE_EQ(none.RectifyTolerance, 0.00005);
    EXPECT_DOUBLE_EQ(none.JointAngleThreshold, 130.0);
    EXPECT_DOUBLE_EQ(none.CutOffRatio, 10.0);
    const ReduceArguments noneFonts = FontReduceArguments(ParameterSet{});
    EXPECT_DOUBLE_EQ(noneFonts.JointAngleThreshold, 130.0);
    EXPECT_DOUBLE_EQ(noneFonts.CutOffRatio, 5.0);
}

TEST(PassArguments, PicturesPrecisionAndSprite) {
    ParameterSet params;
    params.Set(RatioInPicturesKey, int32_t{38});
    params.Set(JPEGQualityKey, 75.6);
    params.Set(HeuristicInPicturesKey, true);
    params.Set(RemoveMetadataKey, true);
    params.Set(RatioInShapesKey, int32_t{2});
    params.Set(HeuristicInMorphsKey, true);
    params.Set(RatioInFontsKey, int32_t{4});
    params.Set(AllToSpriteRatioKey, int32_t{1});
    const PictureArguments pictures = PictureArgumentsOf(params);
    EXPECT_DOUBLE_EQ(pictures.Ratio, 38.0);
    // The JPEG quality is truncated to an int, 75.6 becoming 75.
    EXPECT_EQ(pictures.Quality, 75);
    EXPECT_EQ(pictures.Filter, GaussianResizeFilter);
    EXPECT_TRUE(pictures.Heuristic);
    // KeepMetadata is the opposite of RemoveMetadata, and ForceJPEG, never set, reads false.
    EXPECT_FALSE(pictures.KeepMetadata);
    EXPECT_FALSE(pictures.ForceJPEG);
    EXPECT_DOUBLE_EQ(ShapePrecisionArguments(params).Ratio, 2.0);
    // Each precision pass reads its own heuristic flag: only the morphs' one is set, so shapes
    // read false.
    EXPECT_FALSE(ShapePrecisionArguments(params).Heuristic);
    EXPECT_TRUE(MorphPrecisionArguments(params).Heuristic);
    EXPECT_DOUBLE_EQ(FontPrecisionArguments(params).Ratio, 4.0);
    EXPECT_DOUBLE_EQ(AllToSpriteRatio(params), 1.0);
}

}  // namespace
