// Where the program finds its bundled resources and keeps the user's data.
#pragma once

#include <filesystem>

// The user's data folder: $XDG_DATA_HOME, or ~/.local/share when it is unset
// or not an absolute path. Empty when neither can be found.
std::filesystem::path UserDataFolder();

// The folder of the user's presets below the data folder. Empty when there
// is no data folder.
std::filesystem::path UserPresetsFolder();

// The user's config folder: $XDG_CONFIG_HOME, or ~/.config when it is unset
// or not an absolute path. Empty when neither can be found.
std::filesystem::path UserConfigFolder();

// The file of the user defaults below the config folder. Empty when there is
// no config folder.
std::filesystem::path UserDefaultsFile();

// The installed resources (the folder holding "Presets"): the folder named by
// $TREVASSE_RESOURCES when set, else share/trevasse beside the folder of the
// running program (bin/../share/trevasse).
std::filesystem::path ResourcesFolder();

// The built-in presets, "default.plist" among them.
std::filesystem::path BundledPresetsFolder();
