// Preset files: a property list holding one dictionary, the entries of a
// parameter set plus "name", the preset's display name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "ParameterSet.h"
#include "PropertyList.h"

// The built-in preset's file name, in the presets folders.
inline constexpr const char* DefaultPresetFile = "default.plist";

struct Preset {
    std::string name;
    ParameterSet parameters;
};

// The parameter set a dictionary holds: the values of the 44 keys
// (booleans, integers saturated to 32 bits, reals); other entries, and
// parameter entries that are not numbers, are left out.
ParameterSet ParametersFromDictionary(const PropertyDictionary& dictionary);
// The keys the set has, in the parameters window's order, each with the type
// it is held in.
PropertyDictionary DictionaryOfParameters(const ParameterSet& params);

// The preset a dictionary holds: the values of the 44 keys (booleans,
// integers saturated to 32 bits, reals) and the name. Other entries, and
// parameter entries that are not numbers, are left out.
Preset PresetFromDictionary(const PropertyDictionary& dictionary);

// The dictionary of a preset: the keys it has, in the parameters window's
// order, each with the type it is held in, then "name".
PropertyDictionary DictionaryOfPreset(const Preset& preset);

std::optional<Preset> ReadPresetFile(const std::filesystem::path& path);
// Written atomically: a failed write leaves the previous file as it was.
bool WritePresetFile(const std::filesystem::path& path, const Preset& preset);
