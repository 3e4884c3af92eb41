/*
 * Tests that ParametersWindow writes a ParameterSet into its controls and reads it back unchanged.
 * The built-in preset is loaded from the resources folder and given to each window before a test
 * runs. dataToField fills the controls and adds any missing keys to the caller's set, and
 * fieldsToData reads them back. The tests also cover linked controls: twin boxes, the clean-up
 * summary box and the two coupled sound sliders. They end with pane switching, keyboard focus and
 * the presets pop-up.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QTest>

#include "ParametersWindow.h"
#include "Preset.h"
#include "ValueSlider.h"

namespace {

// Falls back to an empty set when the preset file cannot be read.
ParameterSet BuiltIn() {
    const auto preset = ReadPresetFile(std::filesystem::path(TREVASSE_RESOURCES_DIR) / "Presets" / "default.plist");
    return preset ? preset->parameters : ParameterSet{};
}

// Every value the other way round from the built-in set, some off the
// sliders' steps or ranges.
ParameterSet Unusual() {
    // Starts empty, so every key gets a value from the loop below.
    ParameterSet params;
    // Each key gets a value by its stored type: a Bool is the opposite of the built-in value, an
    // Int is 1 and a Double is 75.6. The lines after the loop then replace some of these.
    for (const ParameterKey& key : ParameterKeys) {
        switch (key.stored) {
            case StoredType::Bool: params.Set(key.key, !BuiltIn().GetBool(key.key)); break;
            case StoredType::Int: params.Set(key.key, int32_t{1}); break;
            case StoredType::Double: params.Set(key.key, 75.6); break;
        }
    }
    // These override the loop's 1 for keys whose controls hold only certain values, so the round
    // trip also covers values a slider or button group cannot show exactly.
    params.Set(RatioInShapesKey, int32_t{40});  // past the slider's end
    params.Set(ReduceTypeInFontsKey, int32_t{2});
    params.Set(CompressTypeKey, int32_t{7});  // no button stands for it
    params.Set(SoundsBitrateKey, int32_t{12});
    params.Set(SoundsFrequencyKey, int32_t{2});
    return params;
}

struct ParametersWindowFixture : ::testing::Test {
    // The built-in set is what dataToField uses to fill in keys that a loaded set lacks.
    ParametersWindowFixture() { window.setBuiltInParameters(BuiltIn()); }
    // Casts without checking, so each helper relies on the key's control really being a
    // ValueSlider or a QCheckBox.
    ValueSlider* Slider(const char* key) { return static_cast<ValueSlider*>(window.control(key)); }
    QCheckBox* Box(const char* key) { return static_cast<QCheckBox*>(window.control(key)); }
    ParametersWindow window;
};

using ParametersWindows = ParametersWindowFixture;

TEST_F(ParametersWindows, ASetWrittenIntoTheControlsReadsBackTheSame) {
    ASSERT_EQ(BuiltIn().GetDouble(JPEGQualityKey), 85.0);
    // Both sets hold every key, so the read-back is compared key by key for values that are
    // ordinary and values that are out of range.
    for (const ParameterSet& set : {BuiltIn(), Unusual()}) {
        ParameterSet loaded = set;
        // dataToField takes the set by reference and may add keys to it; the copy keeps `set`
        // untouched to compare against.
        window.dataToField(loaded);
        EXPECT_EQ(loaded, set);  // whole already: nothing added
        const ParameterSet read = window.fieldsToData();
        for (const ParameterKey& key : ParameterKeys) {
            ASSERT_NE(read.Find(key.key), nullptr) << key.key;
            EXPECT_EQ(*read.Find(key.key), *set.Find(key.key)) << key.key;
        }
    }
}

// An old set with only one key gets every other key from the built-in set. The caller's own set is
// enlarged, and the controls then read back exactly that enlarged set.
TEST_F(ParametersWindows, MissingKeysComeFromTheBuiltInSetAndTheCallerGainsThem) {
    ParameterSet old;
    old.Set(PicturesKey, true);
    window.dataToField(old);
    EXPECT_EQ(old.GetDouble(JPEGQualityKey), 85.0);  // not 0
    EXPECT_TRUE(old.Contains(VideosRatioKey));
    EXPECT_EQ(window.fieldsToData(), old);
    EXPECT_EQ(Slider(JPEGQualityKey)->value(), 85.0);
}

TEST_F(ParametersWindows, TwinBoxesFollowEachOtherAndOnlyDisableTheirGroup) {
    ParameterSet set = BuiltIn();
    window.dataToField(set);
    ASSERT_TRUE(Box(PicturesKey)->isChecked());
    // twin(key) is a second box for the same key. Clicking it unchecks the main box and disables
    // only the pictures group; the shapes ratio slider stays enabled.
    window.twin(PicturesKey)->click();
    EXPECT_FALSE(Box(PicturesKey)->isChecked());
    EXPECT_FALSE(Slider(JPEGQualityKey)->isEnabled());
    EXPECT_FALSE(Box(ForceJPEGKey)->isEnabled());
    EXPECT_TRUE(Slider(RatioInShapesKey)->isEnabled());
    EXPECT_EQ(window.fieldsToData().GetDouble(JPEGQualityKey), 85.0);  // disabled, still written
    Box(PicturesKey)->click();
    EXPECT_TRUE(window.twin(PicturesKey)->isChecked());
    EXPECT_TRUE(Slider(JPEGQualityKey)->isEnabled());
}

// Two clean-up keys on and two off puts the summary box in its mixed state.
TEST_F(ParametersWindows, CleanUpSummaryIsMixedAndAClickSetsAllFour) {
    ParameterSet set = BuiltIn();
    set.Set(ZeroKey, true);
    set.Set(ZeroInFontKey, true);
    set.Set(NotUsedTagsKey, false);
    set.Set(ShapesStylesKey, false);
    window.dataToField(set);
    QCheckBox* summary = window.cleanUpSummary();
    EXPECT_EQ(summary->checkState(), Qt::PartiallyChecked);
    summary->click();
    // The test does not fix which full state a click leads to, so it reads that state back and
    // checks every key in CleanUpKeys against it.
    const bool on = summary->checkState() == Qt::Checked;
    for (const char* key : CleanUpKeys) EXPECT_EQ(window.fieldsToData().GetBool(key), on) << key;
    Box(ZeroKey)->click();
    EXPECT_EQ(summary->checkState(), Qt::PartiallyChecked);
}

TEST_F(ParametersWindows, SoundSlidersKeepTheRuleAndShowTotals) {
    ParameterSet set = BuiltIn();
    set.Set(SoundsBitrateKey, int32_t{128});
    set.Set(SoundsFrequencyKey, int32_t{3});
    window.dataToField(set);
    // The bitrate text starts with 256 for a stored 128 and drops to 128 once the mono box is
    // clicked, so it shows a total rather than the stored value.
    EXPECT_TRUE(window.sliderText(SoundsBitrateKey).startsWith("256"));
    EXPECT_TRUE(window.sliderText(SoundsFrequencyKey).startsWith("44"));
    Box(SoundsMonoKey)->click();
    EXPECT_TRUE(window.sliderText(SoundsBitrateKey).startsWith("128"));

    // Setting the inner QSlider goes through the same path as a drag. A bitrate of 12 pulls the
    // frequency down to step 2, and raising the frequency to step 3 lifts the bitrate to 16.
    Slider(SoundsBitrateKey)->slider()->setValue(12);  // as a drag does
    EXPECT_EQ(window.fieldsToData().GetInt(SoundsFrequencyKey), 2);
    EXPECT_TRUE(window.sliderText(SoundsFrequencyKey).startsWith("22"));
    Slider(SoundsFrequencyKey)->slider()->setValue(3);
    EXPECT_EQ(window.fieldsToData().GetInt(SoundsBitrateKey), 16);
}

TEST_F(ParametersWindows, PanesFollowTheirIdentifierAndAStaleOneShowsTheCurrentSet) {
    window.showPaneWithIdentifier("ParametersVideos");
    EXPECT_EQ(window.currentPane(), Pane::Videos);
    EXPECT_TRUE(window.windowTitle().contains("Videos"));
    // An unknown identifier falls back to the current-set pane instead of leaving the window on a
    // missing pane.
    window.showPaneWithIdentifier("ParametersNoSuchPane");
    EXPECT_EQ(window.currentPaneIdentifier(), "ParametersCurrentSet");
    for (const PaneInfo& info : Panes) {
        const QAction* item = window.paneItem(info.pane);
        // Each pane's toolbar action needs both a drawable 24-pixel icon and a tooltip.
        EXPECT_FALSE(item->icon().pixmap(24).isNull()) << info.icon;
        EXPECT_FALSE(item->toolTip().isEmpty()) << info.icon;
    }
    // Each pane hands the keyboard to its switch box, the current set to a twin.
    window.show();
    // The current-set pane was left showing by the fallback above, so focus goes to the twin of
    // the zlib box.
    EXPECT_EQ(window.focusWidget(), window.twin(UseZLibKey));
    window.showPane(Pane::Sounds);
    EXPECT_EQ(window.focusWidget(), Box(SoundsKey));
}

TEST_F(ParametersWindows, ThePresetsPopUpShowsNamesAndReportsAChoice) {
    // The second argument picks the selected entry, so index 1 shows "Web".
    window.setPresets({{"Default", "default.plist"}, {"Web", "Web.plist"}}, 1);
    QComboBox* popUp = window.presetsPopUp();
    ASSERT_EQ(popUp->count(), 2);
    EXPECT_EQ(popUp->currentText(), "Web");
    int chosen = -1;
    QObject::connect(&window, &ParametersWindow::presetChosen, [&](int index) { chosen = index; });
    // Activating an entry reports its index through presetChosen.
    emit popUp->activated(0);
    EXPECT_EQ(chosen, 0);
    // With no index given, the pop-up is left with nothing selected.
    window.setPresets({{"Default", "default.plist"}}, std::nullopt);
    EXPECT_EQ(popUp->currentIndex(), -1);
}

}  // namespace
