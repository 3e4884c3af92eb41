// The user's presets folder as the desktop program prepares it at start-up:
// made when missing, and then filled with the built-in presets. A folder
// that exists already is used as it is, even when empty.
#pragma once

#include <filesystem>
#include <optional>

// The folder, ready; nothing when it cannot be made or filled (the program
// then runs without presets).
std::optional<std::filesystem::path> PreparePresetsFolder(const std::filesystem::path& folder,
                                                          const std::filesystem::path& builtIn);
