#include "FieldWidth.h"

#include <algorithm>

#include "SWFStream.h"

bool SignedFieldWidth(std::span<const int64_t> values, uint8_t maxWidth, uint8_t* width) {
    int64_t largestMagnitude = 0;
    uint8_t twosComplementWidth = 0;
    for (const int64_t value : values) {
        // Every caller hands 32-bit fields or bounded fixed-point values, so
        // the magnitude cannot overflow; the most negative int64 is refused.
        if (value == INT64_MIN) return false;
        largestMagnitude = std::max(largestMagnitude, value < 0 ? -value : value);
        twosComplementWidth = std::max(twosComplementWidth, GetBitsCount(value, true));
    }
    const uint8_t magnitudeWidth = GetBitsCount(largestMagnitude, true);
    if (magnitudeWidth <= maxWidth) {
        *width = magnitudeWidth;
        return true;
    }
    if (twosComplementWidth <= maxWidth) {
        *width = twosComplementWidth;
        return true;
    }
    return false;
}
