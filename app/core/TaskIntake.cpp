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
        intake.added.push_back({path, error ? 0 : static_cast<int64_t>(size), 0});
    }
    return intake;
}
