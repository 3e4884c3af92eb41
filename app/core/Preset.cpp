/*
 * Converts between property-list dictionaries and parameter sets or presets, and reads and writes
 * preset files through those conversions. Reading keeps only entries whose key is a known
 * parameter key and whose value converts; writing walks the key table so the dictionary keeps its
 * order, and a preset adds its name last.
 */
#include "Preset.h"

#include <algorithm>
#include <limits>

#include "TaskRecord.h"

namespace {

// A bool or real passes through; an integer is clamped to 32 bits (5000000000 becomes 2147483647)
// and a string yields nothing, so that entry is skipped.
struct ToParameter {
    std::optional<ParameterValue> operator()(bool v) const { return v; }
    std::optional<ParameterValue> operator()(int64_t v) const {
        return static_cast<int32_t>(
            std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    std::optional<ParameterValue> operator()(double v) const { return v; }
    std::optional<ParameterValue> operator()(const std::string&) const { return std::nullopt; }
};

struct ToProperty {
    PropertyValue operator()(bool v) const { return v; }
    // Widening to 64 bits means every stored integer fits a property value without loss.
    PropertyValue operator()(int32_t v) const { return int64_t{v}; }
    PropertyValue operator()(double v) const { return v; }
};

}  // namespace

ParameterSet ParametersFromDictionary(const PropertyDictionary& dictionary) {
    ParameterSet params;
    // Unknown keys are dropped before any conversion, so "name" and other extra entries never
    // reach the set.
    for (const PropertyEntry& entry : dictionary)
        if (FindParameterKey(entry.key) != nullptr)
            if (auto value = std::visit(ToParameter{}, entry.value)) params.Set(entry.key, *value);
    return params;
}

PropertyDictionary DictionaryOfParameters(const ParameterSet& params) {
    PropertyDictionary dictionary;
    for (const ParameterKey& key : ParameterKeys)
        if (const ParameterValue* value = params.Find(key.key))
            dictionary.push_back({key.key, std::visit(ToProperty{}, *value)});
    return dictionary;
}

Preset PresetFromDictionary(const PropertyDictionary& dictionary) {
    Preset preset;
    preset.parameters = ParametersFromDictionary(dictionary);
    // The name is read in its own pass because ToParameter drops strings; a non-string name leaves
    // it empty, and with repeated keys the last string wins.
    for (const PropertyEntry& entry : dictionary)
        if (entry.key == FileNameKey)
            if (const auto* name = std::get_if<std::string>(&entry.value)) preset.name = *name;
    return preset;
}

PropertyDictionary DictionaryOfPreset(const Preset& preset) {
    PropertyDictionary dictionary = DictionaryOfParameters(preset.parameters);
    dictionary.push_back({FileNameKey, preset.name});
    return dictionary;
}

std::optional<Preset> ReadPresetFile(const std::filesystem::path& path) {
    const auto dictionary = ReadPropertyListFile(path);
    if (!dictionary) return std::nullopt;
    return PresetFromDictionary(*dictionary);
}

bool WritePresetFile(const std::filesystem::path& path, const Preset& preset) {
    return WritePropertyListFile(path, DictionaryOfPreset(preset));
}
