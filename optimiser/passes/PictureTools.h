// What both halves of the picture pass work with: the resize filters and
// the scaled size of a picture, the JPEG the pass writes, a new picture tag
// put in the place of an old one, and a dump's bytes replaced.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Bitmap.h"
#include "JpegForm.h"

class CDumpItem;
class CSWF;
class CTag;

// Resize filter codes of the pass's settings.
namespace PictureFilter {
inline constexpr int Bilinear = 0;
inline constexpr int Box = 1;
inline constexpr int Gaussian = 2;
inline constexpr int Hamming = 3;
}  // namespace PictureFilter

// Resamples the bitmap to width × height with the filter of the code; false,
// with the bitmap unchanged, for an unknown code or size.
bool ScalePLBmp(imaging::Bitmap& bitmap, int width, int height, int filter);

// The size of a picture scaled by (mx, my) after ChangeRange has adjusted
// them to it; mx and my then become the factors of that size. False when
// that is no smaller picture.
bool ScaledPictureSize(const imaging::Bitmap& bitmap, double& mx, double& my, int& width, int& height);

// The JPEG the pass writes: optimised Huffman tables, the quality, the EXIF
// payload when one is given, and the form of the picture it came from: its
// sampling, and its progressive scans when they come out smaller than a
// baseline stream. The default form is baseline colour.
std::optional<std::vector<uint8_t>> EncodePicture(const imaging::Bitmap& bitmap, int quality,
                                                  std::span<const uint8_t> exif = {},
                                                  const imaging::JpegForm& form = {});

// Puts replacement in the place of old in the main tag list and in the
// dictionary (the id does not change) and deletes old. False, with nothing
// changed and replacement still the caller's, when old is not in the main
// tag list.
bool ReplacePicuresTags(CSWF* doc, CTag* old, CTag* replacement, int id);

// Replaces a dump's bytes (its reading size follows).
void SetDumpBytes(CDumpItem* dump, std::span<const uint8_t> bytes);
