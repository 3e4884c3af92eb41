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

// Puts the built-in presets into the folder again (made when missing); a
// preset already there stays as it is. False when the folder cannot be made
// or the built-in presets cannot be listed.
bool CopyBuiltInPresets(const std::filesystem::path& folder, const std::filesystem::path& builtIn);
