#include "MainWindowRules.h"

#include <algorithm>

namespace {

MenuItemState Enabled(bool enabled, std::optional<bool> checked = std::nullopt) { return {enabled, checked}; }

}  // namespace

MenuItemState ValidateMenuItem(int tag, const MainWindowState& s) {
    if (s.running) {
        return Enabled(false);
    }
    using namespace MenuTag;
    const bool loaded = s.movieLoaded;
    switch (tag) {
        case Save:
        case SaveAs: return Enabled(s.previewResult);
        case Info: return Enabled(s.previewResult || s.taskSelected);
        case Preview:
        case DeleteTask:
        case RevealTask: return Enabled(s.taskSelected);
        case OptimizeAll:
        case DeleteAllTasks: return Enabled(!s.taskListEmpty);
        case ClearRecent: return Enabled(s.recentDocuments);
        // A current preset that is gone from the folder has no file to save
        // into or delete either.
        case SavePreset:
        case DeletePreset: return Enabled(!s.currentPresetIsDefault && s.currentPresetIndex >= 0);
        case Stop:
        case StepForward:
        case StepBack:
        case Rewind: return Enabled(loaded);
        case Play: return Enabled(loaded || s.taskSelected);
        case QualityLow: return Enabled(loaded, loaded && s.inputPlayerQuality == 0);
        case QualityMedium: return Enabled(loaded, loaded && s.inputPlayerQuality == 1);
        case QualityHigh: return Enabled(loaded, !loaded || s.inputPlayerQuality == 2);
        case ShowSettings: return Enabled(true, s.parametersWindowOpen);
        case ShowOverview: return Enabled(true, s.overviewShown);
        case BothPlayers: return Enabled(s.optimisedMovieLoaded, s.layout == 0);
        case OnePlayer: return Enabled(s.optimisedMovieLoaded, s.layout == 1 || s.layout == 2);
        default: break;
    }
    if (tag >= FirstPreset && tag < FirstPreset + s.presetCount) return ValidatePresetItem(tag - FirstPreset, s);
    return Enabled(true);
}

MenuItemState ValidatePresetItem(int index, const MainWindowState& s) {
    if (s.running) return Enabled(false);
    return Enabled(true, index == s.currentPresetIndex);
}

int QualityOfMenuTag(int tag) {
    switch (tag) {
        case MenuTag::QualityLow: return 0;
        case MenuTag::QualityMedium: return 1;
        default: return 2;
    }
}

bool IsToolbarItemEnabled(ToolbarItem item, const MainWindowState& s) {
    return ValidateMenuItem(MenuTagOfToolbarItem(item), s).enabled;
}

bool IsToolbarItemSelected(ToolbarItem item, const MainWindowState& s) {
    return item == ToolbarItem::ShowPrefs && s.parametersWindowOpen;
}

int MenuTagOfToolbarItem(ToolbarItem item) {
    switch (item) {
        case ToolbarItem::Open: return MenuTag::Open;
        case ToolbarItem::Save: return MenuTag::Save;
        case ToolbarItem::SaveAs: return MenuTag::SaveAs;
        case ToolbarItem::SWFInfo: return MenuTag::Info;
        case ToolbarItem::Preview: return MenuTag::Preview;
        case ToolbarItem::OptimizeAll: return MenuTag::OptimizeAll;
        case ToolbarItem::ShowPrefs: return MenuTag::ShowSettings;
        case ToolbarItem::Customize: return MenuTag::CustomizeToolbar;
        case ToolbarItem::Other: break;
    }
    return 0;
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
