// Decodes any bytes as a JPEG picture with the imaging kit, failing on
// damaged data and tolerating it, and re-encodes what decodes. Pictures are
// held to 16 megapixels here so that libjpeg's buffers stay within the
// fuzzer's memory limit.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "JpegDecoder.h"
#include "JpegEncoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint64_t kFuzzMaxPixels = uint64_t{1} << 24;
    const std::span<const uint8_t> bytes(data, size);
    std::vector<uint8_t> exif;
    for (auto mode : {imaging::JpegDecoder::CorruptData::Fail, imaging::JpegDecoder::CorruptData::Tolerate}) {
        std::optional<imaging::Bitmap> bitmap = imaging::JpegDecoder::Decode(bytes, &exif, mode, kFuzzMaxPixels);
        if (bitmap && mode == imaging::JpegDecoder::CorruptData::Fail)
            imaging::JpegEncoder::Encode(*bitmap, 50, true, exif);
    }
    return 0;
}
