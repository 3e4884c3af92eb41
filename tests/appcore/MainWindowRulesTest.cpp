/*
 * Tests the rules that turn a MainWindowState snapshot into menu and toolbar states, along with
 * the pane-resizing and quality-tag helpers. Each test copies the default state or Idle() and
 * changes a few fields, then checks ValidateMenuItem and the toolbar functions against tables of
 * expected enabled flags and check marks. Toolbar results are also compared with the menu item
 * that MenuTagOfToolbarItem pairs each toolbar item with, so the two stay in step.
 */
#include <gtest/gtest.h>

#include "MainWindowRules.h"

namespace {

// A busy but not running window: tasks listed and one selected, both movies loaded, a user's
// preset current at index 1 of 3, and recent documents present. With most items enabled here,
// changing one field shows its effect on its own.
MainWindowState Idle() {
    MainWindowState s;
    s.taskListEmpty = false;
    s.taskSelected = true;
    s.previewResult = true;
    s.movieLoaded = true;
    s.optimisedMovieLoaded = true;
    s.currentPresetIsDefault = false;
    s.presetCount = 3;
    s.currentPresetIndex = 1;
    s.recentDocuments = true;
    return s;
}

TEST(MainWindowRules, ARunDisablesEveryMenuItemAndToolbarItem) {
    MainWindowState s = Idle();
    // A run overrides every other field, so the rest of Idle() stays as it is.
    s.running = true;
    // Tag 999 belongs to no other case, so the run rule must also cover tags the rules do not
    // otherwise know.
    for (int tag : {11, 121, 13, 15, 16, 17, 181, 32, 33, 41, 44, 431, 433, 51, 52, 531, 54, 310, 999}) {
        SCOPED_TRACE(tag);
        const MenuItemState item = ValidateMenuItem(tag, s);
        EXPECT_FALSE(item.enabled);
        // During a run no check mark is reported at all, not even one that would be unchanged.
        EXPECT_FALSE(item.checked.has_value());
    }
    for (ToolbarItem t :
         {ToolbarItem::Open, ToolbarItem::Save, ToolbarItem::SaveAs, ToolbarItem::SWFInfo, ToolbarItem::Preview,
          ToolbarItem::OptimizeAll, ToolbarItem::ShowPrefs, ToolbarItem::Customize, ToolbarItem::Other}) {
        EXPECT_FALSE(IsToolbarItemEnabled(t, s));
    }
}

TEST(MainWindowRules, MenuItemsFollowTheState) {
    // Default-constructed, so every flag is false and the quality and layout fields keep their
    // defaults.
    const MainWindowState empty;  // nothing in the list, nothing loaded, default preset current
    MainWindowState listed = empty;
    listed.taskListEmpty = false;
    MainWindowState selected = listed;
    selected.taskSelected = true;
    MainWindowState previewed = Idle();
    previewed.inputPlayerQuality = 1;
    previewed.layout = 2;
    MainWindowState edited = previewed;  // a preset of the user's is current, the settings window open
    edited.parametersWindowOpen = true;
    edited.overviewShown = true;
    edited.layout = 0;
    edited.inputPlayerQuality = 0;
    MainWindowState alone = selected;  // the input movie loaded by Play, no optimised one
    alone.movieLoaded = true;
    alone.layout = 1;

    struct Case {
        const char* state;
        const MainWindowState* s;
        int tag;
        bool enabled;
        std::optional<bool> checked;
    };
    // An empty optional means ValidateMenuItem leaves the item's check mark as it is; a value
    // means it sets the mark.
    const std::optional<bool> keep;
    // The quality items 431 to 433 check exactly one at a time: inputPlayerQuality 1 checks 432
    // and 0 checks 431, while the default state checks 433. For 531 and 532, layout 0 checks 531
    // and layouts 1 and 2 check 532. With three presets and index 1 current, 311 is checked and
    // 313 lies past the list.
    const Case cases[] = {
        {"empty", &empty, 11, true, keep},           {"empty", &empty, 13, false, keep},
        {"empty", &empty, 15, false, keep},          {"empty", &empty, 16, false, keep},
        {"empty", &empty, 17, false, keep},          {"empty", &empty, 182, false, keep},
        {"empty", &empty, 32, false, keep},          {"empty", &empty, 33, true, keep},
        {"empty", &empty, 44, false, keep},          {"empty", &empty, 431, false, false},
        {"empty", &empty, 432, false, false},        {"empty", &empty, 433, false, true},
        {"empty", &empty, 51, true, false},          {"empty", &empty, 531, false, true},
        {"empty", &empty, 532, false, false},        {"listed", &listed, 17, true, keep},
        {"listed", &listed, 182, true, keep},        {"listed", &listed, 181, false, keep},
        {"listed", &listed, 16, false, keep},        {"selected", &selected, 15, true, keep},
        {"selected", &selected, 16, true, keep},     {"selected", &selected, 183, true, keep},
        {"selected", &selected, 44, true, keep},     {"selected", &selected, 41, false, keep},
        {"selected", &selected, 13, false, keep},    {"previewed", &previewed, 13, true, keep},
        {"previewed", &previewed, 14, true, keep},   {"previewed", &previewed, 45, true, keep},
        {"previewed", &previewed, 432, true, true},  {"previewed", &previewed, 433, true, false},
        {"previewed", &previewed, 531, true, false}, {"previewed", &previewed, 532, true, true},
        {"previewed", &previewed, 310, true, false}, {"previewed", &previewed, 311, true, true},
        {"previewed", &previewed, 313, true, keep},  // past the presets list
        {"edited", &edited, 32, true, keep},         {"edited", &edited, 34, true, keep},
        {"edited", &edited, 51, true, true},         {"edited", &edited, 52, true, true},
        {"edited", &edited, 431, true, true},        {"edited", &edited, 531, true, true},
        {"alone", &alone, 41, true, keep},           {"alone", &alone, 433, true, true},
        {"alone", &alone, 531, false, false},        {"alone", &alone, 532, false, true},
        {"empty", &empty, 121, false, keep},         {"previewed", &previewed, 121, true, keep},
        {"empty", &empty, 54, true, keep},
    };
    for (const Case& c : cases) {
        // The state's name and the tag together identify a failing row, because one tag appears
        // under several states.
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.tag));
        const MenuItemState item = ValidateMenuItem(c.tag, *c.s);
        EXPECT_EQ(item.enabled, c.enabled);
        EXPECT_EQ(item.checked, c.checked);
    }
}

TEST(MainWindowRules, SaveAndDeleteOfThePresetNeedACurrentPresetOfTheUsers) {
    MainWindowState s = Idle();
    // presetCount is still 3, so an index of -1 alone must disable both items, even though
    // currentPresetIsDefault is false.
    s.currentPresetIndex = -1;  // a stored current preset that no longer exists
    EXPECT_FALSE(ValidateMenuItem(32, s).enabled);
    EXPECT_FALSE(ValidateMenuItem(34, s).enabled);
    s.currentPresetIndex = 0;
    s.currentPresetIsDefault = true;
    // Item 34 stays off for the default preset even when the index is valid.
    EXPECT_FALSE(ValidateMenuItem(34, s).enabled);
}

TEST(MainWindowRules, ToolbarItemsPairWithTheirMenuItems) {
    const MainWindowState empty;
    MainWindowState selected = empty;
    selected.taskListEmpty = false;
    selected.taskSelected = true;
    MainWindowState running = Idle();
    running.running = true;
    MainWindowState open = Idle();
    open.parametersWindowOpen = true;
    // The five states cover nothing loaded, a selection, the idle window, a run and an open
    // settings window. Each therefore drives both the enabled and the selected result both ways.
    for (const MainWindowState& state : {empty, selected, Idle(), running, open}) {
        for (ToolbarItem item :
             {ToolbarItem::Open, ToolbarItem::Save, ToolbarItem::SaveAs, ToolbarItem::SWFInfo, ToolbarItem::Preview,
              ToolbarItem::OptimizeAll, ToolbarItem::ShowPrefs, ToolbarItem::Customize}) {
            const int tag = MenuTagOfToolbarItem(item);
            SCOPED_TRACE(tag);
            // Each toolbar item must be enabled exactly when its paired menu item is.
            EXPECT_EQ(IsToolbarItemEnabled(item, state), ValidateMenuItem(tag, state).enabled);
            // Only the settings item is ever shown selected, as its menu item's check mark is.
            EXPECT_EQ(IsToolbarItemSelected(item, state),
                      item == ToolbarItem::ShowPrefs && ValidateMenuItem(tag, state).checked == true);
        }
    }
    EXPECT_EQ(MenuTagOfToolbarItem(ToolbarItem::Save), 13);
    EXPECT_EQ(MenuTagOfToolbarItem(ToolbarItem::SWFInfo), 15);
    EXPECT_EQ(MenuTagOfToolbarItem(ToolbarItem::ShowPrefs), 51);
    // The tooltip key depends only on whether the settings window is open.
    EXPECT_STREQ(ShowPrefsTooltipKey(empty), "ShowCompressionSettingsTooltip");
    EXPECT_STREQ(ShowPrefsTooltipKey(open), "HideCompressionSettingsTooltip");
}

TEST(MainWindowRules, PresetItemsByIndexNeverMeetOtherItems) {
    MainWindowState s = Idle();
    // Index 121 is also a menu tag number in the other tests. Validating it as a preset item must
    // still give a preset's result.
    s.presetCount = 200;
    s.currentPresetIndex = 121;
    // With no movie loaded the quality item is disabled, which shows it is still judged by the
    // quality rule and not by the preset at 121.
    s.movieLoaded = false;
    EXPECT_EQ(ValidatePresetItem(121, s).checked, true);
    EXPECT_TRUE(ValidatePresetItem(121, s).enabled);
    EXPECT_EQ(ValidatePresetItem(3, s).checked, false);
    EXPECT_FALSE(ValidateMenuItem(MenuTag::QualityLow, s).enabled);  // still the quality item
    s.running = true;
    EXPECT_FALSE(ValidatePresetItem(121, s).enabled);
}

TEST(MainWindowRules, QualityItemsSetTheirQuality) {
    EXPECT_EQ(QualityOfMenuTag(431), 0);
    EXPECT_EQ(QualityOfMenuTag(432), 1);
    EXPECT_EQ(QualityOfMenuTag(433), 2);
    // An unknown tag falls back to quality 2, the same as 433.
    EXPECT_EQ(QualityOfMenuTag(7), 2);
}

TEST(MainWindowRules, SplitViewGrowsTheUpperPaneAndShrinksTheLowerWithinTheirMinimums) {
    struct Case {
        int height;
        PaneHeights old;
        int divider;
        PaneHeights expected;
    };
    // The old heights plus the divider add up to 501. At height 301 only 300 remains for the
    // panes, and the lower pane cannot drop below 134, so the upper pane gets 300 - 134 = 166. At
    // 331 the upper pane is raised to its minimum of 51 and the lower gets 279. At 150 the lower
    // pane's 134 leaves 15 for the upper. At 100 the upper pane bottoms out at 1 and the lower
    // gets 98. Zero or negative sizes give {1, 1}, whatever the divider.
    const Case cases[] = {
        {501, {200, 300}, 1, {200, 300}},  // unchanged
        {601, {200, 300}, 1, {300, 300}},  // grown by 100: all to the upper pane
        {401, {200, 300}, 1, {200, 200}},  // shrunk by 100: all from the lower pane
        {301, {200, 300}, 1, {166, 134}},  // the lower pane stops at its minimum
        {331, {20, 300}, 1, {51, 279}},    // a grown window lifts the upper pane to its minimum
        {150, {200, 300}, 1, {15, 134}},   // only the lower pane's minimum fits
        {100, {200, 300}, 1, {1, 98}},     // too small for both: nothing under 1
        {0, {200, 300}, 9, {1, 1}},       {-5, {0, 0}, -3, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(ResizePanes(c.height, c.old, c.divider), c.expected);
    }
}

}  // namespace
