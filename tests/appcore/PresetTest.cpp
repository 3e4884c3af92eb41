#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ParameterControls.h"
#include "ParameterRanges.h"
#include "Preset.h"
#include "PresetsFolder.h"
#include "TaskRecord.h"
#include "TempFolder.h"
#include "TestMovies.h"

namespace {

TEST(Preset, FileRoundTripKeepsTypesValuesAndName) {
    Preset preset;
    preset.name = "Small \"web\" files";
    preset.parameters.Set(UseZLibKey, true);
    preset.parameters.Set(CompressTypeKey, int32_t{0});
    preset.parameters.Set(RatioInShapesKey, int32_t{-2});
    preset.parameters.Set(JPEGQualityKey, 75.6);
    preset.parameters.Set(VideosRatioKey, int32_t{100});
    TempFolder folder;
    const auto path = folder / "Small.plist";
    ASSERT_TRUE(WritePresetFile(path, preset));
    const auto read = ReadPresetFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, preset.name);
    EXPECT_EQ(read->parameters, preset.parameters);
    // The parameters come in the window's order, then the name.
    const PropertyDictionary dictionary = DictionaryOfPreset(preset);
    ASSERT_EQ(dictionary.size(), 6u);
    EXPECT_EQ(dictionary[0].key, "UseZLib");
    EXPECT_EQ(dictionary[3].key, "JPEGQuality");
    EXPECT_EQ(dictionary[5].key, "name");
}

TEST(Preset, EntriesThatAreNoParametersAreLeftOut) {
    const PropertyDictionary dictionary = {
        {"Shapes", true},
        {"RatioInShapes", int64_t{1} << 40},  // saturated to 32 bits
        {"SoundsBitrate", int64_t{-5000000000}},
        {"Pictures", std::string("yes")},  // not a number
        {"Unknown", int64_t{3}},
        {"name", std::string("Hand made")},
    };
    const Preset preset = PresetFromDictionary(dictionary);
    EXPECT_EQ(preset.name, "Hand made");
    EXPECT_TRUE(preset.parameters.GetBool(ShapesKey));
    EXPECT_EQ(preset.parameters.GetInt(RatioInShapesKey), INT32_MAX);
    EXPECT_EQ(preset.parameters.GetInt(SoundsBitrateKey), INT32_MIN);
    EXPECT_FALSE(preset.parameters.Contains(PicturesKey));
    EXPECT_FALSE(preset.parameters.Contains("Unknown"));
}

TEST(Preset, UnreadableFilesGiveNothing) {
    TempFolder folder;
    EXPECT_FALSE(ReadPresetFile(folder / "none.plist"));
    WriteFile(folder / "bad.plist", Bytes{'n', 'o'});
    EXPECT_FALSE(ReadPresetFile(folder / "bad.plist"));
}

// Every built-in preset: exactly the 44 keys, each stored as the window
// stores it and with a value the window can show, and a display name.
TEST(Preset, EveryBuiltInPresetHoldsExactlyTheKeysWithValidValues) {
    const std::filesystem::path folder = std::filesystem::path(TREVASSE_RESOURCES_DIR) / "Presets";
    std::map<std::string, std::string> names;  // file: display name
    for (const PresetEntry& entry : ListPresets(folder)) names[entry.file] = entry.name;
    EXPECT_EQ(names,
              (std::map<std::string, std::string>{
                  {"default.plist", "Default"}, {"lossless.plist", "Lossless"}, {"smallest.plist", "Smallest"}}));

    for (const auto& [file, name] : names) {
        SCOPED_TRACE(file);
        const auto dictionary = ReadPropertyListFile(folder / file);
        ASSERT_TRUE(dictionary);
        std::set<std::string> keys;
        for (const PropertyEntry& entry : *dictionary) EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
        std::set<std::string> expected{FileNameKey};
        for (const ParameterKey& key : ParameterKeys) expected.insert(key.key);
        EXPECT_EQ(keys, expected);

        const Preset preset = PresetFromDictionary(*dictionary);
        for (const ParameterKey& key : ParameterKeys) {
            SCOPED_TRACE(key.key);
            const ParameterValue* value = preset.parameters.Find(key.key);
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->index(), static_cast<size_t>(key.stored));
            const ControlInfo* control = FindControl(key.key);
            ASSERT_NE(control, nullptr);
            if (control->kind == ControlKind::Choice) {
                EXPECT_GE(preset.parameters.GetInt(key.key), 0);
                EXPECT_LT(preset.parameters.GetInt(key.key), static_cast<int32_t>(control->choices.size()));
            }
        }
        ParameterSet completed = preset.parameters;
        EXPECT_TRUE(checkParams(completed));
        // Within the ranges, and the sound rule holds as loaded.
        EXPECT_EQ(NormalizedParameters(preset.parameters), preset.parameters);
        EXPECT_EQ(CompletedParameters(preset.parameters, preset.parameters), preset.parameters);
    }
}

}  // namespace
