// Property-list files holding one dictionary of scalar values (booleans,
// integers, reals and strings), as preset files and the user defaults are
// kept. XML and binary property lists are read; XML is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

using PropertyValue = std::variant<bool, int64_t, double, std::string>;

struct PropertyEntry {
    std::string key;
    PropertyValue value;
};

// The entries of a dictionary in their order; keys are unique.
using PropertyDictionary = std::vector<PropertyEntry>;

// The dictionary at the root of a property-list image. Entries whose values
// are not scalars (arrays, dictionaries, dates, data) are left out. Nothing
// when the bytes are no property list or the root is no dictionary.
std::optional<PropertyDictionary> ParsePropertyList(std::span<const uint8_t> bytes);

// The XML property-list image of a dictionary; a key met twice keeps its last
// value.
std::vector<uint8_t> SerializePropertyList(const PropertyDictionary& dictionary);

// Reads a property-list file of at most a few megabytes.
std::optional<PropertyDictionary> ReadPropertyListFile(const std::filesystem::path& path);

// Writes the XML image atomically.
bool WritePropertyListFile(const std::filesystem::path& path, const PropertyDictionary& dictionary);
