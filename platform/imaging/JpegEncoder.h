// JPEG encoding into memory through libjpeg.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Bitmap.h"

namespace imaging {

class JpegEncoder {
public:
    // Baseline JPEG at libjpeg's quality scale (clamped to 1..100), with
    // Huffman tables optimised for the picture when optimiseHuffman is on;
    // a non-empty exif payload ("Exif\0\0" and the TIFF data) is written as
    // an APP1 segment. The alpha channel is ignored. Nothing when libjpeg
    // fails or the payload does not fit one segment.
    static std::optional<std::vector<uint8_t>> Encode(const Bitmap& bitmap, int quality, bool optimiseHuffman = true,
                                                      std::span<const uint8_t> exif = {});
};

}  // namespace imaging
