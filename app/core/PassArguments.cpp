#include "PassArguments.h"

#include <algorithm>
#include <limits>

namespace {

// value * factor as a 32-bit count, saturated for values the set should
// never hold (the run brings them into range first).
int32_t Scaled(int32_t value, int64_t factor) {
    const int64_t product = int64_t{value} * factor;
    return static_cast<int32_t>(
        std::clamp<int64_t>(product, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

ReduceArguments ShapeReduceArguments(const ParameterSet& params) {
    return {
        params.GetDouble(ReduceDeviationInShapesKey) * 0.39 + 1.0,
        params.GetDouble(ReduceRectifyToleranceInShapesKey) * 0.0000095 + 0.00005,
        (100 - params.GetDouble(ReduceJoinAngleInShapesKey)) * 1.29 + 1.0,
        params.GetDouble(ReduceCutoffRatioInShapesKey) * 0.9 + 10.0,
        params.GetInt(ReduceTypeInShapesKey),
    };
}

ReduceArguments FontReduceArguments(const ParameterSet& params) {
    return {
        params.GetDouble(ReduceDeviationInFontsKey) * 0.19 + 1.0,
        params.GetDouble(ReduceRectifyToleranceInFontsKey) * 0.0000495 + 0.00005,
        (100 - params.GetDouble(ReduceJoinAngleInFontsKey)) * 0.3 + 100.0,
        params.GetDouble(ReduceCutoffRatioInFontsKey) * 0.35 + 5.0,
        params.GetInt(ReduceTypeInFontsKey),
    };
}

PrecisionArguments ShapePrecisionArguments(const ParameterSet& params) {
    return {params.GetDouble(RatioInShapesKey), params.GetBool(HeuristicInShapesKey)};
}

PrecisionArguments MorphPrecisionArguments(const ParameterSet& params) {
    return {params.GetDouble(RatioInMorphsKey), params.GetBool(HeuristicInMorphsKey)};
}

PrecisionArguments FontPrecisionArguments(const ParameterSet& params) {
    return {params.GetDouble(RatioInFontsKey), params.GetBool(HeuristicInFontsKey)};
}

PictureArguments PictureArgumentsOf(const ParameterSet& params) {
    return {
        params.GetDouble(RatioInPicturesKey),   params.GetInt(JPEGQualityKey),      GaussianResizeFilter,
        params.GetBool(HeuristicInPicturesKey), !params.GetBool(RemoveMetadataKey), params.GetBool(ForceJPEGKey),
    };
}

SoundLimits SoundLimitsOf(const ParameterSet& params) {
    const bool mono = params.GetBool(SoundsMonoKey);
    const int32_t frequency = params.GetInt(SoundsFrequencyKey);
    return {
        mono ? 1 : 2,
        SoundRateOfIndex(frequency),
        frequency == 0 ? 1 : frequency,
        Scaled(params.GetInt(SoundsBitrateKey), mono ? 1000 : 2000),
        params.GetBool(SoundsStreamingKey),
    };
}

// The lowest index stands for 5.5 kHz, which MP3 has no rate for: the
// encoder would refuse every sound. It takes the lowest rate that both MP3
// and the format hold, so that it never does less than index 1.
int32_t SoundRateOfIndex(int32_t index) {
    if (index == 0 || index == 1) return 11025;
    return index == 2 ? 22050 : 44100;
}

VideoArguments VideoArgumentsOf(const ParameterSet& params) {
    // Up to 99 the value is the percentage taken off; from 100 on one more is
    // added back, so 99 and 100 both leave 1 percent.
    const int32_t ratio = params.GetInt(VideosRatioKey);
    const double scale = ratio <= 99 ? (100.0 - ratio) / 100.0 : (101.0 - ratio) / 100.0;
    return {Scaled(params.GetInt(VideosBitrateKey), 1000), scale};
}

double AllToSpriteRatio(const ParameterSet& params) { return params.GetDouble(AllToSpriteRatioKey); }

bool CompressOutput(const ParameterSet& params, bool inputCompressed) {
    if (!params.GetBool(UseZLibKey)) return inputCompressed;
    return params.GetInt(CompressTypeKey) == 0;
}
