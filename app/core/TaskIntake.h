// Taking files into a task list, the same for every way files arrive (the
// command line, the open dialog, a drop, a paste, a second launch): each file
// once, compared by its canonical path, and only movie files that are local
// regular files.
#pragma once

#include <string>
#include <vector>

#include "TaskRecord.h"

struct Intake {
    std::vector<TaskRecord> added;     // new records, in the order given
    std::vector<std::string> refused;  // names that are no movie file
};

// The records of the `names` not yet in `listed` (nor earlier in `names`),
// with their size as "before" and their name as given, made absolute (a link
// keeps its own name, so its output is named after it). Paths are compared
// after resolving links, "." and "..", with letter case significant: two
// files whose names differ only in case are two files here.
Intake TakeFiles(const std::vector<std::string>& names, const std::vector<TaskRecord>& listed);
