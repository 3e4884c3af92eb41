// JPEG decoding from memory through libjpeg.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Bitmap.h"
#include "JpegForm.h"

namespace imaging {

class JpegDecoder {
public:
    enum class CorruptData {
        Fail,      // a warning about damaged data makes the decoding fail
        Tolerate,  // damaged data decodes as far as libjpeg can take it
    };

    // Decodes one baseline or progressive JPEG stream into an X8R8G8B8
    // bitmap (grey and CMYK pictures are converted). Nothing on any error,
    // for a picture of more than maxPixels pixels or far more than its bytes
    // can code (both checked before the pixels are allocated), and under
    // CorruptData::Fail on a corrupt-data warning.
    // When exif is given it receives the payload of the first EXIF APP1
    // segment (starting with "Exif\0\0"), or is cleared when there is none;
    // when form is given it receives how the stream codes the picture.
    static std::optional<Bitmap> Decode(std::span<const uint8_t> jpeg, std::vector<uint8_t>* exif = nullptr,
                                        CorruptData corruptData = CorruptData::Fail,
                                        uint64_t maxPixels = kMaxBitmapPixels, JpegForm* form = nullptr);
};

}  // namespace imaging
