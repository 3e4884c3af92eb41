#include "PropertyList.h"

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

#include "AtomicFile.h"

namespace {

// Property lists are settings, never large: anything bigger is not ours.
constexpr uint64_t MaxPropertyListSize = 4u << 20;

struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

std::optional<PropertyValue> ScalarOf(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return PropertyValue{value != 0};
        }
        case PLIST_UINT: {
            // Negative integers are kept as their 64-bit two's complement.
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            return PropertyValue{static_cast<int64_t>(value)};
        }
        case PLIST_REAL: {
            double value = 0.0;
            plist_get_real_val(node, &value);
            return PropertyValue{value};
        }
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            if (text == nullptr) return PropertyValue{std::string()};
            return PropertyValue{std::string(text, static_cast<size_t>(length))};
        }
        default: return std::nullopt;
    }
}

plist_t NodeOf(const PropertyValue& value) {
    struct Maker {
        plist_t operator()(bool v) const { return plist_new_bool(v ? 1 : 0); }
        plist_t operator()(int64_t v) const { return plist_new_uint(static_cast<uint64_t>(v)); }
        plist_t operator()(double v) const { return plist_new_real(v); }
        plist_t operator()(const std::string& v) const { return plist_new_string(v.c_str()); }
    };
    return std::visit(Maker{}, value);
}

}  // namespace

std::optional<PropertyDictionary> ParsePropertyList(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > MaxPropertyListSize) return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &parsed);
    const PlistPtr root(parsed);
    if (root == nullptr || plist_get_node_type(parsed) != PLIST_DICT) return std::nullopt;

    PropertyDictionary dictionary;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(parsed, &iterator);
    if (iterator == nullptr) return dictionary;
    for (;;) {
        char* key = nullptr;
        plist_t node = nullptr;
        plist_dict_next_item(parsed, iterator, &key, &node);
        if (node == nullptr) {
            std::free(key);
            break;
        }
        if (auto value = ScalarOf(node); value && key != nullptr) dictionary.push_back({key, std::move(*value)});
        std::free(key);
    }
    std::free(iterator);
    return dictionary;
}

std::vector<uint8_t> SerializePropertyList(const PropertyDictionary& dictionary) {
    const PlistPtr root(plist_new_dict());
    for (const PropertyEntry& entry : dictionary)
        plist_dict_set_item(root.get(), entry.key.c_str(), NodeOf(entry.value));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    std::vector<uint8_t> image;
    if (xml != nullptr) image.assign(xml, xml + length);
    plist_to_xml_free(xml);
    return image;
}

std::optional<PropertyDictionary> ReadPropertyListFile(const std::filesystem::path& path) {
    const auto bytes = ReadWholeFile(path, MaxPropertyListSize);
    if (!bytes) return std::nullopt;
    return ParsePropertyList(*bytes);
}

bool WritePropertyListFile(const std::filesystem::path& path, const PropertyDictionary& dictionary) {
    const std::vector<uint8_t> image = SerializePropertyList(dictionary);
    return !image.empty() && WriteFileAtomically(path, image);
}
