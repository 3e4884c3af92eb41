// The items of the program's two customisable toolbars: the main window's
// commands and the parameters window's presets pop-up and panes, with the
// text keys of their labels, their names in the customisation dialog and
// their tool tips.
#pragma once

#include <array>
#include <string_view>

#include "MainWindowRules.h"
#include "ToolbarLayout.h"

struct ToolbarItemTexts {
    const char* identifier;
    const char* labelKey;
    const char* paletteKey;  // its name in the customisation dialog
    const char* tooltipKey;
};

struct MainToolbarEntry {
    ToolbarItem item;
    ToolbarItemTexts texts;  // the settings item's tool tip follows the window's state
};
extern const std::array<MainToolbarEntry, 8> MainToolbarEntries;

// The texts of the items that every toolbar offers (the gaps and the
// customise button); null for any other identifier.
const ToolbarItemTexts* StandardToolbarItem(std::string_view identifier);

inline constexpr const char* PresetsItemIdentifier = "ParametersPresets";
extern const ToolbarItemTexts PresetsItemTexts;

const ToolbarDescription& MainToolbarDescription();
// The presets pop-up and the panes (by their identifiers) first.
const ToolbarDescription& ParametersToolbarDescription();
