#include "TaskIntake.h"

#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "OutputPath.h"
#include "SWFInput.h"

Intake TakeFiles(const std::vector<std::string>& names, const std::vector<TaskRecord>& listed) {
    std::unordered_set<std::string> seen;
    for (const TaskRecord& record : listed) seen.insert(CanonicalPath(record.name));
    Intake intake;
    for (const std::string& name : names) {
        const std::string path = CanonicalPath(name);
        if (seen.contains(path)) continue;
        if (name.empty() || !IsMovieFile(path)) {
            intake.refused.push_back(name);
            continue;
        }
        seen.insert(path);
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(path, error);
        const int64_t before = error ? 0 : static_cast<int64_t>(size);
        // The record keeps the name as given (made absolute), not the file a
        // link leads to: the output is named after it and written beside it.
        const std::filesystem::path given = std::filesystem::absolute(name, error).lexically_normal();
        intake.added.push_back({error ? path : given.string(), before, 0});
    }
    return intake;
}
