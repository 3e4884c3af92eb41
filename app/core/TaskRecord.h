// One file of the task list with its sizes.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

// The key of a task's path, which preset files also use for their name.
inline constexpr const char* FileNameKey = "name";

struct TaskRecord {
    std::string name;    // full path
    int64_t before = 0;  // size of the input in bytes
    int64_t after = 0;   // size of the result in bytes; 0 until optimised, and after a failed run

    bool operator==(const TaskRecord&) const = default;
};

// Why the last run failed a task, by the task's path: a failed task's
// "after" is 0 as for one never run, so the reason is what tells them apart.
using TaskFailures = std::unordered_map<std::string, std::string>;
