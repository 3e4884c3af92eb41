#include "OutputPath.h"

#include <system_error>

bool IsValidSuffix(std::string_view suffix) {
    return suffix.find('/') == std::string_view::npos && suffix.find('\0') == std::string_view::npos &&
           suffix.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path> OutputPathFor(const std::string& input, std::string_view suffix,
                                                   const std::filesystem::path& folder) {
    if (!IsValidSuffix(suffix)) return std::nullopt;
    const std::filesystem::path source(input);
    if (!source.has_filename()) return std::nullopt;
    std::string name = source.stem().string();
    name += suffix;
    name += ".swf";
    return (folder.empty() ? source.parent_path() : folder) / name;
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error) && !error) return true;
    const std::filesystem::path left = std::filesystem::weakly_canonical(a, error);
    if (error) return a.lexically_normal() == b.lexically_normal();
    const std::filesystem::path right = std::filesystem::weakly_canonical(b, error);
    if (error) return a.lexically_normal() == b.lexically_normal();
    return left == right;
}
