/*
 * Works out where each task's optimised movie goes and checks a batch for two tasks writing the
 * same file. OutputPathFor builds one path from an input name, a suffix and a folder.
 * SharedOutputPath runs it over every task and compares the results after CanonicalPath.
 * IsSameFile compares two given paths through the file system and falls back to a lexical
 * comparison when they cannot be resolved.
 */
#include "OutputPath.h"

#include <system_error>
#include <unordered_set>

// Only '/' counts as a separator here, so a suffix such as "_opt" passes while "x/y" or "a..b"
// fails.
bool IsValidSuffix(std::string_view suffix) {
    return suffix.find('/') == std::string_view::npos && suffix.find('\0') == std::string_view::npos &&
           suffix.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path> OutputPathFor(const std::string& input, std::string_view suffix,
                                                   const std::filesystem::path& folder) {
    if (!IsValidSuffix(suffix)) return std::nullopt;
    const std::filesystem::path source(input);
    // An input such as "dir/" has no file name, and so no stem to build on.
    if (!source.has_filename()) return std::nullopt;
    std::string name = source.stem().string();
    name += suffix;
    name += ".swf";
    // For example, input "a/movie.fla" with suffix "_opt" and an empty folder gives
    // "a/movie_opt.swf".
    return (folder.empty() ? source.parent_path() : folder) / name;
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    // equivalent reports an error when either path does not exist, so a missing file falls through
    // to the canonical comparison below.
    if (std::filesystem::equivalent(a, b, error) && !error) return true;
    const std::filesystem::path left = std::filesystem::weakly_canonical(a, error);
    if (error) return a.lexically_normal() == b.lexically_normal();
    const std::filesystem::path right = std::filesystem::weakly_canonical(b, error);
    if (error) return a.lexically_normal() == b.lexically_normal();
    return left == right;
}

std::string CanonicalPath(const std::string& name) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(name, error);
    if (error) path = std::filesystem::absolute(name, error).lexically_normal();
    if (error) path = std::filesystem::path(name).lexically_normal();
    return path.string();
}

std::optional<std::filesystem::path> SharedOutputPath(const std::vector<TaskRecord>& tasks, std::string_view suffix,
                                                      const std::filesystem::path& folder) {
    std::unordered_set<std::string> outputs;
    for (const TaskRecord& task : tasks) {
        const auto output = OutputPathFor(task.name, suffix, folder);
        // Outputs are compared in canonical form, so tasks "a/movie.fla" and "a/./movie.swf"
        // collide on "a/movie_opt.swf". The path returned is the second task's path as built, not
        // canonicalised.
        if (output && !outputs.insert(CanonicalPath(output->string())).second) return output;
    }
    return std::nullopt;
}
