#include "ParameterRanges.h"

#include <cmath>

// Why these ends (the driver turns the values into the passes' arguments):
// - the four curve-reduction settings of shapes and of fonts span 0..100, the
//   range over which the driver's linear formulas are laid out (the joint
//   angle threshold, 100 - value, would turn negative above 100);
// - the precision ratios r give the factor 1/(r + 1): 19 is a grid of one
//   pixel, coarser than that only destroys outlines;
// - the picture ratio r shrinks pictures shown at their own size by
//   20/(r + 2): 0 keeps the size, 18 is the first that scales, 98 a fifth;
// - JPEG quality is libjpeg's 1..100;
// - sound bit rates are per channel in kbit/s, 8..160 (MP3 at most 320 for
//   two channels); the sample-rate index is 0..3, any other index meaning
//   44100 Hz;
// - video bit rate 8..2000 kbit/s; the video size reduction 0..100 percent,
//   where 100 leaves 1 percent (101 and above would leave nothing).
const std::array<ParameterRange, 18> ParameterRanges = {{
    {AllToSpriteRatioKey, 0, 19},
    {ReduceCutoffRatioInShapesKey, 0, 100},
    {ReduceDeviationInShapesKey, 0, 100},
    {ReduceJoinAngleInShapesKey, 0, 100},
    {ReduceRectifyToleranceInShapesKey, 0, 100},
    {ReduceCutoffRatioInFontsKey, 0, 100},
    {ReduceDeviationInFontsKey, 0, 100},
    {ReduceJoinAngleInFontsKey, 0, 100},
    {ReduceRectifyToleranceInFontsKey, 0, 100},
    {RatioInShapesKey, 0, 19},
    {RatioInMorphsKey, 0, 19},
    {RatioInFontsKey, 0, 19},
    {RatioInPicturesKey, 0, 98},
    {JPEGQualityKey, 1, 100},
    {SoundsBitrateKey, 8, 160},
    {SoundsFrequencyKey, 0, 3, true},
    {VideosBitrateKey, 8, 2000},
    {VideosRatioKey, 0, 100},
}};

namespace {

struct Bring {
    const ParameterRange& range;

    double Into(double v) const {
        if (std::isnan(v)) return range.min;
        if (v >= range.min && v <= range.max) return v;
        if (range.outsideMeansMax) return range.max;
        return v < range.min ? range.min : range.max;
    }
    ParameterValue operator()(bool v) const { return v; }
    ParameterValue operator()(int32_t v) const { return static_cast<int32_t>(Into(v)); }
    ParameterValue operator()(double v) const { return Into(v); }
};

}  // namespace

ParameterSet NormalizedParameters(const ParameterSet& params) {
    ParameterSet normalized = params;
    for (const ParameterRange& range : ParameterRanges)
        if (const ParameterValue* value = params.Find(range.key))
            normalized.Set(range.key, std::visit(Bring{range}, *value));
    return normalized;
}
