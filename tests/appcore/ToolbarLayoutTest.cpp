#include <gtest/gtest.h>

#include <functional>

#include "LocalizedStrings.h"
#include "ParameterControls.h"
#include "ToolbarItems.h"
#include "ToolbarLayout.h"

namespace {

using Items = std::vector<std::string>;

constexpr const char* Sep = SeparatorItemIdentifier;
constexpr const char* Space = SpaceItemIdentifier;
constexpr const char* Flex = FlexibleSpaceItemIdentifier;
constexpr const char* Custom = CustomizeItemIdentifier;

constexpr const char* Allowed[] = {"A", "B", "C", Custom, Flex, Space, Sep};
constexpr const char* Defaults[] = {"A", Sep, "B"};
const ToolbarDescription Small{Allowed, Defaults};

TEST(ToolbarLayout, AStoredLayoutIsCleanedNeverRefused) {
    struct Case {
        Items stored;
        Items cleaned;
    };
    const Case cases[] = {
        {{}, {}},  // the user emptied the toolbar
        {{"B", "A"}, {"B", "A"}},
        {{"A", "Gone", "B"}, {"A", "B"}},
        {{"A", "A", "B", "A"}, {"A", "B"}},
        {{Sep, "A", Sep, Sep, Flex, Flex, Space}, {Sep, "A", Sep, Sep, Flex, Flex, Space}},
        {{"", Custom, "a", Custom}, {Custom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stored));
        EXPECT_EQ(ToolbarLayout(Small, c.stored).items(), c.cleaned);
    }
    EXPECT_EQ(ToolbarLayout(Small).items(), (Items{"A", Sep, "B"}));
}

TEST(ToolbarLayout, EditsKeepEachItemOnceAndMoveItemsWhereTheyAreDropped) {
    ToolbarLayout layout(Small);
    struct Step {
        const char* what;
        std::function<bool(ToolbarLayout&)> edit;  // false: refused
        bool done;
        Items after;
    };
    const auto insert = [](size_t at, const char* item) {
        return [=](ToolbarLayout& l) { return l.insert(at, item); };
    };
    const auto move = [](size_t from, size_t to) { return [=](ToolbarLayout& l) { return l.move(from, to), true; }; };
    const auto remove = [](size_t at) { return [=](ToolbarLayout& l) { return l.remove(at), true; }; };
    const Step steps[] = {
        {"insert C", insert(1, "C"), true, {"A", "C", Sep, "B"}},
        {"insert A again", insert(0, "A"), false, {"A", "C", Sep, "B"}},
        {"insert unknown", insert(0, "Gone"), false, {"A", "C", Sep, "B"}},
        {"separator past the end", insert(99, Sep), true, {"A", "C", Sep, "B", Sep}},
        {"first to fourth", move(0, 3), true, {"C", Sep, "B", "A", Sep}},
        {"last to first", move(4, 0), true, {Sep, "C", Sep, "B", "A"}},
        {"past the end", move(1, 99), true, {Sep, Sep, "B", "A", "C"}},
        {"from past the end", move(9, 0), true, {Sep, Sep, "B", "A", "C"}},
        {"remove", remove(2), true, {Sep, Sep, "A", "C"}},
        {"remove past the end", remove(9), true, {Sep, Sep, "A", "C"}},
        {"B again", insert(0, "B"), true, {"B", Sep, Sep, "A", "C"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.edit(layout), step.done);
        EXPECT_EQ(layout.items(), step.after);
    }
    EXPECT_FALSE(layout.canInsert("C"));
    EXPECT_TRUE(layout.canInsert(Flex));
    layout.reset();
    EXPECT_EQ(layout.items(), (Items{"A", Sep, "B"}));
}

// Both toolbars start with items they allow, and every item they allow has
// a name in the customisation dialog.
TEST(ToolbarLayout, TheProgramsToolbarsStartWithAllowedItemsThatAllHaveNames) {
    const auto named = [](std::string_view identifier) {
        if (const ToolbarItemTexts* standard = StandardToolbarItem(identifier)) return standard->paletteKey;
        for (const MainToolbarEntry& entry : MainToolbarEntries)
            if (identifier == entry.texts.identifier) return entry.texts.paletteKey;
        if (identifier == PresetsItemIdentifier) return PresetsItemTexts.paletteKey;
        for (const PaneInfo& pane : Panes)
            if (identifier == pane.identifier) return pane.labelKey;
        return "";
    };
    for (const ToolbarDescription* description : {&MainToolbarDescription(), &ParametersToolbarDescription()}) {
        const Items defaults(description->defaults.begin(), description->defaults.end());
        EXPECT_EQ(ToolbarLayout(*description).items(), defaults);
        EXPECT_EQ(ToolbarLayout(*description, defaults).items(), defaults);
        for (const char* identifier : description->allowed) {
            const std::string key = named(identifier);
            EXPECT_NE(LocalizedString(key), key) << identifier;
        }
    }
}

}  // namespace
