// The width of the signed bit fields in which a record writes a group of
// values under one bit-count field (RECT, MATRIX, CXFORM).
#pragma once

#include <cstdint>
#include <span>

// Finds the width for `values`: the signed bit count of their largest
// magnitude (so -4 takes 4 bits, as this library has always written it).
// Where that passes `maxWidth` but every value still fits in two's
// complement (the field's most negative value), the two's-complement width is
// taken instead. Returns false when no width up to `maxWidth` holds them all.
bool SignedFieldWidth(std::span<const int64_t> values, uint8_t maxWidth, uint8_t* width);
