/*
 * Keeps the listed presets of one folder and the current preset's file name, and runs the menu
 * commands on them. rescan rebuilds the list from disk after restoring a missing default, and the
 * commands that write or delete call it afterwards and then set the current file. indexOf ties the
 * two together: commands that change a file act only when the current name is found in the list.
 * Typed names go through checkName before they become file names.
 */
#include "PresetCommands.h"

#include <algorithm>
#include <climits>
#include <system_error>

#include "ParameterControls.h"
#include "Preset.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view PresetExtension = ".plist";
// The longest file name the file systems we run on hold, in bytes.
constexpr size_t MaxFileName = NAME_MAX;

}  // namespace

bool IsDefaultPresetFile(std::string_view file) { return EqualIgnoringCase(file, DefaultPresetFile); }

PresetCommands::PresetCommands(fs::path folder, fs::path builtIn)
    : m_Folder(std::move(folder)), m_BuiltIn(std::move(builtIn)) {}

void PresetCommands::seedDefault() const {
    std::error_code error;
    const fs::path target = m_Folder / DefaultPresetFile;
    // An existing default is never replaced; failures of exists or copy_file stay in the error
    // code, so a failed copy just leaves the default out of the list.
    if (fs::exists(target, error) || m_BuiltIn.empty()) return;
    fs::copy_file(m_BuiltIn / DefaultPresetFile, target, error);
}

void PresetCommands::rescan() {
    m_Presets.clear();
    // With no folder the list stays empty, so every index-based command finds nothing.
    if (!available()) return;
    seedDefault();
    m_Presets = ListPresets(m_Folder);
}

void PresetCommands::setCurrentPreset(std::string file) { m_Current = std::move(file); }

std::optional<size_t> PresetCommands::indexOf(std::string_view file) const {
    for (size_t i = 0; i < m_Presets.size(); ++i)
        if (m_Presets[i].file == file) return i;
    return std::nullopt;
}

std::optional<size_t> PresetCommands::presetID() const {
    // A current file that is no longer listed falls back to the default's index, which is itself
    // nothing when "default.plist" is not listed.
    if (auto current = m_Current.empty() ? std::nullopt : indexOf(m_Current)) return current;
    return indexOf(DefaultPresetFile);
}

bool PresetCommands::canChangeCurrent() const {
    return available() && !m_Current.empty() && !IsDefaultPresetFile(m_Current) && indexOf(m_Current).has_value();
}

std::optional<ParameterSet> PresetCommands::defaultParams() const {
    if (m_BuiltIn.empty()) return std::nullopt;
    const auto preset = ReadPresetFile(m_BuiltIn / DefaultPresetFile);
    if (!preset) return std::nullopt;
    return preset->parameters;
}

std::optional<ParameterSet> PresetCommands::select(size_t index) {
    if (!available() || index >= m_Presets.size()) return std::nullopt;
    const auto preset = ReadPresetFile(m_Folder / m_Presets[index].file);
    // The default becomes current but nothing is returned, so the caller keeps the parameters it
    // already showed.
    if (!preset) {
        setCurrentPreset(DefaultPresetFile);
        return std::nullopt;
    }
    m_Current = m_Presets[index].file;
    // Keys the preset lacks are filled from the built-in set, or from an empty set when that
    // cannot be read.
    return CompletedParameters(preset->parameters, defaultParams().value_or(ParameterSet{}));
}

bool PresetCommands::save(const ParameterSet& params) const {
    if (!canChangeCurrent()) return false;
    // canChangeCurrent has just found the current file in the list, so the index is present.
    const PresetEntry& entry = m_Presets[*indexOf(m_Current)];
    return WritePresetFile(m_Folder / entry.file, {entry.name, params});
}

std::string PresetCommands::proposedName(std::string_view nameTemplate) const {
    // Counts up from 1: with a preset named "Mine 1" and a file "mine 2.plist", the template
    // "Mine" yields "Mine 3".
    for (int n = 1;; ++n) {
        const std::string candidate = std::string(nameTemplate) + " " + std::to_string(n);
        const bool taken = std::any_of(m_Presets.begin(), m_Presets.end(), [&](const PresetEntry& entry) {
            return EqualIgnoringCase(candidate, entry.name) ||
                   EqualIgnoringCase(candidate, fs::path(entry.file).stem().string());
        });
        if (!taken) return candidate;
    }
}

PresetNameCheck PresetCommands::checkName(std::string_view name) const {
    if (name.empty()) return PresetNameCheck::Empty;
    // Rejects names that would reach outside the folder or make a hidden file, and names too long
    // once ".plist" is added: if MaxFileName is 255, a 250-byte name gives 256 and is refused.
    if (name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos || name[0] == '.' ||
        name.size() + PresetExtension.size() > MaxFileName)
        return PresetNameCheck::Invalid;
    if (EqualIgnoringCase(name, "default")) return PresetNameCheck::Default;
    const std::string file = std::string(name) + std::string(PresetExtension);
    // Unlike proposedName, this match is case-sensitive: "mine 1" against a preset "Mine 1" checks
    // as Accepted.
    const bool exists = std::any_of(m_Presets.begin(), m_Presets.end(),
                                    [&](const PresetEntry& entry) { return entry.name == name || entry.file == file; });
    return exists ? PresetNameCheck::Replaces : PresetNameCheck::Accepted;
}

bool PresetCommands::saveAs(const std::string& name, const ParameterSet& params) {
    const PresetNameCheck check = checkName(name);
    if (!available() || (check != PresetNameCheck::Accepted && check != PresetNameCheck::Replaces)) return false;
    std::string file = name + std::string(PresetExtension);
    // A name that is its own file, checked once more where it lands.
    if (fs::path(file).filename() != file) return false;
    // Replacing a preset whose file is named otherwise (a built-in one)
    // writes into its file: no second preset of the same name appears.
    if (!indexOf(file)) {
        const auto named = std::find_if(m_Presets.begin(), m_Presets.end(),
                                        [&](const PresetEntry& entry) { return entry.name == name; });
        if (named != m_Presets.end()) file = named->file;
    }
    // Also catches a name that was redirected to the default's file through its display name.
    if (IsDefaultPresetFile(file)) return false;
    if (!WritePresetFile(m_Folder / file, {name, params})) return false;
    // The list is rescanned before the file becomes current, so canChangeCurrent finds it at once.
    rescan();
    setCurrentPreset(file);
    return true;
}

bool PresetCommands::remove() {
    if (!canChangeCurrent()) return false;
    std::error_code error;
    // remove returns false when nothing was there, so a file already gone counts as a failure, as
    // an error does.
    if (!fs::remove(m_Folder / m_Current, error) || error) return false;
    rescan();
    setCurrentPreset(DefaultPresetFile);
    return true;
}

bool PresetCommands::removeAll() {
    if (!available()) return false;
    bool removedAll = true;
    // The list is only rescanned after the loop, so it is not changed while being iterated.
    for (const PresetEntry& entry : m_Presets) {
        if (IsDefaultPresetFile(entry.file)) continue;
        std::error_code error;
        if (!fs::remove(m_Folder / entry.file, error) || error) {
            removedAll = false;
            break;
        }
    }
    // Rescanned even after a failure, so the list shows the files that remain.
    rescan();
    setCurrentPreset(DefaultPresetFile);
    return removedAll;
}
