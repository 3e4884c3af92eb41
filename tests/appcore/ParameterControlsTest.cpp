/*
 * Tests the tables that describe the settings window and the sound rules it enforces. Controls
 * must line up entry by entry with ParameterKeys, so an index in one means the same setting in the
 * other. ControlGroups and Panes refer to controls by key through FindControl, and the tests check
 * that every such key resolves to a control of the right kind and pane. The sound tests tie the
 * window's text, ApplySoundRule and CompletedParameters to SoundLimitsOf from PassArguments.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ParameterControls.h"
#include "PassArguments.h"

namespace {

TEST(ParameterControls, EverySettingHasOneControlAndGroupsStayOnTheirPane) {
    std::set<std::string> seen;
    for (size_t i = 0; i < Controls.size(); ++i) {
        EXPECT_STREQ(Controls[i].key, ParameterKeys[i].key);
        const StoredType stored = ParameterKeys[i].stored;
        const ControlKind kind = Controls[i].kind;
        // A Bool setting must have a check box and a Double one a double slider; the check runs
        // both ways, so no other pairing is allowed.
        EXPECT_EQ(stored == StoredType::Bool, kind == ControlKind::Box) << Controls[i].key;
        EXPECT_EQ(stored == StoredType::Double, kind == ControlKind::DoubleSlider) << Controls[i].key;
        EXPECT_EQ(kind == ControlKind::Choice, !Controls[i].choices.empty()) << Controls[i].key;
        seen.insert(Controls[i].key);
    }
    // Every key appears once, so FindControl can never match two controls.
    EXPECT_EQ(seen.size(), Controls.size());
    for (const ControlGroup& group : ControlGroups) {
        const ControlInfo* box = FindControl(group.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->kind, ControlKind::Box);
        for (const char* dependent : group.dependents) {
            ASSERT_NE(FindControl(dependent), nullptr) << dependent;
            // A dependent on another pane would be enabled or disabled by a box the user cannot
            // see.
            EXPECT_EQ(FindControl(dependent)->pane, box->pane) << dependent;
        }
    }
}

TEST(ParameterControls, EachPaneFocusesASwitchBoxOfItsOwn) {
    for (const PaneInfo& info : Panes) {
        const ControlInfo* focus = FindControl(info.focusKey);
        ASSERT_NE(focus, nullptr) << info.identifier;
        EXPECT_EQ(focus->kind, ControlKind::Box) << info.identifier;
        // The current-set pane may focus a box from any pane; every other pane must focus one of
        // its own.
        if (info.pane != Pane::CurrentSet) {
            EXPECT_EQ(focus->pane, info.pane) << info.identifier;
        }
    }
}

TEST(ParameterControls, AStoredPaneThatNamesNoPaneShowsTheCurrentSet) {
    EXPECT_EQ(PaneOfIdentifier("ParametersSounds"), Pane::Sounds);
    EXPECT_EQ(PaneOfIdentifier("ParametersVideos"), Pane::Videos);
    // The match is exact and case-sensitive, and anything unmatched, including an empty string,
    // falls back to CurrentSet.
    for (const char* stale : {"", "ParametersFilters", "parameterssounds"})
        EXPECT_EQ(PaneOfIdentifier(stale), Pane::CurrentSet) << stale;
}

TEST(ParameterControls, CleanUpSummaryIsMixedUnlessAllAgree) {
    EXPECT_EQ(CleanUpSummary({true, true, true, true}), CheckState::On);
    EXPECT_EQ(CleanUpSummary({false, false, false, false}), CheckState::Off);
    EXPECT_EQ(CleanUpSummary({true, false, true, false}), CheckState::Mixed);
    EXPECT_EQ(CleanUpSummary({false, false, false, true}), CheckState::Mixed);
    // Only a summary of On turns clean-up on; Mixed counts as off.
    EXPECT_TRUE(CleanUpFromSummary(CheckState::On));
    EXPECT_FALSE(CleanUpFromSummary(CheckState::Mixed));
    EXPECT_FALSE(CleanUpFromSummary(CheckState::Off));
}

TEST(ParameterControls, SoundRuleNeverPairs44kHzWithALowBitRate) {
    struct Case {
        SoundSettings before;
        SoundControl changed;
        int32_t bitrate, frequency;
    };
    // The bit rate is a stored value and the frequency an index whose 3 is 44 kHz. At index 3 the
    // bit rate must be at least 16. Moving the bit rate down to 12 therefore drops the frequency
    // to 2, while moving the frequency up raises 12 or 15 to 16. With no control named, the bit
    // rate wins. A pair already within the rule, like 8 at index 2, is left alone.
    const Case cases[] = {
        {{12, 3}, SoundControl::Bitrate, 12, 2},    // bit rate moved down: frequency drops
        {{12, 3}, SoundControl::Frequency, 16, 3},  // frequency moved up: bit rate rises
        {{12, 3}, SoundControl::None, 12, 2},       // a loaded set keeps its bit rate
        {{16, 3}, SoundControl::Bitrate, 16, 3},   {{15, 3}, SoundControl::Frequency, 16, 3},
        {{8, 2}, SoundControl::Frequency, 8, 2},
    };
    for (const Case& c : cases) {
        SoundSettings sound = c.before;
        ApplySoundRule(sound, c.changed);
        EXPECT_EQ(sound.bitrate, c.bitrate) << c.before.bitrate << "/" << c.before.frequency;
        EXPECT_EQ(sound.frequency, c.frequency) << c.before.bitrate << "/" << c.before.frequency;
    }
    // With the third field false the shown bit rate is doubled: 128 appears as 256.
    EXPECT_EQ(SoundBitrateText({128, 3, false}), 256);
    EXPECT_EQ(SoundBitrateText({128, 3, true}), 128);
}

// The slider's text names the rate that the re-encoder is given, also for
// the lowest index, which MP3 cannot write as 5.5 kHz.
TEST(ParameterControls, SampleRateTextIsTheRateWritten) {
    // Index 0 shows 11 like index 1, because SoundLimitsOf gives both 11025 Hz. 11025 / 1000 is 11
    // in integer division, as 22050 gives 22 and 44100 gives 44.
    const int32_t shown[] = {11, 11, 22, 44};
    for (int32_t index = 0; index < 4; ++index) {
        ParameterSet params;
        params.Set(SoundsFrequencyKey, index);
        EXPECT_EQ(SoundFrequencyText(index), shown[index]) << index;
        EXPECT_EQ(SoundFrequencyText(index), SoundLimitsOf(params).MaxRate / 1000) << index;
    }
}

TEST(ParameterControls, MissingKeysComeFromTheBuiltInSetThenTheFixedDefaults) {
    ParameterSet builtIn;
    builtIn.Set(JPEGQualityKey, 80.0);
    builtIn.Set(ShapesKey, true);
    builtIn.Set(SoundsBitrateKey, int32_t{64});

    ParameterSet old;  // a preset from before the sound settings, without a JPEG quality
    old.Set(ShapesKey, false);
    old.Set(SoundsFrequencyKey, int32_t{3});
    old.Set(SoundsBitrateKey, int32_t{8});
    // A key is taken from the built-in set only when the old set lacks it, and from the fixed
    // defaults only when neither has it. The sound rule then runs on the result, so bit rate 8 at
    // index 3 leaves frequency index 2.
    const ParameterSet done = CompletedParameters(old, builtIn);
    EXPECT_EQ(done.GetDouble(JPEGQualityKey), 80.0);
    EXPECT_FALSE(done.GetBool(ShapesKey));
    EXPECT_EQ(done.GetInt(SoundsBitrateKey), 8);
    EXPECT_EQ(done.GetInt(SoundsFrequencyKey), 2);  // the sound rule holds
    EXPECT_EQ(done.GetInt(VideosBitrateKey), 80);   // neither set has it
    EXPECT_TRUE(done.Contains(ForceJPEGKey));

    // A whole set that keeps the rule comes back as it was.
    ParameterSet whole = CompletedParameters({}, builtIn);
    // Completing an already whole set, with an empty built-in set, must not change any value.
    EXPECT_EQ(CompletedParameters(whole, {}), whole);
}

}  // namespace
