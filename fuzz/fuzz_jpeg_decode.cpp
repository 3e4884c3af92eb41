// Decodes any bytes as a JPEG picture with the imaging kit, failing on
// damaged data and tolerating it, and re-encodes what decodes in the form
// it was read in. The kit holds pictures to what players draw, which keeps
// libjpeg's buffers within the fuzzer's memory limit.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "JpegDecoder.h"
#include "JpegEncoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::vector<uint8_t> exif;
    imaging::JpegForm form;
    for (auto mode : {imaging::JpegDecoder::CorruptData::Fail, imaging::JpegDecoder::CorruptData::Tolerate}) {
        std::optional<imaging::Bitmap> bitmap =
            imaging::JpegDecoder::Decode(bytes, &exif, mode, imaging::kMaxBitmapPixels, &form);
        if (bitmap && mode == imaging::JpegDecoder::CorruptData::Fail)
            imaging::JpegEncoder::Encode(*bitmap, 50, true, exif, form);
    }
    return 0;
}
