// JPEG encoding into memory through libjpeg.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Bitmap.h"
#include "JpegForm.h"

namespace imaging {

class JpegEncoder {
public:
    // JPEG at libjpeg's quality scale (clamped to 1..100), with Huffman
    // tables optimised for the picture when optimiseHuffman is on; a
    // non-empty exif payload ("Exif\0\0" and the TIFF data) is written as an
    // APP1 segment. The stream takes the form's sampling (a grey picture for
    // one component) and is progressive when the form is; the default form
    // is baseline colour. The alpha channel is ignored. Nothing when libjpeg
    // fails (a sampling it cannot encode too) or the payload does not fit
    // one segment.
    static std::optional<std::vector<uint8_t>> Encode(const Bitmap& bitmap, int quality, bool optimiseHuffman = true,
                                                      std::span<const uint8_t> exif = {}, const JpegForm& form = {});
};

}  // namespace imaging
