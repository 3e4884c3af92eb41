/*
 * Resolves the program's folders, for user data and config from XDG environment variables or HOME,
 * and for resources from the running executable's own path.
 */
#include "DataFolders.h"

#include <cstdlib>
#include <system_error>

namespace {

// Unset, empty or relative values count as absent, so a relative XDG_DATA_HOME falls through to
// HOME.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path{};
}

}  // namespace

std::filesystem::path UserDataFolder() {
    if (auto data = AbsoluteFromEnvironment("XDG_DATA_HOME"); !data.empty()) return data;
    if (auto home = AbsoluteFromEnvironment("HOME"); !home.empty()) return home / ".local" / "share";
    return {};
}

std::filesystem::path UserPresetsFolder() {
    const std::filesystem::path data = UserDataFolder();
    if (data.empty()) return {};
    // An empty data folder stays empty, so callers never get a relative path.
    return data / "Norvane Software" / "Trevasse" / "Presets";
}

std::filesystem::path UserConfigFolder() {
    if (auto config = AbsoluteFromEnvironment("XDG_CONFIG_HOME"); !config.empty()) return config;
    if (auto home = AbsoluteFromEnvironment("HOME"); !home.empty()) return home / ".config";
    return {};
}

std::filesystem::path UserDefaultsFile() {
    const std::filesystem::path config = UserConfigFolder();
    if (config.empty()) return {};
    return config / "Norvane Software" / "Trevasse.plist";
}

std::filesystem::path ResourcesFolder() {
    // The override variable is used as given, even when relative, unlike the XDG variables.
    if (const char* value = std::getenv("TREVASSE_RESOURCES"); value != nullptr && *value != '\0') return value;
    std::error_code error;
    // /proc/self/exe links to the executable; for /usr/bin/x two parents up give /usr. Empty when
    // the link cannot be read.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return program.parent_path().parent_path() / "share" / "trevasse";
}

std::filesystem::path BundledPresetsFolder() {
    const std::filesystem::path resources = ResourcesFolder();
    // Empty stays empty instead of becoming the relative path "Presets".
    return resources.empty() ? resources : resources / "Presets";
}
