#include "JpegDecoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "JpegErrors.h"

namespace imaging {
namespace {

static_assert(std::endian::native == std::endian::little, "JCS_EXT_BGRX lays out 0xAARRGGBB words");

constexpr uint8_t kExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};

// Huffman coding spends at least a bit on every 8 × 8 block's DC value, so
// a stream holds a byte for every 512 pixels or so even with subsampled
// colours; one that claims four times more pixels than that cannot hold
// them, and its size is not allocated.
constexpr uint64_t kMaxPixelsPerByte = 2048;

// What the decoding fills in; it lives outside the function that calls
// setjmp, so a jump back leaves it in a defined state.
struct DecodeState {
    std::optional<Bitmap> bitmap;
    std::vector<uint8_t> cmykRow;
    std::vector<uint8_t>* exif = nullptr;
    JpegForm* form = nullptr;
    uint64_t maxPixels = 0;
    uint64_t streamSize = 0;
};

void CopyExif(const jpeg_decompress_struct& info, std::vector<uint8_t>& exif) {
    exif.clear();
    for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data_length < sizeof kExifSignature) continue;
        if (std::memcmp(m->data, kExifSignature, sizeof kExifSignature) != 0) continue;
        exif.assign(m->data, m->data + m->data_length);
        return;
    }
}

JpegForm FormOf(const jpeg_decompress_struct& info) {
    JpegForm form;
    for (int i = 0; i < info.num_components; ++i)
        form.sampling.push_back({info.comp_info[i].h_samp_factor, info.comp_info[i].v_samp_factor});
    form.progressive = info.progressive_mode != FALSE;
    return form;
}

// Adobe's CMYK JPEGs hold the inks inverted: 255 is no ink.
void CmykToRgb(const uint8_t* cmyk, std::span<uint32_t> row, bool inverted) {
    for (uint32_t& pixel : row) {
        uint32_t c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        pixel = MakeArgb(0xFF, (c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
        cmyk += 4;
    }
}

// Runs libjpeg; false on any error. Only `state` outlives a jump.
bool RunDecoder(jpeg_decompress_struct& info, JpegErrorManager& errors, std::span<const uint8_t> jpeg,
                DecodeState& state) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    if (state.exif != nullptr) jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    if (state.exif != nullptr) CopyExif(info, *state.exif);
    if (state.form != nullptr) *state.form = FormOf(info);

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_calc_output_dimensions(&info);
    const uint64_t pixels = static_cast<uint64_t>(info.output_width) * info.output_height;
    if (pixels > state.maxPixels || pixels / kMaxPixelsPerByte > state.streamSize) return false;
    state.bitmap = Bitmap::Create(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                                  PixelFormat::X8R8G8B8);
    if (!state.bitmap) return false;
    if (cmyk) state.cmykRow.resize(static_cast<size_t>(info.output_width) * 4);

    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        std::span<uint32_t> row = state.bitmap->Row(static_cast<int>(info.output_scanline));
        JSAMPROW target = cmyk ? state.cmykRow.data() : reinterpret_cast<JSAMPROW>(row.data());
        if (jpeg_read_scanlines(&info, &target, 1) != 1) return false;
        if (cmyk) CmykToRgb(state.cmykRow.data(), row, info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

std::optional<Bitmap> JpegDecoder::Decode(std::span<const uint8_t> jpeg, std::vector<uint8_t>* exif,
                                          CorruptData corruptData, uint64_t maxPixels, JpegForm* form) {
    if (exif != nullptr) exif->clear();
    if (form != nullptr) *form = {};
    if (jpeg.empty()) return std::nullopt;
    DecodeState state;
    state.exif = exif;
    state.form = form;
    state.maxPixels = std::min(maxPixels, kMaxBitmapPixels);
    state.streamSize = jpeg.size();
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    info.err = InstallJpegErrors(errors, corruptData == CorruptData::Fail);
    const bool decoded = RunDecoder(info, errors, jpeg, state);
    jpeg_destroy_decompress(&info);
    if (!decoded) return std::nullopt;
    return std::move(state.bitmap);
}

}  // namespace imaging
