#include "PresetsFolder.h"

#include <system_error>

std::optional<std::filesystem::path> PreparePresetsFolder(const std::filesystem::path& folder,
                                                          const std::filesystem::path& builtIn) {
    namespace fs = std::filesystem;
    if (folder.empty()) return std::nullopt;
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (fs::exists(status)) return fs::is_directory(status) ? std::optional(folder) : std::nullopt;
    if (!fs::create_directories(folder, error) || error) return std::nullopt;
    fs::directory_iterator entries(builtIn, error);
    if (error) return std::nullopt;
    for (const fs::directory_entry& entry : entries) {
        fs::copy(entry.path(), folder / entry.path().filename(), fs::copy_options::recursive, error);
        if (error) return std::nullopt;
    }
    return folder;
}

bool CopyBuiltInPresets(const std::filesystem::path& folder, const std::filesystem::path& builtIn) {
    namespace fs = std::filesystem;
    if (folder.empty() || builtIn.empty()) return false;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) return false;
    fs::directory_iterator entries(builtIn, error);
    if (error) return false;
    for (const fs::directory_entry& entry : entries) {
        std::error_code ignored;  // a preset that cannot be copied is left out
        if (entry.is_regular_file(ignored))
            fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::skip_existing, ignored);
    }
    return true;
}
