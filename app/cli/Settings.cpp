/*
 * Turns the command line's preset choice into a parameter set. FindPresetFile looks for the file,
 * RunParameters reads it, completes it with checkParams and applies the --set assignments, and
 * ParametersListing prints every known key from the normalised set.
 */
#include "Settings.h"

#include <sstream>
#include <system_error>

#include "DataFolders.h"
#include "ParameterRanges.h"
#include "Preset.h"
#include "PresetsFolder.h"

namespace {

// An empty path, a folder, or a status call that fails all give nothing. The error_code keeps
// is_regular_file from throwing.
std::optional<std::filesystem::path> ExistingFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!path.empty() && std::filesystem::is_regular_file(path, error)) return path;
    return std::nullopt;
}

// Gives each stored value the text the listing shows. Doubles go through a default ostringstream,
// so 2.0 prints as "2" and 0.5 prints as "0.5".
struct ValueText {
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(int32_t v) const { return std::to_string(v); }
    std::string operator()(double v) const {
        std::ostringstream text;
        text << v;
        return text.str();
    }
};

}  // namespace

// A name that is an existing path wins over a preset of the same name, and the user's presets win
// over the built-in ones.
std::optional<std::filesystem::path> FindPresetFile(const std::string& preset) {
    if (preset.empty()) return ExistingFile(BundledPresetsFolder() / DefaultPresetFile);
    if (auto file = ExistingFile(preset)) return file;
    if (auto file = FindPreset(UserPresetsFolder(), preset)) return file;
    return FindPreset(BundledPresetsFolder(), preset);
}

std::optional<ParameterSet> RunParameters(const CliOptions& options, std::string& error) {
    const auto file = FindPresetFile(options.preset);
    // The two messages distinguish a missing built-in default from a name that matched nothing.
    if (!file) {
        if (options.preset.empty()) {
            error = "the built-in preset \"default.plist\" is missing (looked in ";
            error += BundledPresetsFolder().string();
            error += ")";
        } else {
            error = "no preset \"";
            error += options.preset;
            error += "\"";
        }
        return std::nullopt;
    }
    auto preset = ReadPresetFile(*file);
    if (!preset) {
        const std::string name = file->string();
        error = "\"" + name + "\" is not a preset file";
        return std::nullopt;
    }
    ParameterSet params = std::move(preset->parameters);
    // The preset is completed first, and the assignments are applied after it in command-line
    // order.
    checkParams(params);
    for (const ParameterAssignment& assignment : options.assignments) params.Set(assignment.key, assignment.value);
    return params;
}

std::string ParametersListing(const ParameterSet& params) {
    // The listing shows the normalised values, not the raw set. A key with no value after
    // normalising is marked as missing.
    const ParameterSet effective = NormalizedParameters(params);
    std::string listing;
    // Lines follow the order of ParameterKeys, not the order of the set.
    for (const ParameterKey& key : ParameterKeys) {
        const ParameterValue* value = effective.Find(key.key);
        listing +=
            std::string(key.key) + " = " + (value ? std::visit(ValueText{}, *value) : "(missing: off or 0)") + "\n";
    }
    return listing;
}
