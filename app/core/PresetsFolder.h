// A folder of presets: the user's, as the desktop program prepares it at
// start-up (made when missing, then given the built-in presets it lacks),
// and the listing and look-up of the presets a folder holds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PresetEntry {
    std::string name;  // display name; the file name less ".plist" when the file has none
    std::string file;  // file name in the presets folder
};

// Names as the preset commands compare them where letter case does not
// count: ASCII letters ignoring case, every other byte exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The folder, ready, with the built-in presets in it: one that is missing
// is copied in at every start (as CopyBuiltInPresets does), so presets
// added to the program reach a user whose folder exists from before.
// Nothing when the folder cannot be made, or on a first start when it
// cannot be filled (the program then runs without presets).
std::optional<std::filesystem::path> PreparePresetsFolder(const std::filesystem::path& folder,
                                                          const std::filesystem::path& builtIn);

// Puts the built-in presets into the folder again (made when missing). A
// built-in preset is left out when the folder holds a file of its name, or
// a preset of its display name, in any letter case: the user's presets are
// never written over nor shown twice under one name. False when the folder
// cannot be made or the built-in presets cannot be listed.
bool CopyBuiltInPresets(const std::filesystem::path& folder, const std::filesystem::path& builtIn);

// The presets of the folder: every file whose extension is "plist" in any
// letter case and that reads as a dictionary, sorted by file name.
std::vector<PresetEntry> ListPresets(const std::filesystem::path& folder);

// The preset file that `name` stands for in the folder: the file of that
// name, or of that name plus ".plist", else the first preset whose display
// name is `name` ignoring letter case. Nothing for a name that would leave
// the folder.
std::optional<std::filesystem::path> FindPreset(const std::filesystem::path& folder, std::string_view name);
