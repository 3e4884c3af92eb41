// Whole-file reads and atomic writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

// Writes `bytes` to a temporary file in the folder of `path`, flushes it to
// disk and renames it over `path`, so readers see either the old file or the
// whole new one. A new file gets the usual permissions (0666 less the umask);
// a replaced file keeps the permissions it had. False when anything fails;
// the temporary file is then removed and `path` is left as it was.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// The whole content of a regular file of at most `maxSize` bytes; nothing
// when it cannot be read or is larger.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path, uint64_t maxSize);
