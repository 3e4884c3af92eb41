// Palette quantisation by median cut, without dithering.
#pragma once

#include "Bitmap.h"

namespace imaging {

// The bitmap as a palette bitmap of at most maxColours colours (clamped to
// 1..256), alpha counted as a fourth channel. A bitmap with no more distinct
// colours than that comes back exact, its palette holding just those colours
// in ascending ARGB order; otherwise each colour maps to the average of its
// median-cut box.
Bitmap Quantize(const Bitmap& bitmap, int maxColours);

}  // namespace imaging
