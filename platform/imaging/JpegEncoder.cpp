/*
 * Encodes a bitmap into JPEG bytes in memory through libjpeg. Encode turns away an oversized EXIF
 * payload, turns a palette bitmap into X8R8G8B8 and installs the jumping error manager. RunEncoder
 * then sets libjpeg up and feeds it one row at a time. A libjpeg error jumps back to RunEncoder's
 * setjmp, so it returns false; on either outcome Encode destroys the compress object and frees the
 * output buffer.
 */
#include "JpegEncoder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "JpegErrors.h"
#include "PixelConversion.h"

namespace imaging {
namespace {

// On a little-endian machine each 0xAARRGGBB word lies in memory as the bytes B, G, R, A, which is
// the order JCS_EXT_BGRX reads, skipping the last byte.
static_assert(std::endian::native == std::endian::little, "JCS_EXT_BGRX reads 0xAARRGGBB words");

// A marker segment holds at most 65533 payload bytes.
constexpr size_t kMaxMarkerPayload = 65533;

// What the encoding fills in; it lives outside the function that calls
// setjmp, so a jump back leaves it in a defined state.
struct EncodeState {
    unsigned char* buffer = nullptr;  // malloc'ed by libjpeg's memory destination
    unsigned long size = 0;
};

// Sets the components up as the form has them; any other count of
// components keeps libjpeg's defaults.
void ApplyForm(jpeg_compress_struct& info, const JpegForm& form) {
    // jpeg_set_colorspace resets the component count and their sampling, so it runs first; the
    // count check below then compares against one component for a grey form.
    if (form.sampling.size() == 1) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    if (form.sampling.size() == static_cast<size_t>(info.num_components)) {
        for (int i = 0; i < info.num_components; ++i) {
            info.comp_info[i].h_samp_factor = form.sampling[static_cast<size_t>(i)].horizontal;
            info.comp_info[i].v_samp_factor = form.sampling[static_cast<size_t>(i)].vertical;
        }
    }
    if (form.progressive) jpeg_simple_progression(&info);
}

bool RunEncoder(jpeg_compress_struct& info, JpegErrorManager& errors, const Bitmap& bitmap, int quality,
                bool optimiseHuffman, std::span<const uint8_t> exif, const JpegForm& form, EncodeState& state) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &state.buffer, &state.size);
    info.image_width = static_cast<JDIMENSION>(bitmap.Width());
    info.image_height = static_cast<JDIMENSION>(bitmap.Height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    // jpeg_set_defaults reads in_color_space and input_components, so those are set before it, and
    // every setting after it overrides its defaults.
    jpeg_set_defaults(&info);
    ApplyForm(info, form);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    info.optimize_coding = optimiseHuffman ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    // libjpeg takes extra markers only after jpeg_start_compress and before the first scanline;
    // Encode has already limited the payload to one segment.
    if (!exif.empty()) jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines takes non-const rows, but the bitmap's words are only read.
        auto row = const_cast<uint32_t*>(bitmap.Row(static_cast<int>(info.next_scanline)).data());
        JSAMPROW source = reinterpret_cast<JSAMPROW>(row);
        jpeg_write_scanlines(&info, &source, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> JpegEncoder::Encode(const Bitmap& bitmap, int quality, bool optimiseHuffman,
                                                        std::span<const uint8_t> exif, const JpegForm& form) {
    if (exif.size() > kMaxMarkerPayload) return std::nullopt;
    std::optional<Bitmap> converted;
    if (bitmap.Format() == PixelFormat::Palette8) converted = ConvertTo(bitmap, PixelFormat::X8R8G8B8);
    const Bitmap& source = converted ? *converted : bitmap;

    EncodeState state;
    jpeg_compress_struct info{};
    JpegErrorManager errors{};
    info.err = InstallJpegErrors(errors, true);
    const bool encoded = RunEncoder(info, errors, source, quality, optimiseHuffman, exif, form, state);
    jpeg_destroy_compress(&info);
    std::optional<std::vector<uint8_t>> result;
    // The bytes are copied out before libjpeg's buffer is freed; std::free does nothing when the
    // buffer is still null, as after a jump before jpeg_mem_dest set it.
    if (encoded) result.emplace(state.buffer, state.buffer + state.size);
    std::free(state.buffer);
    return result;
}

}  // namespace imaging
