// Which commands of the main window are enabled and checked, and how its
// split view shares its height: pure functions of the program's state, so
// the menus, the toolbar and the split view follow one set of rules and the
// rules are testable without widgets.
#pragma once

#include <optional>

// What the rules look at. The window fills it from its controllers each time
// a menu opens or the toolbar is validated.
struct MainWindowState {
    bool running = false;        // a run (Optimize All or Preview) is in progress
    bool previewResult = false;  // a preview's input and optimised bytes are held
    bool taskSelected = false;
    bool taskListEmpty = true;
    bool currentPresetIsDefault = true;  // the built-in "default.plist", whatever its spelling
    int presetCount = 0;
    int currentPresetIndex = -1;  // -1 when no preset is current
    bool movieLoaded = false;     // the input player holds a movie
    bool optimisedMovieLoaded = false;
    int inputPlayerQuality = 2;  // 0 low, 1 medium, 2 high
    bool parametersWindowOpen = false;
    bool overviewShown = false;
    int layout = 0;                // 0 both players, 1 and 2 one player
    bool recentDocuments = false;  // the recent-documents list is not empty
};

// Menu tags: the main menu finds its parts by these, and each command's
// rule below is found by its item's tag. The menus themselves carry the
// tags 1 to 6; an item's tag starts with its menu's, a submenu's items
// with the submenu's.
namespace MenuTag {
inline constexpr int FileMenu = 1;
inline constexpr int Open = 11;
inline constexpr int OpenRecentSubmenu = 12;  // the recent documents, then Clear Menu
inline constexpr int ClearRecent = 121;
inline constexpr int Save = 13;
inline constexpr int SaveAs = 14;
inline constexpr int Info = 15;
inline constexpr int Preview = 16;
inline constexpr int OptimizeAll = 17;
inline constexpr int TaskSubmenu = 18;  // also the task table's context menu
inline constexpr int DeleteTask = 181;
inline constexpr int DeleteAllTasks = 182;
inline constexpr int RevealTask = 183;
inline constexpr int Quit = 19;

inline constexpr int EditMenu = 2;
inline constexpr int Paste = 21;
inline constexpr int Preferences = 22;

inline constexpr int PresetsMenu = 3;
inline constexpr int PresetsSubmenu = 31;  // filled with the presets list
inline constexpr int SavePreset = 32;
inline constexpr int SavePresetAs = 33;
inline constexpr int DeletePreset = 34;
inline constexpr int DeleteAllPresets = 35;
inline constexpr int FirstPreset = 310;  // 310 + i is preset i

inline constexpr int PlayerMenu = 4;  // also both players' context menu
inline constexpr int Stop = 41;
inline constexpr int StepForward = 42;
inline constexpr int QualitySubmenu = 43;
inline constexpr int QualityLow = 431;
inline constexpr int QualityMedium = 432;
inline constexpr int QualityHigh = 433;
inline constexpr int Play = 44;
inline constexpr int StepBack = 45;
inline constexpr int Rewind = 46;

inline constexpr int ViewMenu = 5;
inline constexpr int ShowSettings = 51;  // the parameters window
inline constexpr int ShowOverview = 52;  // the zoom overview of the input player
inline constexpr int LayoutSubmenu = 53;
inline constexpr int BothPlayers = 531;
inline constexpr int OnePlayer = 532;
inline constexpr int CustomizeToolbar = 54;  // the main window's toolbar

inline constexpr int HelpMenu = 6;
inline constexpr int Help = 61;
inline constexpr int About = 62;
}  // namespace MenuTag

struct MenuItemState {
    bool enabled = true;
    std::optional<bool> checked;  // nothing: the check mark stays as it is
};

MenuItemState ValidateMenuItem(int tag, const MainWindowState& state);

// Item `index` of a presets list: enabled, checked when it is the current
// preset. Past 121 presets the list's tags meet the quality items' and
// layout items' tags, so the lists are validated by index, not by tag.
MenuItemState ValidatePresetItem(int index, const MainWindowState& state);

// The quality a quality item sets: 0 for 431, 1 for 432, 2 for any other tag.
int QualityOfMenuTag(int tag);

enum class ToolbarItem { Open, Save, SaveAs, SWFInfo, Preview, OptimizeAll, ShowPrefs, Customize, Other };

// Enabled by the rule of the menu command the item stands for.
bool IsToolbarItemEnabled(ToolbarItem item, const MainWindowState& state);

// The settings item is shown selected while the parameters window is open.
bool IsToolbarItemSelected(ToolbarItem item, const MainWindowState& state);

// The menu command a toolbar item stands for (its action and its rule); 0
// for Other.
int MenuTagOfToolbarItem(ToolbarItem item);

// The text key of the settings button's tooltip, which follows whether the
// parameters window is open.
const char* ShowPrefsTooltipKey(const MainWindowState& state);

// The split view between the preview area (upper pane) and the task area
// (lower pane): each keeps a minimum height; a growing window gives the extra
// height to the upper pane, a shrinking one takes it from the lower pane.
inline constexpr int UpperPaneMinimum = 51;
inline constexpr int LowerPaneMinimum = 134;

struct PaneHeights {
    int upper = 1;
    int lower = 1;

    bool operator==(const PaneHeights&) const = default;
};

// The panes' heights for a split view of height `height` whose panes were
// `upper` and `lower` high, with a divider `divider` thick. A window too small
// for both minimums shrinks the upper pane first; no height falls under 1.
PaneHeights ResizePanes(int height, PaneHeights old, int divider);
