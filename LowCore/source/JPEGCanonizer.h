// Turns the JPEG data of a bitmap tag into one stream that a standard JPEG
// decoder accepts. Movies often hold the tables and the image as two streams
// one after the other, open with an extra end/start pair, or carry stray
// bytes between segments; the canonical stream has one start marker, the
// recognised segments (APP0 first) and one end marker.
#pragma once

#include <cstdint>
#include <vector>

class CJPEGDataItem;

// The canonical stream of the item's bytes; the item is left as it was.
std::vector<uint8_t> CanonizeJpeg(CJPEGDataItem* data);
