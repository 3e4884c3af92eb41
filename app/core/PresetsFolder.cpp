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
