// Where the optimised movie of a batch is written: the input's name less its
// last extension, plus the suffix, plus ".swf", beside the input or in a
// chosen folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TaskRecord.h"

// A suffix must stay inside the file name: no path separator, no "..", no NUL.
bool IsValidSuffix(std::string_view suffix);

// The output path of `input`; nothing when the suffix is not valid or the
// input names no file. `folder` empty means the input's own folder.
std::optional<std::filesystem::path> OutputPathFor(const std::string& input, std::string_view suffix,
                                                   const std::filesystem::path& folder);

// Whether the two paths name the same file (the same path once resolved, or
// the same file through links).
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The path with links, "." and ".." resolved, as runs and the task list
// compare files (letter case significant); made absolute and normal when it
// cannot be resolved.
std::string CanonicalPath(const std::string& name);

// The output path that two of the tasks would share, if any.
std::optional<std::filesystem::path> SharedOutputPath(const std::vector<TaskRecord>& tasks, std::string_view suffix,
                                                      const std::filesystem::path& folder);
