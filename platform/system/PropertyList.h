// Property-list files: one dictionary of scalar values (booleans, integers,
// reals and strings) as preset files are kept, or a tree of arrays and
// dictionaries as the user defaults are kept. XML and binary property lists
// are read; XML is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// A node of a property-list tree: a scalar, an array or a dictionary whose
// members keep their order. Dates and data are left out when read.
struct PropertyNode;
struct PropertyMember;
using PropertyArray = std::vector<PropertyNode>;
using PropertyMap = std::vector<PropertyMember>;

struct PropertyNode {
    std::variant<bool, int64_t, double, std::string, PropertyArray, PropertyMap> value;

    // The member of a dictionary node named `key`; null when there is none
    // or the node is no dictionary.
    const PropertyNode* Member(std::string_view key) const;
    template <typename T>
    const T* As() const {
        return std::get_if<T>(&value);
    }
    bool operator==(const PropertyNode&) const;
};

struct PropertyMember {
    std::string key;
    PropertyNode value;
    bool operator==(const PropertyMember&) const = default;
};

// The tree of a property-list image; nothing when the bytes are no property
// list or nest deeper than settings ever do.
std::optional<PropertyNode> ParsePropertyTree(std::span<const uint8_t> bytes);
std::vector<uint8_t> SerializePropertyTree(const PropertyNode& root);
std::optional<PropertyNode> ReadPropertyTreeFile(const std::filesystem::path& path);
// Writes the XML image atomically.
bool WritePropertyTreeFile(const std::filesystem::path& path, const PropertyNode& root);
