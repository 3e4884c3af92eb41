// The parameter set: the settings under which the driver optimises a file,
// a dictionary from key to a number held as a boolean, a 32-bit integer or a
// double. Readers convert: a missing key reads as false or 0, and an integer
// read of a double truncates toward zero.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "ParameterKeys.h"

using ParameterValue = std::variant<bool, int32_t, double>;

enum class StoredType { Bool, Int, Double };

struct ParameterKey {
    const char* key;
    StoredType stored;  // how the parameters window stores the value
};

// The 44 keys, in the order in which the parameters window writes them.
extern const std::array<ParameterKey, 44> ParameterKeys;

// The entry of ParameterKeys for `key`; null for a key that is not one of them.
const ParameterKey* FindParameterKey(std::string_view key);

class ParameterSet {
public:
    void Set(std::string_view key, ParameterValue value);
    bool Contains(std::string_view key) const;
    // The value as stored; null when the key is missing.
    const ParameterValue* Find(std::string_view key) const;

    bool GetBool(std::string_view key) const;
    // Doubles truncate toward zero and saturate at the ends of the 32-bit
    // range; NaN reads as 0.
    int32_t GetInt(std::string_view key) const;
    double GetDouble(std::string_view key) const;

    bool operator==(const ParameterSet&) const = default;

private:
    std::map<std::string, ParameterValue, std::less<>> m_Values;
};

// Adds each of the nine keys that have a fixed default ("ForceJPEG" and the
// sound and video settings) when it is missing. True when none was missing.
bool checkParams(ParameterSet& params);
