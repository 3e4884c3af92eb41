#include "MainWindowRules.h"

#include <algorithm>

namespace {

MenuItemState Enabled(bool enabled, std::optional<bool> checked = std::nullopt) { return {enabled, checked}; }

}  // namespace

MenuItemState ValidateMenuItem(int tag, const MainWindowState& s) {
    if (s.running) {
        return Enabled(false);
    }
    const bool loaded = s.movieLoaded;
    switch (tag) {
        case 13:
        case 14: return Enabled(s.previewResult);
        case 15: return Enabled(s.previewResult || s.taskSelected);
        case 16:
        case 181:
        case 183: return Enabled(s.taskSelected);
        case 17:
        case 182: return Enabled(!s.taskListEmpty);
        case 32:
        case 34: return Enabled(!s.currentPresetIsDefault && s.currentPresetIndex >= 0);
        case 41:
        case 42:
        case 45: return Enabled(loaded);
        case 44: return Enabled(loaded || s.taskSelected);
        case MenuTag::QualityLow: return Enabled(loaded, loaded && s.inputPlayerQuality == 0);
        case MenuTag::QualityMedium: return Enabled(loaded, loaded && s.inputPlayerQuality == 1);
        case MenuTag::QualityHigh: return Enabled(loaded, !loaded || s.inputPlayerQuality == 2);
        case 51: return Enabled(true, s.parametersWindowOpen);
        case 52: return Enabled(true, s.overviewShown);
        case 531: return Enabled(s.optimisedMovieLoaded, s.layout == 0);
        case 532: return Enabled(s.optimisedMovieLoaded, s.layout == 1 || s.layout == 2);
        default: break;
    }
    if (tag >= MenuTag::FirstPreset && tag < MenuTag::FirstPreset + s.presetCount) {
        return Enabled(true, tag - MenuTag::FirstPreset == s.currentPresetIndex);
    }
    return Enabled(true);
}

int QualityOfMenuTag(int tag) {
    switch (tag) {
        case MenuTag::QualityLow: return 0;
        case MenuTag::QualityMedium: return 1;
        default: return 2;
    }
}

bool IsToolbarItemEnabled(ToolbarItem item, const MainWindowState& s) {
    if (s.running) {
        return false;
    }
    switch (item) {
        case ToolbarItem::Save:
        case ToolbarItem::SaveAs: return s.previewResult;
        case ToolbarItem::SWFInfo: return s.previewResult || s.taskSelected;
        case ToolbarItem::Preview: return s.taskSelected;
        case ToolbarItem::OptimizeAll: return !s.taskListEmpty;
        case ToolbarItem::Open:
        case ToolbarItem::ShowPrefs:
        case ToolbarItem::Other: break;
    }
    return true;
}

const char* ShowPrefsTooltipKey(const MainWindowState& s) {
    return s.parametersWindowOpen ? "HideCompressionSettingsTooltip" : "ShowCompressionSettingsTooltip";
}

PaneHeights ResizePanes(int height, PaneHeights old, int divider) {
    const int room = std::max(height - std::max(divider, 0), 2);
    PaneHeights result;
    if (room > old.upper + old.lower) {
        result.lower = old.lower;
        result.upper = room - old.lower;
        if (result.upper < UpperPaneMinimum) {
            result.upper = UpperPaneMinimum;
            result.lower = room - UpperPaneMinimum;
        }
    } else {
        result.upper = old.upper;
        result.lower = room - old.upper;
        if (result.lower < LowerPaneMinimum) {
            result.lower = LowerPaneMinimum;
            result.upper = room - LowerPaneMinimum;
        }
    }
    // Too small for both minimums: the lower pane keeps what it can.
    result.upper = std::max(result.upper, 1);
    result.lower = std::clamp(result.lower, 1, room - 1);
    result.upper = std::min(result.upper, room - result.lower);
    return result;
}
