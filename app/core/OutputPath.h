// Where the optimised movie of a batch is written: the input's name less its
// last extension, plus the suffix, plus ".swf", beside the input or in a
// chosen folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A suffix must stay inside the file name: no path separator, no "..", no NUL.
bool IsValidSuffix(std::string_view suffix);

// The output path of `input`; nothing when the suffix is not valid or the
// input names no file. `folder` empty means the input's own folder.
std::optional<std::filesystem::path> OutputPathFor(const std::string& input, std::string_view suffix,
                                                   const std::filesystem::path& folder);

// Whether the two paths name the same file (the same path once resolved, or
// the same file through links).
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);
