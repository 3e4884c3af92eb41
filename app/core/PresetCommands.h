// The presets of the user's presets folder and the commands on them: the
// list with the current preset, select, save, save under a new name, delete
// and delete all. A preset name never becomes a path of its own choosing:
// names are checked before they make a file name, and Save and Delete act
// only on files of the list. The built-in "default.plist" is never written
// over nor deleted, whatever the letter case of its name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ParameterSet.h"
#include "Preset.h"
#include "PresetsFolder.h"

// What the name sheet makes of a typed name.
enum class PresetNameCheck {
    Accepted,
    Empty,
    Invalid,   // '/', NUL, a leading '.', or too long for a file name
    Default,   // the built-in preset's name
    Replaces,  // names an existing preset: ask before replacing it
};

bool IsDefaultPresetFile(std::string_view file);

class PresetCommands {
public:
    // `folder` empty: presets are unavailable. `builtIn` holds the bundled
    // presets; a missing "default.plist" is copied from there again.
    PresetCommands(std::filesystem::path folder, std::filesystem::path builtIn);

    bool available() const { return !m_Folder.empty(); }
    const std::filesystem::path& folder() const { return m_Folder; }
    const std::filesystem::path& builtIn() const { return m_BuiltIn; }

    // Reads the folder again: every "*.plist" file that reads as a
    // dictionary, sorted by file name. A current preset whose file has gone
    // keeps its name, but no command acts on it while it is not listed.
    void rescan();
    const std::vector<PresetEntry>& presets() const { return m_Presets; }

    // File name of the current preset, as stored: only a listed one is ever
    // read, written or deleted.
    const std::string& currentPreset() const { return m_Current; }
    void setCurrentPreset(std::string file);
    // The entry the menus check: the current preset, else "default.plist".
    std::optional<size_t> presetID() const;
    // Save and Delete: a current preset of the list that is not the default.
    bool canChangeCurrent() const;

    // The built-in set, "default.plist" of the bundle; nothing when it is
    // missing or unreadable.
    std::optional<ParameterSet> defaultParams() const;

    // The set of the preset at `index`, made whole from the built-in set; it
    // becomes current. Nothing when it cannot be read ("default.plist" then
    // becomes current).
    std::optional<ParameterSet> select(size_t index);
    // Writes `params` into the current preset's file under its name.
    bool save(const ParameterSet& params) const;

    // "<template> n" for the first n whose name no preset has, ignoring case.
    std::string proposedName(std::string_view nameTemplate) const;
    PresetNameCheck checkName(std::string_view name) const;
    // Writes a new preset, or replaces the one of that name: the file of
    // that name, else the file of the preset whose display name it is. The
    // preset written becomes current. False for a name that checks as
    // neither accepted nor replacing, and when the write fails.
    bool saveAs(const std::string& name, const ParameterSet& params);

    // Deletes the current preset's file; "default.plist" becomes current.
    bool remove();
    // Deletes every listed preset but the default; "default.plist" becomes
    // current. Stops at the first failure; what was deleted before stays.
    bool removeAll();

private:
    std::optional<size_t> indexOf(std::string_view file) const;
    void seedDefault() const;

    std::filesystem::path m_Folder;
    std::filesystem::path m_BuiltIn;
    std::vector<PresetEntry> m_Presets;
    std::string m_Current = DefaultPresetFile;
};
