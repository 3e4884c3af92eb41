/*
 * Holds the parameters window's layout and the rules between its controls as constant tables and
 * small pure functions. Panes and Controls say where each setting appears, and ControlGroups says
 * which controls each box enables, using the dependents arrays below as spans. The sound helpers
 * turn stored values into what the sliders show through SoundRateOfIndex. CompletedParameters
 * fills a set in a fixed order: first from the built-in set, then through checkParams, then
 * through the sound rule.
 */
#include "ParameterControls.h"

#include "PassArguments.h"

namespace {

using enum ControlKind;
using enum Pane;

// The index in these arrays is the stored integer, so CompressedChoice is 0, the value that
// CompressOutput treats as compress.
constexpr const char* CompressChoices[] = {"CompressedChoice", "UncompressedChoice"};
// Stored under ReduceTypeInShapesKey or ReduceTypeInFontsKey and passed on unchanged as the reduce
// type in ReduceArguments.
constexpr const char* ReduceChoices[] = {"AreaFitChoice", "PointFitChoice", "StripFitChoice"};

// Each dependents array lists only controls on the same pane as its group's box. The arrays have
// static storage, so the spans in ControlGroups stay valid.
constexpr const char* ZLibDependents[] = {CompressTypeKey};
constexpr const char* SpriteDependents[] = {AllToSpriteRatioKey};
constexpr const char* ReduceShapesDependents[] = {ReduceCutoffRatioInShapesKey, ReduceDeviationInShapesKey,
                                                  ReduceJoinAngleInShapesKey, ReduceRectifyToleranceInShapesKey,
                                                  ReduceTypeInShapesKey};
constexpr const char* ReduceFontsDependents[] = {ReduceCutoffRatioInFontsKey, ReduceDeviationInFontsKey,
                                                 ReduceJoinAngleInFontsKey, ReduceRectifyToleranceInFontsKey,
                                                 ReduceTypeInFontsKey};
constexpr const char* ShapesDependents[] = {RatioInShapesKey, HeuristicInShapesKey};
constexpr const char* MorphsDependents[] = {RatioInMorphsKey, HeuristicInMorphsKey};
constexpr const char* FontsDependents[] = {RatioInFontsKey, HeuristicInFontsKey};
constexpr const char* PicturesDependents[] = {RatioInPicturesKey, HeuristicInPicturesKey, JPEGQualityKey,
                                              RemoveMetadataKey, ForceJPEGKey};
constexpr const char* SoundsDependents[] = {SoundsBitrateKey, SoundsFrequencyKey, SoundsMonoKey, SoundsStreamingKey};
constexpr const char* VideosDependents[] = {VideosBitrateKey, VideosRatioKey};

}  // namespace

// The first entry's identifier equals DefaultCurrentPane, so the fallback of PaneOfIdentifier and
// the default stored name agree.
const std::array<PaneInfo, PaneCount> Panes = {{
    {CurrentSet, "ParametersCurrentSet", "CurrentSetLabel", "current_set", UseZLibKey},
    {Advanced, "ParametersAdvanced", "AdvancedLabel", "advanced_preferences", UseZLibKey},
    {TruncateShapes, "ParametersTruncateShapes", "TruncateShapesLabel", "truncate_shapes", UseReduceInShapesKey},
    {TruncateFonts, "ParametersTruncateFonts", "TruncateFontsLabel", "truncate_fonts", UseReduceInFontsKey},
    {Objects, "ParametersSMF", "ObjectsLabel", "optimize_objects", ShapesKey},
    {Pictures, "ParametersPictures", "PicturesLabel", "pictures", PicturesKey},
    {Sounds, "ParametersSounds", "SoundsLabel", "sounds", SoundsKey},
    {Videos, "ParametersVideos", "VideosLabel", "videos", VideosKey},
}};

// Compares the identifier with each of the eight entries in turn; an empty or unknown string falls
// through to CurrentSet.
Pane PaneOfIdentifier(std::string_view identifier) {
    for (const PaneInfo& info : Panes)
        if (identifier == info.identifier) return info.pane;
    return CurrentSet;
}

// The clean-up boxes, the sprite wrapping and the hidden-layer removal live
// on the advanced pane beside the file compression.
const std::array<ControlInfo, 44> Controls = {{
    {UseZLibKey, Box, Advanced, "UseZLibLabel"},
    {CompressTypeKey, Choice, Advanced, "CompressTypeLabel", CompressChoices},
    {ZeroKey, Box, Advanced, "ZeroLabel"},
    {ZeroInFontKey, Box, Advanced, "ZeroInFontLabel"},
    {NotUsedTagsKey, Box, Advanced, "NotUsedTagsLabel"},
    {ShapesStylesKey, Box, Advanced, "ShapesStylesLabel"},
    {AllToSpriteKey, Box, Advanced, "AllToSpriteLabel"},
    {AllToSpriteRatioKey, Slider, Advanced, "RatioLabel"},
    {UseReduceInShapesKey, Box, TruncateShapes, "UseReduceInShapesLabel"},
    {ReduceCutoffRatioInShapesKey, Slider, TruncateShapes, "CutoffRatioLabel"},
    {ReduceDeviationInShapesKey, Slider, TruncateShapes, "DeviationLabel"},
    {ReduceJoinAngleInShapesKey, Slider, TruncateShapes, "JoinAngleLabel"},
    {ReduceRectifyToleranceInShapesKey, Slider, TruncateShapes, "RectifyToleranceLabel"},
    {ReduceTypeInShapesKey, Choice, TruncateShapes, "ReduceTypeLabel", ReduceChoices},
    {UseReduceInFontsKey, Box, TruncateFonts, "UseReduceInFontsLabel"},
    {ReduceCutoffRatioInFontsKey, Slider, TruncateFonts, "CutoffRatioLabel"},
    {ReduceDeviationInFontsKey, Slider, TruncateFonts, "DeviationLabel"},
    {ReduceJoinAngleInFontsKey, Slider, TruncateFonts, "JoinAngleLabel"},
    {ReduceRectifyToleranceInFontsKey, Slider, TruncateFonts, "RectifyToleranceLabel"},
    {ReduceTypeInFontsKey, Choice, TruncateFonts, "ReduceTypeLabel", ReduceChoices},
    {ShapesKey, Box, Objects, "ShapesLabel"},
    {RatioInShapesKey, Slider, Objects, "RatioLabel"},
    {HeuristicInShapesKey, Box, Objects, "HeuristicLabel"},
    {MorphsKey, Box, Objects, "MorphsLabel"},
    {RatioInMorphsKey, Slider, Objects, "RatioLabel"},
    {HeuristicInMorphsKey, Box, Objects, "HeuristicLabel"},
    {FontsKey, Box, Objects, "FontsLabel"},
    {RatioInFontsKey, Slider, Objects, "RatioLabel"},
    {HeuristicInFontsKey, Box, Objects, "HeuristicLabel"},
    {PicturesKey, Box, Pictures, "PicturesBoxLabel"},
    {RatioInPicturesKey, Slider, Pictures, "RatioLabel"},
    {HeuristicInPicturesKey, Box, Pictures, "HeuristicLabel"},
    {JPEGQualityKey, DoubleSlider, Pictures, "JPEGQualityLabel"},
    {RemoveMetadataKey, Box, Pictures, "RemoveMetadataLabel"},
    {ForceJPEGKey, Box, Pictures, "ForceJPEGLabel"},
    {ZBufferKey, Box, Advanced, "ZBufferLabel"},
    {SoundsKey, Box, Sounds, "SoundsBoxLabel"},
    {SoundsBitrateKey, Slider, Sounds, "SoundsBitrateLabel", {}, "KbitUnit"},
    {SoundsFrequencyKey, Slider, Sounds, "SoundsFrequencyLabel", {}, "KHzUnit"},
    {SoundsMonoKey, Box, Sounds, "SoundsMonoLabel"},
    {SoundsStreamingKey, Box, Sounds, "SoundsStreamingLabel"},
    {VideosKey, Box, Videos, "VideosBoxLabel"},
    {VideosBitrateKey, Slider, Videos, "VideosBitrateLabel", {}, "KbitUnit"},
    {VideosRatioKey, Slider, Videos, "VideosRatioLabel", {}, "PercentUnit"},
}};

// Returns a pointer into the static table, valid for the whole run. A key outside the 44 gives
// null, which callers must check.
const ControlInfo* FindControl(std::string_view key) {
    for (const ControlInfo& control : Controls)
        if (key == control.key) return &control;
    return nullptr;
}

// Each box here is a Box control, and no key is a dependent of more than one group.
const std::array<ControlGroup, 10> ControlGroups = {{
    {UseZLibKey, ZLibDependents},
    {AllToSpriteKey, SpriteDependents},
    {UseReduceInShapesKey, ReduceShapesDependents},
    {UseReduceInFontsKey, ReduceFontsDependents},
    {ShapesKey, ShapesDependents},
    {MorphsKey, MorphsDependents},
    {FontsKey, FontsDependents},
    {PicturesKey, PicturesDependents},
    {SoundsKey, SoundsDependents},
    {VideosKey, VideosDependents},
}};

// All four are boxes on the Advanced pane. CleanUpSummary only counts them, so the order of the
// booleans does not change its result.
const std::array<const char*, 4> CleanUpKeys = {NotUsedTagsKey, ShapesStylesKey, ZeroKey, ZeroInFontKey};

CheckState CleanUpSummary(const std::array<bool, 4>& boxes) {
    // For example, {true, false, true, false} counts 2, which is neither 0 nor 4, so the result is
    // Mixed.
    int on = 0;
    for (bool box : boxes) on += box ? 1 : 0;
    if (on == 4) return CheckState::On;
    return on == 0 ? CheckState::Off : CheckState::Mixed;
}

// Only On yields true, so every click gives all four boxes the same value.
bool CleanUpFromSummary(CheckState clicked) { return clicked == CheckState::On; }

void ApplySoundRule(SoundSettings& sound, SoundControl changed) {
    // Returns early unless the index is 3 (44100 Hz) and the bit rate is 15 or less. Index 3 with
    // bit rate 8 goes on; bit rate 16 returns.
    if (sound.frequency != 3 || sound.bitrate > 15) return;
    // A frequency change keeps the user's new index and lifts, for example, bit rate 8 to 16. Any
    // other change, None included, drops the index from 3 to 2 and keeps the bit rate.
    if (changed == SoundControl::Frequency)
        sound.bitrate = 16;
    else
        sound.frequency = 2;
}

// The stored rate is per channel, so 128 shows as 256 in stereo and as 128 in mono.
int32_t SoundBitrateText(const SoundSettings& sound) { return sound.mono ? sound.bitrate : sound.bitrate * 2; }

// Indexes 0 and 1 both show 11, because 11025 / 1000 truncates. Index 2 shows 22, and 3 or any
// other index shows 44.
int32_t SoundFrequencyText(int32_t index) { return SoundRateOfIndex(index) / 1000; }

ParameterSet CompletedParameters(ParameterSet params, const ParameterSet& builtIn) {
    // Copies only keys of ParameterKeys, and only when they are absent. A stored value therefore
    // wins over the built-in one, and keys outside the table stay as they are.
    for (const ParameterKey& key : ParameterKeys)
        if (!params.Contains(key.key))
            if (const ParameterValue* value = builtIn.Find(key.key)) params.Set(key.key, *value);
    // Runs after the copy, so its fixed defaults reach only keys that the built-in set lacks too.
    checkParams(params);
    SoundSettings sound{params.GetInt(SoundsBitrateKey), params.GetInt(SoundsFrequencyKey), false};
    // With None the rule never raises the bit rate; only the index can change. For example, bit
    // rate 8 at index 3 leaves index 2.
    ApplySoundRule(sound, SoundControl::None);
    // Written back only when the index changed, so a valid set keeps its stored value and its
    // stored type.
    if (sound.frequency != params.GetInt(SoundsFrequencyKey)) params.Set(SoundsFrequencyKey, sound.frequency);
    return params;
}
