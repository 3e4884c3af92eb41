// What may let a shape's lower layers show through its upper ones: a fill
// that is not known to be opaque, or a placement that draws the shape's
// fills translucent, blends them or uses the shape as a mask.
#pragma once

#include <vector>

class CFillStyleArrayItem;
class CSWFTable;

// True when some fill of the list may let what lies under it show: a colour
// (solid, or a stop of a linear, radial or focal gradient) with alpha below
// 255, a gradient without stops, or a bitmap that is not known to be opaque
// (one with an alpha channel, a PNG or GIF image, an id the dictionary does
// not define as a bitmap). Opaque bitmaps are DefineBits, DefineBitsJPEG2
// holding a JPEG image, and DefineBitsLossless.
bool is_transparent(const CFillStyleArrayItem* fills, const CSWFTable& table);

// For each character id of the dictionary: whether some placement of it, or
// of a sprite or button that shows it (at any depth of nesting), has a colour
// transform that may lower alpha (multiplier below 1, or a negative offset),
// a blend mode other than normal, or a clip depth.
std::vector<bool> SeenThroughCharacters(const CSWFTable& table);
