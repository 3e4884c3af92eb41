/*
 * Converts between property-list images, read through libplist, and two in-memory forms: a flat
 * dictionary of scalar entries and a tree of arrays, maps and scalars. Reading takes bytes, or a
 * file read whole under MaxPropertyListSize, parses them into a libplist node owned by PlistPtr,
 * and copies out the supported node types in the order libplist iterates them. Unsupported types
 * such as dates and data are dropped. Writing builds a libplist node from the values, serializes
 * it as XML and replaces the file with WriteFileAtomically.
 */
#include "PropertyList.h"

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

#include "AtomicFile.h"

namespace {

// Property lists are settings, never large: anything bigger is not ours.
constexpr uint64_t MaxPropertyListSize = 4u << 20;

// plist_free releases the node together with everything nested in it.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Any other node type yields nothing, so callers skip it.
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
            // A null text pointer reads as an empty string.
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
        // plist_new_string takes a C string, so a value is written up to its first NUL.
        plist_t operator()(const std::string& v) const { return plist_new_string(v.c_str()); }
    };
    return std::visit(Maker{}, value);
}

// The root of a property-list image; null when the bytes are none.
PlistPtr ParsedPlist(std::span<const uint8_t> bytes) {
    // Empty or oversized input is refused before parsing; the 4 MiB cap also keeps the uint32_t
    // size cast exact.
    if (bytes.empty() || bytes.size() > MaxPropertyListSize) return nullptr;
    // Starts null, so a parse that produces no root yields a null PlistPtr.
    plist_t parsed = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &parsed);
    return PlistPtr(parsed);
}

// Calls `visit(key, child)` for the members of dictionary `dict` in order
// (`key` may be null) until it returns false.
template <typename Visit>
void ForEachMember(plist_t dict, Visit visit) {
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(dict, &iterator);
    // Without an iterator nothing is visited.
    if (iterator == nullptr) return;
    for (bool more = true; more;) {
        char* key = nullptr;
        plist_t child = nullptr;
        plist_dict_next_item(dict, iterator, &key, &child);
        // Stops at the end of the dictionary, where child is null, or when visit returns false;
        // each key is freed either way, and freeing null is harmless.
        more = child != nullptr && visit(static_cast<const char*>(key), child);
        std::free(key);
    }
    std::free(iterator);
}

// Settings nest two or three levels; a deeper image is not ours.
constexpr int MaxTreeDepth = 16;

// Nodes of other types (dates, data) are left out; `tooDeep` is set when the
// image nests past the limit.
std::optional<PropertyNode> TreeOf(plist_t node, int depth, bool& tooDeep) {
    // The root is depth 0, so a node at depth 17 fails the whole parse through ParsePropertyTree.
    if (depth > MaxTreeDepth) {
        tooDeep = true;
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
        case PLIST_ARRAY: {
            PropertyArray array;
            const uint32_t count = plist_array_get_size(node);
            // Stops reading items once any branch has gone too deep.
            for (uint32_t i = 0; i < count && !tooDeep; ++i)
                if (auto item = TreeOf(plist_array_get_item(node, i), depth + 1, tooDeep))
                    array.push_back(std::move(*item));
            return PropertyNode{std::move(array)};
        }
        case PLIST_DICT: {
            PropertyMap map;
            ForEachMember(node, [&](const char* key, plist_t child) {
                auto value = TreeOf(child, depth + 1, tooDeep);
                // Members with a null key or an unsupported value are dropped; returning false
                // stops the iteration.
                if (value && key != nullptr) map.push_back({key, std::move(*value)});
                return !tooDeep;
            });
            return PropertyNode{std::move(map)};
        }
        default: {
            auto scalar = ScalarOf(node);
            if (!scalar) return std::nullopt;
            // Moves whichever scalar alternative ScalarOf produced into the node's variant.
            return std::visit([](auto&& v) { return PropertyNode{std::move(v)}; }, std::move(*scalar));
        }
    }
}

plist_t PlistOf(const PropertyNode& node) {
    struct Maker {
        plist_t operator()(bool v) const { return NodeOf(v); }
        plist_t operator()(int64_t v) const { return NodeOf(v); }
        plist_t operator()(double v) const { return NodeOf(v); }
        plist_t operator()(const std::string& v) const { return NodeOf(v); }
        plist_t operator()(const PropertyArray& array) const {
            plist_t list = plist_new_array();
            for (const PropertyNode& item : array) plist_array_append_item(list, PlistOf(item));
            return list;
        }
        plist_t operator()(const PropertyMap& map) const {
            plist_t dict = plist_new_dict();
            for (const PropertyMember& member : map)
                plist_dict_set_item(dict, member.key.c_str(), PlistOf(member.value));
            return dict;
        }
    };
    return std::visit(Maker{}, node.value);
}

std::vector<uint8_t> XmlOf(plist_t root) {
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    std::vector<uint8_t> image;
    // A failed conversion leaves the image empty, which the writers treat as failure.
    if (xml != nullptr) image.assign(xml, xml + length);
    plist_to_xml_free(xml);
    return image;
}

}  // namespace

std::optional<PropertyDictionary> ParsePropertyList(std::span<const uint8_t> bytes) {
    const PlistPtr root = ParsedPlist(bytes);
    // The top level must be a dictionary; nested arrays and dictionaries are dropped because
    // ScalarOf rejects them.
    if (root == nullptr || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
    PropertyDictionary dictionary;
    ForEachMember(root.get(), [&](const char* key, plist_t node) {
        if (auto value = ScalarOf(node); value && key != nullptr) dictionary.push_back({key, std::move(*value)});
        return true;
    });
    return dictionary;
}

std::vector<uint8_t> SerializePropertyList(const PropertyDictionary& dictionary) {
    const PlistPtr root(plist_new_dict());
    for (const PropertyEntry& entry : dictionary)
        plist_dict_set_item(root.get(), entry.key.c_str(), NodeOf(entry.value));
    return XmlOf(root.get());
}

std::optional<PropertyDictionary> ReadPropertyListFile(const std::filesystem::path& path) {
    const auto bytes = ReadWholeFile(path, MaxPropertyListSize);
    if (!bytes) return std::nullopt;
    return ParsePropertyList(*bytes);
}

bool WritePropertyListFile(const std::filesystem::path& path, const PropertyDictionary& dictionary) {
    const std::vector<uint8_t> image = SerializePropertyList(dictionary);
    // An empty image means serialization failed, and the file is left untouched.
    return !image.empty() && WriteFileAtomically(path, image);
}

const PropertyNode* PropertyNode::Member(std::string_view key) const {
    // Linear scan where the first member with the key wins; null when this node is not a map.
    if (const auto* map = As<PropertyMap>())
        for (const PropertyMember& member : *map)
            if (member.key == key) return &member.value;
    return nullptr;
}

// Variant equality compares nested arrays and maps member by member, in order.
bool PropertyNode::operator==(const PropertyNode& other) const { return value == other.value; }

std::optional<PropertyNode> ParsePropertyTree(std::span<const uint8_t> bytes) {
    const PlistPtr root = ParsedPlist(bytes);
    if (root == nullptr) return std::nullopt;
    bool tooDeep = false;
    auto tree = TreeOf(root.get(), 0, tooDeep);
    // A tree too deep anywhere fails as a whole rather than coming back truncated.
    if (tooDeep) return std::nullopt;
    return tree;
}

std::vector<uint8_t> SerializePropertyTree(const PropertyNode& root) {
    // The root may be any node, a scalar included; XmlOf serializes whatever it gets.
    const PlistPtr tree(PlistOf(root));
    return XmlOf(tree.get());
}

std::optional<PropertyNode> ReadPropertyTreeFile(const std::filesystem::path& path) {
    const auto bytes = ReadWholeFile(path, MaxPropertyListSize);
    if (!bytes) return std::nullopt;
    return ParsePropertyTree(*bytes);
}

bool WritePropertyTreeFile(const std::filesystem::path& path, const PropertyNode& root) {
    const std::vector<uint8_t> image = SerializePropertyTree(root);
    return !image.empty() && WriteFileAtomically(path, image);
}
