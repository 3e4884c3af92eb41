/*
 * Prepares, lists and searches a presets folder on disk. File-system errors are taken through
 * error codes and become empty or false results. ListPresets reads each plist file to get its
 * display name; CopyBuiltInPresets uses that listing with the folder's file names to choose which
 * bundled presets to skip; PreparePresetsFolder runs the copy at start-up, and FindPreset resolves
 * a name given as a file name or a display name.
 */
#include "PresetsFolder.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "Preset.h"
#include "PropertyList.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view PresetExtension = ".plist";

std::string Lower(std::string_view text) {
    std::string lower(text);
    // Folds only ASCII A to Z, byte by byte, so the result does not depend on the locale and UTF-8
    // bytes pass unchanged.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

bool EqualIgnoringCase(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

std::optional<fs::path> PreparePresetsFolder(const fs::path& folder, const fs::path& builtIn) {
    if (folder.empty()) return std::nullopt;
    std::error_code error;
    // Taken before the copy, since the copy creates the folder and would otherwise make a first
    // start look like a later one.
    const bool existed = fs::exists(folder, error);
    // A later start goes on with what the folder holds even when the
    // built-in presets cannot be read.
    if (!CopyBuiltInPresets(folder, builtIn) && !existed) return std::nullopt;
    // Refuses a path that exists but is not a directory.
    if (!fs::is_directory(folder, error)) return std::nullopt;
    return folder;
}

bool CopyBuiltInPresets(const fs::path& folder, const fs::path& builtIn) {
    if (folder.empty() || builtIn.empty()) return false;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) return false;
    fs::directory_iterator entries(builtIn, error);
    if (error) return false;
    // What the user has already, file names and display names, so that no
    // preset of theirs is written over nor shown twice under one name.
    std::set<std::string> files;
    // Stops at the first error, and the check below then gives up without copying anything.
    for (fs::directory_iterator own(folder, error), end; !error && own != end; own.increment(error))
        files.insert(Lower(own->path().filename().string()));
    if (error) return false;
    std::set<std::string> names;
    // Display names as listed, so a preset file with no name counts under its file name less the
    // extension.
    for (const PresetEntry& entry : ListPresets(folder)) names.insert(Lower(entry.name));
    for (const fs::directory_entry& entry : entries) {
        std::error_code ignored;  // a preset that cannot be copied is left out
        const fs::path file = entry.path().filename();
        // Compared in lower case: a user's "Default.PLIST" blocks the bundled "default.plist".
        if (!entry.is_regular_file(ignored) || files.count(Lower(file.string())) != 0) continue;
        const auto preset = ReadPresetFile(entry.path());
        // A bundled file that does not read as a preset is still copied, since only a readable
        // name can clash.
        if (preset && names.count(Lower(preset->name)) != 0) continue;
        // skip_existing keeps a file that appeared after the listing from being replaced.
        fs::copy_file(entry.path(), folder / file, fs::copy_options::skip_existing, ignored);
    }
    return true;
}

std::vector<PresetEntry> ListPresets(const fs::path& folder) {
    std::vector<PresetEntry> presets;
    if (folder.empty()) return presets;
    std::error_code error;
    for (fs::directory_iterator entries(folder, error), end; !error && entries != end; entries.increment(error)) {
        const fs::path& path = entries->path();
        std::error_code ignored;
        // The extension includes its dot, so ".PLIST" matches; entries that are not regular files
        // or do not parse are skipped silently.
        if (!EqualIgnoringCase(path.extension().string(), PresetExtension) || !entries->is_regular_file(ignored))
            continue;
        const auto dictionary = ReadPropertyListFile(path);
        if (!dictionary) continue;
        Preset preset = PresetFromDictionary(*dictionary);
        if (preset.name.empty()) preset.name = path.stem().string();
        presets.push_back({std::move(preset.name), path.filename().string()});
    }
    // Byte order, so upper-case names sort first: "Zed.plist" comes before "alpha.plist".
    std::sort(presets.begin(), presets.end(),
              [](const PresetEntry& a, const PresetEntry& b) { return a.file < b.file; });
    return presets;
}

std::optional<fs::path> FindPreset(const fs::path& folder, std::string_view name) {
    // Empty names, "." and "..", and any name with '/' are refused, so the joined path is always a
    // direct child of the folder.
    if (folder.empty() || name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
        return std::nullopt;
    // The exact file name wins over the one with ".plist": "Web" finds a file "Web" before
    // "Web.plist".
    for (const fs::path& file : {folder / name, folder / (std::string(name) + std::string(PresetExtension))})
        if (IsRegularFile(file)) return file;
    // The display-name match comes last and takes the first preset in file-name order.
    for (const PresetEntry& entry : ListPresets(folder))
        if (EqualIgnoringCase(entry.name, name)) return folder / entry.file;
    return std::nullopt;
}
