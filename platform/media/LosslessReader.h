// The reader of lossless pictures: the pixel blocks of DefineBitsLossless
// and DefineBitsLossless2 (colour-mapped, 15-bit and 32-bit) read into
// bitmaps, for the player to draw and the picture pass to re-encode.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "Bitmap.h"

class CBitsLossLessItem;
class CBitsLossLessTag;

// The bitmap of a lossless tag: a palette bitmap holding the stored colour
// table for format 3, X8R8G8B8 for format 4, A8R8G8B8 for format 5, colours
// as stored. Nothing for another format, an empty or oversized picture, or
// a pixel block that is not inflated or too short. ReadLossLess2 takes the
// DefineBitsLossless2 formats (3 and 5).
std::optional<imaging::Bitmap> ReadLossLess(CBitsLossLessTag* tag);
std::optional<imaging::Bitmap> ReadLossLess2(CBitsLossLessTag* tag);

// Whether the tag is a DefineBitsLossless2, whose formats carry alpha.
bool IsLossLess2(const CBitsLossLessTag* tag);

// v rounded up to a multiple of m: the rows of a pixel block are padded to
// 32 bits.
constexpr uint64_t RoundUp(uint64_t v, uint64_t m) { return (v + m - 1) / m * m; }

// The inflated pixel block; empty when the block stayed compressed because
// it did not inflate whole when it was read.
std::span<const uint8_t> InflatedBlock(const CBitsLossLessItem& item);
