#include "UserDefaults.h"

#include <system_error>

#include "Preset.h"

namespace {

template <typename T>
std::optional<T> Read(const PropertyNode& root, const char* key) {
    const PropertyNode* node = root.Member(key);
    if (node == nullptr) return std::nullopt;
    if (const T* value = node->As<T>()) return *value;
    return std::nullopt;
}

// Taller than any screen: a height past it is damaged, not a layout.
constexpr double MaxPaneHeight = 100000;

// A pane's height in pixels. A float written as a whole number reads back as
// an integer and still counts; NaN, infinities and heights below 0 or past
// any screen do not, so the window never turns them into pixel counts.
std::optional<double> ReadPaneHeight(const PropertyNode& root, const char* key) {
    std::optional<double> height = Read<double>(root, key);
    if (auto whole = Read<int64_t>(root, key)) height = static_cast<double>(*whole);
    if (height && *height >= 0 && *height <= MaxPaneHeight) return height;  // false for NaN
    return std::nullopt;
}

void ReadBool(const PropertyNode& root, const char* key, bool& field) {
    if (auto value = Read<bool>(root, key)) field = *value;
}

void ReadInt(const PropertyNode& root, const char* key, int32_t& field) {
    if (auto value = Read<int64_t>(root, key); value && *value >= INT32_MIN && *value <= INT32_MAX)
        field = static_cast<int32_t>(*value);
}

void ReadString(const PropertyNode& root, const char* key, std::string& field) {
    if (auto value = Read<std::string>(root, key)) field = *value;
}

// A record needs its path and two sizes that are not negative.
std::optional<TaskRecord> TaskFromNode(const PropertyNode& node) {
    const auto name = Read<std::string>(node, FileNameKey);
    const auto before = Read<int64_t>(node, "before");
    const auto after = Read<int64_t>(node, "after");
    if (!name || name->empty() || !before || !after || *before < 0 || *after < 0) return std::nullopt;
    return TaskRecord{*name, *before, *after};
}

std::optional<ParameterSet> ParametersFromNode(const PropertyNode* node) {
    const auto* map = node == nullptr ? nullptr : node->As<PropertyMap>();
    if (map == nullptr) return std::nullopt;
    PropertyDictionary scalars;
    for (const PropertyMember& member : *map)
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (!std::is_same_v<T, PropertyArray> && !std::is_same_v<T, PropertyMap>)
                    scalars.push_back({member.key, v});
            },
            member.value.value);
    return ParametersFromDictionary(scalars);
}

// The strings of an array node; whatever else it holds is left out.
std::optional<std::vector<std::string>> StringsFromNode(const PropertyNode* node) {
    const auto* array = node == nullptr ? nullptr : node->As<PropertyArray>();
    if (array == nullptr) return std::nullopt;
    std::vector<std::string> strings;
    for (const PropertyNode& element : *array)
        if (const auto* text = element.As<std::string>()) strings.push_back(*text);
    return strings;
}

PropertyNode NodeOfStrings(const std::vector<std::string>& strings) {
    PropertyArray array;
    for (const std::string& text : strings) array.push_back({text});
    return PropertyNode{std::move(array)};
}

std::optional<std::vector<std::string>> ToolbarItemsFromNode(const PropertyNode* node) {
    return StringsFromNode(node == nullptr ? nullptr : node->Member(ToolbarItemsKey));
}

PropertyNode NodeOfToolbarItems(const std::vector<std::string>& items) {
    return PropertyNode{PropertyMap{{ToolbarItemsKey, NodeOfStrings(items)}}};
}

constexpr const char* ColumnIdentifierKey = "identifier";
constexpr const char* ColumnWidthKey = "width";

// A column needs its identifier; a width that is missing or no integer
// leaves the table's own.
std::optional<std::vector<TableColumn>> ColumnsFromNode(const PropertyNode* node) {
    const auto* array = node == nullptr ? nullptr : node->As<PropertyArray>();
    if (array == nullptr) return std::nullopt;
    std::vector<TableColumn> columns;
    for (const PropertyNode& element : *array) {
        const auto identifier = Read<std::string>(element, ColumnIdentifierKey);
        if (!identifier) continue;
        TableColumn column{*identifier};
        ReadInt(element, ColumnWidthKey, column.width);
        columns.push_back(std::move(column));
    }
    return columns;
}

PropertyNode NodeOfColumns(const std::vector<TableColumn>& columns) {
    PropertyArray array;
    for (const TableColumn& column : columns)
        array.push_back(
            {PropertyMap{{ColumnIdentifierKey, {column.identifier}}, {ColumnWidthKey, {int64_t{column.width}}}}});
    return PropertyNode{std::move(array)};
}

PropertyNode NodeOfParameters(const ParameterSet& params) {
    PropertyMap map;
    for (PropertyEntry& entry : DictionaryOfParameters(params))
        map.push_back({std::move(entry.key), std::visit([](auto v) { return PropertyNode{v}; }, entry.value)});
    return PropertyNode{std::move(map)};
}

}  // namespace

bool IsValidFileSuffix(std::string_view suffix) {
    return !suffix.empty() && suffix.find('/') == std::string_view::npos &&
           suffix.find('\0') == std::string_view::npos && suffix.find("..") == std::string_view::npos;
}

UserDefaults UserDefaultsFromTree(const PropertyNode& root) {
    UserDefaults defaults;
    defaults.boxFlashHeight = ReadPaneHeight(root, BoxFlashHeightKey);
    defaults.boxTasksHeight = ReadPaneHeight(root, BoxTasksHeightKey);
    ReadBool(root, IsZoomVisibleKey, defaults.isZoomVisible);
    if (const PropertyNode* tasks = root.Member(OptimizeTasksKey); tasks && tasks->As<PropertyArray>())
        for (const PropertyNode& node : *tasks->As<PropertyArray>())
            if (auto task = TaskFromNode(node)) {
                if (auto failure = Read<std::string>(node, TaskFailureKey); failure && !failure->empty())
                    defaults.taskFailures[task->name] = std::move(*failure);
                defaults.optimizeTasks.push_back(std::move(*task));
            }

    Preferences& preferences = defaults.preferences;
    if (auto suffix = Read<std::string>(root, FileSuffixKey); suffix && IsValidFileSuffix(*suffix))
        preferences.fileSuffix = *suffix;
    ReadBool(root, HideOptWindowKey, preferences.hideOptWindow);
    ReadBool(root, HideIfNoErrorsKey, preferences.hideIfNoErrors);
    ReadBool(root, ShowDebuggerKey, preferences.showDebugger);
    ReadBool(root, DeleteTaskKey, preferences.deleteTask);
    ReadBool(root, ShowInfoKey, preferences.showInfo);
    ReadInt(root, ZoomImageInterpolationKey, preferences.zoomImageInterpolation);
    ReadInt(root, ZoomImageUpdateSpeedKey, preferences.zoomImageUpdateSpeed);
    ReadBool(root, AllowURLKey, preferences.allowURL);

    ReadBool(root, EnableSecurityKey, defaults.enableSecurity);
    ReadBool(root, IsVisibleParamsKey, defaults.isVisibleParameters);
    ReadString(root, PresetNameKey, defaults.presetName);
    ReadString(root, CurrentPaneKey, defaults.currentPane);
    defaults.optimizationParameters = ParametersFromNode(root.Member(OptimizationParamsKey));
    ReadString(root, AppPathKey, defaults.appPath);
    defaults.filterCancelFlag = Read<bool>(root, FilterCancelFlagKey);
    ReadString(root, MainWindowGeometryKey, defaults.mainWindowGeometry);
    ReadString(root, ParametersWindowGeometryKey, defaults.parametersWindowGeometry);
    defaults.mainToolbarItems = ToolbarItemsFromNode(root.Member(MainToolbarKey));
    defaults.parametersToolbarItems = ToolbarItemsFromNode(root.Member(ParametersToolbarKey));
    defaults.tasksTableColumns = ColumnsFromNode(root.Member(TasksTableKey));
    defaults.recentDocuments = StringsFromNode(root.Member(RecentDocumentsKey)).value_or(std::vector<std::string>{});
    return defaults;
}

PropertyNode TreeOfUserDefaults(const UserDefaults& defaults) {
    PropertyMap map;
    const auto put = [&map](const char* key, PropertyNode value) { map.push_back({key, std::move(value)}); };
    put(AppPathKey, {defaults.appPath});
    if (defaults.boxFlashHeight) put(BoxFlashHeightKey, {*defaults.boxFlashHeight});
    if (defaults.boxTasksHeight) put(BoxTasksHeightKey, {*defaults.boxTasksHeight});
    put(IsZoomVisibleKey, {defaults.isZoomVisible});
    PropertyArray tasks;
    for (const TaskRecord& task : defaults.optimizeTasks) {
        PropertyMap record{{FileNameKey, {task.name}}, {"before", {task.before}}, {"after", {task.after}}};
        if (const auto failure = defaults.taskFailures.find(task.name); failure != defaults.taskFailures.end())
            record.push_back({TaskFailureKey, {failure->second}});
        tasks.push_back({std::move(record)});
    }
    put(OptimizeTasksKey, {std::move(tasks)});

    const Preferences& preferences = defaults.preferences;
    put(FileSuffixKey, {preferences.fileSuffix});
    put(HideOptWindowKey, {preferences.hideOptWindow});
    put(HideIfNoErrorsKey, {preferences.hideIfNoErrors});
    put(ShowDebuggerKey, {preferences.showDebugger});
    put(DeleteTaskKey, {preferences.deleteTask});
    put(ShowInfoKey, {preferences.showInfo});
    put(ZoomImageInterpolationKey, {int64_t{preferences.zoomImageInterpolation}});
    put(ZoomImageUpdateSpeedKey, {int64_t{preferences.zoomImageUpdateSpeed}});
    put(AllowURLKey, {preferences.allowURL});
    put(EnableSecurityKey, {defaults.enableSecurity});

    if (!defaults.presetName.empty()) put(PresetNameKey, {defaults.presetName});
    put(IsVisibleParamsKey, {defaults.isVisibleParameters});
    if (defaults.optimizationParameters) put(OptimizationParamsKey, NodeOfParameters(*defaults.optimizationParameters));
    put(CurrentPaneKey, {defaults.currentPane});
    if (defaults.filterCancelFlag) put(FilterCancelFlagKey, {*defaults.filterCancelFlag});
    if (!defaults.mainWindowGeometry.empty()) put(MainWindowGeometryKey, {defaults.mainWindowGeometry});
    if (!defaults.parametersWindowGeometry.empty())
        put(ParametersWindowGeometryKey, {defaults.parametersWindowGeometry});
    if (defaults.mainToolbarItems) put(MainToolbarKey, NodeOfToolbarItems(*defaults.mainToolbarItems));
    if (defaults.parametersToolbarItems)
        put(ParametersToolbarKey, NodeOfToolbarItems(*defaults.parametersToolbarItems));
    if (defaults.tasksTableColumns) put(TasksTableKey, NodeOfColumns(*defaults.tasksTableColumns));
    put(RecentDocumentsKey, NodeOfStrings(defaults.recentDocuments));
    return PropertyNode{std::move(map)};
}

UserDefaults ReadUserDefaults(const std::filesystem::path& path) {
    const auto tree = ReadPropertyTreeFile(path);
    return tree ? UserDefaultsFromTree(*tree) : UserDefaults{};
}

bool WriteUserDefaults(const std::filesystem::path& path, const UserDefaults& defaults) {
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    return WritePropertyTreeFile(path, TreeOfUserDefaults(defaults));
}
