#include "ToolbarItems.h"

#include <vector>

#include "ParameterControls.h"

namespace {

constexpr const char* OpenIdentifier = "Open ToolbarItem";
constexpr const char* SaveIdentifier = "Save ToolbarItem";
constexpr const char* SaveAsIdentifier = "Save As ToolbarItem";
constexpr const char* SWFInfoIdentifier = "SWF Info ToolbarItem";
constexpr const char* PreviewIdentifier = "Preview ToolbarItem";
constexpr const char* OptimizeAllIdentifier = "OptimizeAll ToolbarItem";
constexpr const char* ShowPrefsIdentifier = "ShowPrefs ToolbarItem";

constexpr ToolbarItemTexts CustomizeTexts = {CustomizeItemIdentifier, "CustomizeLabel", "CustomizePalette",
                                             "CustomizeTooltip"};

constexpr ToolbarItemTexts StandardItems[] = {
    {SeparatorItemIdentifier, "", "SeparatorPalette", ""},
    {SpaceItemIdentifier, "", "SpacePalette", ""},
    {FlexibleSpaceItemIdentifier, "", "FlexibleSpacePalette", ""},
    CustomizeTexts,
};

// The gaps and the customise button, in the order the dialog offers them
// after a toolbar's own items.
constexpr const char* StandardAllowed[] = {CustomizeItemIdentifier, FlexibleSpaceItemIdentifier, SpaceItemIdentifier,
                                           SeparatorItemIdentifier};

constexpr const char* MainDefaults[] = {OpenIdentifier,
                                        SaveIdentifier,
                                        SaveAsIdentifier,
                                        SeparatorItemIdentifier,
                                        PreviewIdentifier,
                                        OptimizeAllIdentifier,
                                        SeparatorItemIdentifier,
                                        SWFInfoIdentifier,
                                        SeparatorItemIdentifier,
                                        ShowPrefsIdentifier,
                                        FlexibleSpaceItemIdentifier,
                                        CustomizeItemIdentifier};

// A toolbar's own items followed by the standard ones.
std::vector<const char*> WithStandardItems(std::vector<const char*> own) {
    own.insert(own.end(), std::begin(StandardAllowed), std::end(StandardAllowed));
    return own;
}

}  // namespace

const std::array<MainToolbarEntry, 8> MainToolbarEntries = {{
    {ToolbarItem::Open, {OpenIdentifier, "OpenLabel", "OpenPalette", "OpenTooltip"}},
    {ToolbarItem::Save, {SaveIdentifier, "SaveLabel", "SavePalette", "SaveTooltip"}},
    {ToolbarItem::SaveAs, {SaveAsIdentifier, "SaveAsLabel", "SaveAsPalette", "SaveAsTooltip"}},
    {ToolbarItem::SWFInfo, {SWFInfoIdentifier, "SWFInfoLabel", "SWFInfoPalette", "SWFInfoTooltip"}},
    {ToolbarItem::Preview, {PreviewIdentifier, "PreviewLabel", "PreviewPalette", "PreviewTooltip"}},
    {ToolbarItem::OptimizeAll, {OptimizeAllIdentifier, "OptimizeAllLabel", "OptimizeAllPalette", "OptimizeAllTooltip"}},
    {ToolbarItem::ShowPrefs,
     {ShowPrefsIdentifier, "CompressionSettingsLabel", "CompressionSettingsPalette", "ShowCompressionSettingsTooltip"}},
    {ToolbarItem::Customize, CustomizeTexts},
}};

const ToolbarItemTexts PresetsItemTexts = {PresetsItemIdentifier, "PresetsLabel", "PresetsPalette", "PresetsTooltip"};

const ToolbarItemTexts* StandardToolbarItem(std::string_view identifier) {
    for (const ToolbarItemTexts& item : StandardItems)
        if (identifier == item.identifier) return &item;
    return nullptr;
}

const ToolbarDescription& MainToolbarDescription() {
    static const std::vector<const char*> allowed = [] {
        std::vector<const char*> own;
        for (const MainToolbarEntry& entry : MainToolbarEntries)
            if (entry.item != ToolbarItem::Customize) own.push_back(entry.texts.identifier);
        return WithStandardItems(std::move(own));
    }();
    static const ToolbarDescription description{allowed, MainDefaults};
    return description;
}

const ToolbarDescription& ParametersToolbarDescription() {
    static const std::vector<const char*> defaults = [] {
        std::vector<const char*> items = {PresetsItemIdentifier};
        for (const PaneInfo& pane : Panes) items.push_back(pane.identifier);
        return items;
    }();
    static const std::vector<const char*> allowed = WithStandardItems(defaults);
    static const ToolbarDescription description{allowed, defaults};
    return description;
}
