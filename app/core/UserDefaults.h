// The user defaults: what the desktop program keeps between launches (the
// task list, the preferences, the current preset and parameter set, the
// remembered answer about graphic filters and the window layout), stored as
// one property list in the user's config folder. Every stored value is
// checked for its type when read; a value of the wrong type, and a task
// record that is not whole, counts as absent and takes its default.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ParameterControls.h"
#include "ParameterSet.h"
#include "Preset.h"
#include "PropertyList.h"
#include "TableColumns.h"
#include "TaskRecord.h"

inline constexpr const char* BoxFlashHeightKey = "boxFlashHeight";
inline constexpr const char* BoxTasksHeightKey = "boxTasksHeight";
inline constexpr const char* IsZoomVisibleKey = "isZoomVisible";
inline constexpr const char* OptimizeTasksKey = "optimizeTasks";
// Why the last run failed a task, an extra entry of its stored record that
// readers of the three values pass over.
inline constexpr const char* TaskFailureKey = "failure";
inline constexpr const char* FileSuffixKey = "fileSuffix";
inline constexpr const char* HideOptWindowKey = "hideOptWindow";
inline constexpr const char* HideIfNoErrorsKey = "hideIfNoErrors";
inline constexpr const char* ShowDebuggerKey = "showDebugger";
inline constexpr const char* DeleteTaskKey = "deleteTask";
inline constexpr const char* ShowInfoKey = "showInfo";
inline constexpr const char* ZoomImageInterpolationKey = "zoomImageInterpolation";
inline constexpr const char* ZoomImageUpdateSpeedKey = "zoomImageUpdateSpeed";
inline constexpr const char* AllowURLKey = "allowURL";
inline constexpr const char* EnableSecurityKey = "enableSecurity";
inline constexpr const char* IsVisibleParamsKey = "isVisibleParameters";
inline constexpr const char* PresetNameKey = "presetName";
inline constexpr const char* CurrentPaneKey = "currentPane";
inline constexpr const char* OptimizationParamsKey = "optimizationParameters";
inline constexpr const char* AppPathKey = "appPath";
inline constexpr const char* FilterCancelFlagKey = "FilterCancelFlag";
inline constexpr const char* MainWindowGeometryKey = "mainWindowGeometry";
inline constexpr const char* ParametersWindowGeometryKey = "parametersWindowGeometry";
inline constexpr const char* RecentDocumentsKey = "recentDocuments";
// Each toolbar's layout, a dictionary holding its items under ToolbarItemsKey.
inline constexpr const char* MainToolbarKey = "Trevasse Main Window";
inline constexpr const char* ParametersToolbarKey = "Optimization Parameters Toolbar v2.0";
inline constexpr const char* ToolbarItemsKey = "TB Item Identifiers";
// The task table's columns in the order shown, each a dictionary of its
// identifier and width.
inline constexpr const char* TasksTableKey = "Tasks Table";

// The nine values of the preferences sheet.
struct Preferences {
    std::string fileSuffix = "_opt";
    bool hideOptWindow = false;
    bool hideIfNoErrors = true;
    bool showDebugger = false;
    bool deleteTask = false;
    bool showInfo = true;
    int32_t zoomImageInterpolation = 0;
    int32_t zoomImageUpdateSpeed = 3;
    bool allowURL = false;

    bool operator==(const Preferences&) const = default;
};

// An output suffix that keeps the output beside the input and apart from
// it: not empty, no folder separator, no "..".
bool IsValidFileSuffix(std::string_view suffix);

struct UserDefaults {
    std::optional<double> boxFlashHeight;  // heights of the two panes of the split view
    std::optional<double> boxTasksHeight;
    bool isZoomVisible = true;
    std::vector<TaskRecord> optimizeTasks;
    TaskFailures taskFailures;  // stored with the tasks they belong to
    Preferences preferences;
    bool enableSecurity = false;  // kept as it was read; nothing uses it
    bool isVisibleParameters = true;
    // File name of the current preset; empty when there is none.
    std::string presetName = DefaultPresetFile;
    std::string currentPane = DefaultCurrentPane;
    std::optional<ParameterSet> optimizationParameters;
    std::string appPath;
    std::optional<bool> filterCancelFlag;  // true: always cancel, false: always go on
    // Window frames as the window system saves them (opaque, base64).
    std::string mainWindowGeometry;
    std::string parametersWindowGeometry;
    // The toolbars' items and the task table's columns as the user left
    // them, nothing before any was stored; each is cleaned where it is used.
    std::optional<std::vector<std::string>> mainToolbarItems;
    std::optional<std::vector<std::string>> parametersToolbarItems;
    std::optional<std::vector<TableColumn>> tasksTableColumns;
    std::vector<std::string> recentDocuments;  // the latest first

    bool operator==(const UserDefaults&) const = default;
};

UserDefaults UserDefaultsFromTree(const PropertyNode& root);
PropertyNode TreeOfUserDefaults(const UserDefaults& defaults);

// The defaults stored at `path`; every value its default when the file is
// missing or unreadable.
UserDefaults ReadUserDefaults(const std::filesystem::path& path);
// Written atomically, making the folder when it is missing.
bool WriteUserDefaults(const std::filesystem::path& path, const UserDefaults& defaults);
