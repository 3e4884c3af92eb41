// Where the program finds its bundled resources and keeps the user's data.
#pragma once

#include <filesystem>

// The user's data folder: $XDG_DATA_HOME, or ~/.local/share when it is unset
// or not an absolute path. Empty when neither can be found.
std::filesystem::path UserDataFolder();

// The folder of the user's presets below the data folder. Empty when there
// is no data folder.
std::filesystem::path UserPresetsFolder();

// The installed resources (the folder holding "Presets"): the folder named by
// $TREVASSE_RESOURCES when set, else share/trevasse beside the folder of the
// running program (bin/../share/trevasse).
std::filesystem::path ResourcesFolder();

// The built-in presets, "default.plist" among them.
std::filesystem::path BundledPresetsFolder();
