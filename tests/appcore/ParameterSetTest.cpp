/*
 * Tests the ParameterSet store: its fixed key table, the conversions on reading, the defaults
 * checkParams adds, and the clamping done by NormalizedParameters. A set holds each value in the
 * type it was stored with (bool, int32_t or double). GetBool, GetInt and GetDouble convert on
 * read, so one stored value can be read through all three. Each test fills a fresh set, so no
 * state carries over between cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "ParameterRanges.h"
#include "ParameterSet.h"

namespace {

TEST(ParameterSet, KeysAreTheFortyFourInTheWindowsOrder) {
    std::set<std::string> names;
    for (const ParameterKey& key : ParameterKeys) names.insert(key.key);
    // The table holds 44 distinct names, in a fixed order that other tables index into.
    EXPECT_EQ(names.size(), 44u);
    EXPECT_STREQ(ParameterKeys.front().key, "UseZLib");
    EXPECT_STREQ(ParameterKeys[32].key, "JPEGQuality");
    EXPECT_EQ(ParameterKeys[32].stored, StoredType::Double);
    EXPECT_STREQ(ParameterKeys.back().key, "VideosRatio");
    // FindParameterKey returns a pointer into the table itself, here the entry at index 36, or
    // nullptr for a name that is not a key.
    EXPECT_EQ(FindParameterKey("Sounds"), &ParameterKeys[36]);
    EXPECT_EQ(FindParameterKey("name"), nullptr);
}

TEST(ParameterSet, ReadsConvertBetweenTheStoredTypes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        ParameterValue stored;
        bool asBool;
        int32_t asInt;
        double asDouble;
    };
    // A double reads as an int by truncating toward zero, so 75.6 gives 75 and -2.7 gives -2. A
    // value beyond the int32_t range saturates at its limit, and any nonzero value reads true.
    const Case cases[] = {
        {true, true, 1, 1.0},
        {false, false, 0, 0.0},
        {int32_t{-3}, true, -3, -3.0},
        {int32_t{0}, false, 0, 0.0},
        {75.6, true, 75, 75.6},  // an integer read truncates
        {-2.7, true, -2, -2.7},
        {0.0, false, 0, 0.0},
        {1e20, true, std::numeric_limits<int32_t>::max(), 1e20},
        {-1e20, true, std::numeric_limits<int32_t>::min(), -1e20},
    };
    for (const Case& c : cases) {
        ParameterSet params;
        params.Set(JPEGQualityKey, c.stored);
        SCOPED_TRACE(c.asDouble);
        EXPECT_EQ(params.GetBool(JPEGQualityKey), c.asBool);
        EXPECT_EQ(params.GetInt(JPEGQualityKey), c.asInt);
        EXPECT_EQ(params.GetDouble(JPEGQualityKey), c.asDouble);
    }
    ParameterSet params;
    params.Set(JPEGQualityKey, nan);
    // NaN reads as 0 and as false rather than as a converted value.
    EXPECT_EQ(params.GetInt(JPEGQualityKey), 0);
    EXPECT_FALSE(params.GetBool(JPEGQualityKey));
    // A missing key reads false or 0.
    EXPECT_FALSE(params.GetBool(SoundsKey));
    EXPECT_EQ(params.GetInt(SoundsBitrateKey), 0);
    EXPECT_EQ(params.GetDouble(RatioInShapesKey), 0.0);
}

TEST(ParameterSet, CheckParamsCompletesAnOlderSetWithItsNineDefaults) {
    ParameterSet params;
    params.Set(UseZLibKey, true);
    params.Set(SoundsBitrateKey, int32_t{32});
    // checkParams returns false when it had to add keys, and it only adds the ones it has defaults
    // for.
    EXPECT_FALSE(checkParams(params));
    // Present keys keep their values; the other 35 stay missing.
    EXPECT_EQ(params.GetInt(SoundsBitrateKey), 32);
    EXPECT_TRUE(params.GetBool(UseZLibKey));
    EXPECT_FALSE(params.Contains(ShapesKey));
    // Eight of the nine defaults are added here. The ninth, a bit rate of 128, shows only on the
    // fresh set, because this set already holds 32.
    const std::pair<const char*, ParameterValue> expected[] = {
        {ForceJPEGKey, false},       {SoundsKey, false}, {SoundsFrequencyKey, int32_t{3}}, {SoundsMonoKey, false},
        {SoundsStreamingKey, false}, {VideosKey, false}, {VideosBitrateKey, int32_t{80}},  {VideosRatioKey, int32_t{0}},
    };
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        ASSERT_NE(params.Find(key), nullptr);
        EXPECT_EQ(*params.Find(key), value);
    }
    ParameterSet fresh;
    checkParams(fresh);
    EXPECT_EQ(fresh.GetInt(SoundsBitrateKey), 128);
    // Once checkParams has filled a set, a second call finds nothing to add and returns true.
    EXPECT_TRUE(checkParams(fresh));
}

TEST(ParameterRanges, ValuesFromOutsideAreBroughtIntoRangeKeepingTheirType) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* key;
        ParameterValue in;
        ParameterValue out;
    };
    // Each numeric setting is clamped into its own range, and the result keeps the type it came
    // in: an int_32t stays an int32_t and a double stays a double. NaN JPEG quality becomes 1, the
    // bottom of its range. A sound frequency index outside 0 to 3 becomes 3. Bool settings and
    // compress types are passed through.
    const Case cases[] = {
        {RatioInShapesKey, int32_t{-4}, int32_t{0}},
        {RatioInShapesKey, int32_t{3}, int32_t{3}},
        {RatioInFontsKey, -1.5, 0.0},
        {RatioInPicturesKey, int32_t{500}, int32_t{98}},
        {AllToSpriteRatioKey, int32_t{-1}, int32_t{0}},
        {VideosRatioKey, int32_t{150}, int32_t{100}},
        {VideosRatioKey, int32_t{101}, int32_t{100}},
        {VideosRatioKey, int32_t{-5}, int32_t{0}},
        {SoundsFrequencyKey, int32_t{7}, int32_t{3}},  // 44100 Hz, as any other index means
        {SoundsFrequencyKey, int32_t{-1}, int32_t{3}},
        {SoundsFrequencyKey, int32_t{1}, int32_t{1}},
        {SoundsBitrateKey, int32_t{-64}, int32_t{8}},
        {SoundsBitrateKey, int32_t{2000000000}, int32_t{160}},
        {JPEGQualityKey, 75.6, 75.6},
        {JPEGQualityKey, 250.0, 100.0},
        {JPEGQualityKey, nan, 1.0},
        {ReduceJoinAngleInShapesKey, int32_t{130}, int32_t{100}},
        {ReduceDeviationInFontsKey, int32_t{-10}, int32_t{0}},
        {VideosBitrateKey, int32_t{0}, int32_t{8}},
        {ShapesKey, true, true},                    // not a numeric setting
        {CompressTypeKey, int32_t{5}, int32_t{5}},  // any value means something
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ParameterSet params;
        params.Set(c.key, c.in);
        const ParameterSet normalized = NormalizedParameters(params);
        ASSERT_NE(normalized.Find(c.key), nullptr);
        EXPECT_EQ(*normalized.Find(c.key), c.out);
    }
    // Normalising never adds a key that was missing.
    EXPECT_FALSE(NormalizedParameters(ParameterSet{}).Contains(VideosRatioKey));
}

}  // namespace
