/*
 * Implements the parameter dictionary and its fixed key table. Each value stays in the variant
 * alternative that Set was given, and three visitor structs convert it on read. A key written as
 * an integer can therefore be read as a boolean or a double. checkParams fills the nine keys with
 * hard defaults in place, and FindParameterKey looks names up in the 44-entry table.
 */
#include "ParameterSet.h"

#include <cmath>
#include <limits>

namespace {

struct BoolRead {
    bool operator()(bool v) const { return v; }
    bool operator()(int32_t v) const { return v != 0; }
    // Any nonzero number reads as true, except NaN, which reads as false although it compares
    // unequal to zero.
    bool operator()(double v) const { return v != 0.0 && !std::isnan(v); }
};

struct IntRead {
    int32_t operator()(bool v) const { return v ? 1 : 0; }
    int32_t operator()(int32_t v) const { return v; }
    // Truncates toward zero, so 3.9 gives 3 and -3.9 gives -3. A value such as 1e10 is clamped to
    // 2147483647 first, because casting an out-of-range double to int32_t is undefined behaviour.
    int32_t operator()(double v) const {
        if (std::isnan(v)) return 0;
        if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
        if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
        return static_cast<int32_t>(v);
    }
};

struct DoubleRead {
    double operator()(bool v) const { return v ? 1.0 : 0.0; }
    double operator()(int32_t v) const { return v; }
    double operator()(double v) const { return v; }
};

}  // namespace

// The stored types follow the control kinds: Box keys are Bool, Choice and Slider keys are Int,
// and JPEGQualityKey, the only DoubleSlider, is Double.
const std::array<ParameterKey, 44> ParameterKeys = {{
    {UseZLibKey, StoredType::Bool},
    {CompressTypeKey, StoredType::Int},
    {ZeroKey, StoredType::Bool},
    {ZeroInFontKey, StoredType::Bool},
    {NotUsedTagsKey, StoredType::Bool},
    {ShapesStylesKey, StoredType::Bool},
    {AllToSpriteKey, StoredType::Bool},
    {AllToSpriteRatioKey, StoredType::Int},
    {UseReduceInShapesKey, StoredType::Bool},
    {ReduceCutoffRatioInShapesKey, StoredType::Int},
    {ReduceDeviationInShapesKey, StoredType::Int},
    {ReduceJoinAngleInShapesKey, StoredType::Int},
    {ReduceRectifyToleranceInShapesKey, StoredType::Int},
    {ReduceTypeInShapesKey, StoredType::Int},
    {UseReduceInFontsKey, StoredType::Bool},
    {ReduceCutoffRatioInFontsKey, StoredType::Int},
    {ReduceDeviationInFontsKey, StoredType::Int},
    {ReduceJoinAngleInFontsKey, StoredType::Int},
    {ReduceRectifyToleranceInFontsKey, StoredType::Int},
    {ReduceTypeInFontsKey, StoredType::Int},
    {ShapesKey, StoredType::Bool},
    {RatioInShapesKey, StoredType::Int},
    {HeuristicInShapesKey, StoredType::Bool},
    {MorphsKey, StoredType::Bool},
    {RatioInMorphsKey, StoredType::Int},
    {HeuristicInMorphsKey, StoredType::Bool},
    {FontsKey, StoredType::Bool},
    {RatioInFontsKey, StoredType::Int},
    {HeuristicInFontsKey, StoredType::Bool},
    {PicturesKey, StoredType::Bool},
    {RatioInPicturesKey, StoredType::Int},
    {HeuristicInPicturesKey, StoredType::Bool},
    {JPEGQualityKey, StoredType::Double},
    {RemoveMetadataKey, StoredType::Bool},
    {ForceJPEGKey, StoredType::Bool},
    {ZBufferKey, StoredType::Bool},
    {SoundsKey, StoredType::Bool},
    {SoundsBitrateKey, StoredType::Int},
    {SoundsFrequencyKey, StoredType::Int},
    {SoundsMonoKey, StoredType::Bool},
    {SoundsStreamingKey, StoredType::Bool},
    {VideosKey, StoredType::Bool},
    {VideosBitrateKey, StoredType::Int},
    {VideosRatioKey, StoredType::Int},
}};

// Linear scan of the 44 entries. The returned pointer refers to static storage.
const ParameterKey* FindParameterKey(std::string_view key) {
    for (const ParameterKey& entry : ParameterKeys)
        if (key == entry.key) return &entry;
    return nullptr;
}

// The std::less<> comparator lets a string_view search the map without building a string; a
// std::string is made only for a new key. An existing key takes the new value whatever alternative
// it held before.
void ParameterSet::Set(std::string_view key, ParameterValue value) {
    if (auto found = m_Values.find(key); found != m_Values.end())
        found->second = value;
    else
        m_Values.emplace(std::string(key), value);
}

bool ParameterSet::Contains(std::string_view key) const { return m_Values.find(key) != m_Values.end(); }

const ParameterValue* ParameterSet::Find(std::string_view key) const {
    const auto found = m_Values.find(key);
    // The pointer refers to the map's element. Inserting other keys does not move elements of a
    // std::map, but a later Set on the same key changes the value it points to.
    return found == m_Values.end() ? nullptr : &found->second;
}

bool ParameterSet::GetBool(std::string_view key) const {
    const ParameterValue* value = Find(key);
    return value != nullptr && std::visit(BoolRead{}, *value);
}

int32_t ParameterSet::GetInt(std::string_view key) const {
    const ParameterValue* value = Find(key);
    return value == nullptr ? 0 : std::visit(IntRead{}, *value);
}

double ParameterSet::GetDouble(std::string_view key) const {
    const ParameterValue* value = Find(key);
    return value == nullptr ? 0.0 : std::visit(DoubleRead{}, *value);
}

// Adds only missing keys and leaves present values alone, even out-of-range ones. For example, a
// set lacking only VideosBitrateKey gets 80, and the call returns false.
bool checkParams(ParameterSet& params) {
    struct Default {
        const char* key;
        ParameterValue value;
    };
    // Static, so the table is built once. The integer defaults are written as int32_t so that the
    // variant holds its Int alternative.
    static const Default defaults[] = {
        {ForceJPEGKey, false},
        {SoundsKey, false},
        {SoundsBitrateKey, int32_t{128}},
        {SoundsFrequencyKey, int32_t{3}},
        {SoundsMonoKey, false},
        {SoundsStreamingKey, false},
        {VideosKey, false},
        {VideosBitrateKey, int32_t{80}},
        {VideosRatioKey, int32_t{0}},
    };
    bool complete = true;
    for (const Default& entry : defaults) {
        if (params.Contains(entry.key)) continue;
        params.Set(entry.key, entry.value);
        complete = false;
    }
    return complete;
}
