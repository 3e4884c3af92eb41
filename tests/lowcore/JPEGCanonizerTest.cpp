/*
 * Checks CanonizeJpeg on hand-built segment sequences, and also by decoding its output when the
 * system libjpeg can be loaded. Canonize feeds bytes through a CJPEGDataItem and returns the
 * canonical stream. The Segmentation test compares exact bytes, while the decoding test compares
 * the pixels of rebuilt streams with those of kImage. Decoder resolves libjpeg entry points with
 * dlopen and dlsym at run time, so the pixel test skips rather than fails when the library is
 * absent.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE without including it

#include "BitmapTags.h"
#include "JPEGCanonizer.h"
#include "TagBytes.h"

namespace {

// The segments of a 16 x 16 grey baseline JPEG with optimised Huffman tables
// and a restart interval of one MCU row, as libjpeg wrote it.
const Bytes kSoi = {0xFF, 0xD8};
const Bytes kEoi = {0xFF, 0xD9};
const Bytes kApp0 = {0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00,
                     0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
const Bytes kDqt = {0xFF, 0xDB, 0x00, 0x43, 0x00, 0x10, 0x0B, 0x0C, 0x0E, 0x0C, 0x0A, 0x10, 0x0E, 0x0D,
                    0x0E, 0x12, 0x11, 0x10, 0x13, 0x18, 0x28, 0x1A, 0x18, 0x16, 0x16, 0x18, 0x31, 0x23,
                    0x25, 0x1D, 0x28, 0x3A, 0x33, 0x3D, 0x3C, 0x39, 0x33, 0x38, 0x37, 0x40, 0x48, 0x5C,
                    0x4E, 0x40, 0x44, 0x57, 0x45, 0x37, 0x38, 0x50, 0x6D, 0x51, 0x57, 0x5F, 0x62, 0x67,
                    0x68, 0x67, 0x3E, 0x4D, 0x71, 0x79, 0x70, 0x64, 0x78, 0x5C, 0x65, 0x67, 0x63};
const Bytes kSof = {0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x10, 0x00, 0x10, 0x01, 0x01, 0x11, 0x00};
const Bytes kDht = {0xFF, 0xC4, 0x00, 0x16, 0x00, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x05, 0x07, 0xFF, 0xC4, 0x00, 0x22, 0x10, 0x00,
                    0x00, 0x04, 0x06, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                    0x01, 0x02, 0x11, 0x12, 0x00, 0x03, 0x04, 0x05, 0x31, 0x41, 0x15, 0x21, 0x33, 0x71, 0xF0};
const Bytes kDri = {0xFF, 0xDD, 0x00, 0x04, 0x00, 0x02};
// Scan header and entropy-coded data, with a restart marker inside.
const Bytes kScan = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x3F, 0x4E, 0x03, 0x6F, 0x6B,
                     0xCA, 0x02, 0xFF, 0x00, 0x1A, 0x69, 0x32, 0xBF, 0x6A, 0x34, 0x0A, 0x70, 0x1B, 0x7B, 0x5E,
                     0x50, 0x17, 0xF8, 0xD3, 0x49, 0x95, 0xFB, 0x51, 0xFF, 0xD0, 0xA1, 0x26, 0xC9, 0x6D, 0x9C,
                     0xBC, 0x84, 0x81, 0x14, 0xC2, 0x9C, 0xC5, 0x77, 0xAE, 0xC1, 0x75, 0x07, 0xE4, 0xDE, 0xEB,
                     0xE7, 0x2F, 0x21, 0x52, 0x22, 0x98, 0x52, 0x14, 0xAE, 0xF5, 0xD0, 0x2E, 0xA3};
// The reference stream is every segment above in the order libjpeg wrote them, closed by kEoi; the
// first Segmentation case expects it back unchanged.
const Bytes kImage = Cat({kSoi, kApp0, kDqt, kSof, kDht, kDri, kScan, kEoi});

// Wraps the input in a stream local to this call, runs CanonizeJpeg through the item and returns
// its result. The check afterwards requires the canonizer to produce new bytes without rewriting
// the item's data.
Bytes Canonize(const Bytes& input) {
    CJPEGDataItem item;
    CSWFStream bytes;
    Fill(bytes, input);
    item.SetData(&bytes);
    const Bytes result = CanonizeJpeg(&item);
    EXPECT_EQ(Contents(*item.GetData()), input);  // the item is left as it was
    return result;
}

// libjpeg, loaded at run time: the library of the system decodes what the
// canonizer makes. Errors leave through longjmp, never exit().
class Decoder {
public:
    // Each entry point is looked up by name once the library opens; m_Destroy is loaded last.
    Decoder() : m_Library(dlopen("libjpeg.so.62", RTLD_NOW)) {
        if (m_Library == nullptr) return;
        Load(m_StdError, "jpeg_std_error");
        Load(m_Create, "jpeg_CreateDecompress");
        Load(m_MemorySource, "jpeg_mem_src");
        Load(m_ReadHeader, "jpeg_read_header");
        Load(m_Start, "jpeg_start_decompress");
        Load(m_ReadScanlines, "jpeg_read_scanlines");
        Load(m_Finish, "jpeg_finish_decompress");
        Load(m_Destroy, "jpeg_destroy_decompress");
    }
    ~Decoder() {
        if (m_Library != nullptr) dlclose(m_Library);
    }
    // Loaded() is true only when the library opened and m_Destroy is non-null; Load nulls
    // m_Destroy whenever its lookup fails.
    bool Loaded() const { return m_Library != nullptr && m_Destroy != nullptr; }

    // The pixels of a JPEG stream; empty when libjpeg refuses it or warns
    // about it.
    Bytes Decode(const Bytes& jpeg) {
        // DecodeInto reports how many bytes it filled, and the buffer is trimmed to that, e.g. 16
        // rows of 16 grey samples leave 256.
        Bytes pixels(MaxPixels);
        size_t size = 0;
        if (!DecodeInto(jpeg, pixels.data(), &size)) return {};
        pixels.resize(size);
        return pixels;
    }

private:
    struct ErrorManager {
        jpeg_error_mgr base;
        std::jmp_buf escape;
    };
    // The cap is 64 KiB of samples: enough for the 16 x 16 test image, and it keeps a stream
    // claiming large dimensions from writing past the buffer.
    static constexpr size_t MaxPixels = 1 << 16;

    // Between setjmp and a longjmp out of libjpeg live only plain objects.
    bool DecodeInto(const Bytes& jpeg, uint8_t* pixels, size_t* size) {
        // Value-initialised, so every field starts at zero before libjpeg touches it.
        jpeg_decompress_struct info{};
        ErrorManager errors{};
        info.err = m_StdError(&errors.base);
        // A captureless lambda converts to the C function pointer libjpeg expects. The cast holds
        // because base is the first member of ErrorManager, so libjpeg's error pointer is also the
        // ErrorManager's address. Control jumps back to the setjmp below instead of exiting.
        errors.base.error_exit = [](j_common_ptr common) {
            std::longjmp(reinterpret_cast<ErrorManager*>(common->err)->escape, 1);
        };
        // Silences libjpeg's messages; warnings are still counted in num_warnings, which the
        // result checks.
        errors.base.output_message = [](j_common_ptr) {};
        // setjmp returns nonzero only after a longjmp from error_exit, and the decompressor is
        // destroyed before failure is reported.
        if (setjmp(errors.escape) != 0) {
            m_Destroy(&info);
            return false;
        }
        m_Create(&info, JPEG_LIB_VERSION, sizeof info);
        m_MemorySource(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
        m_ReadHeader(&info, TRUE);
        m_Start(&info);
        // Bytes per scanline, widened to size_t before multiplying; for the grey test image this
        // is 16 x 1 = 16.
        const size_t rowSize = size_t{info.output_width} * info.output_components;
        *size = 0;
        // Reads one row at a time into consecutive slices of the buffer and stops early when the
        // next row would pass MaxPixels.
        while (info.output_scanline < info.output_height && *size + rowSize <= MaxPixels) {
            JSAMPROW rows[] = {pixels + *size};
            m_ReadScanlines(&info, rows, 1);
            *size += rowSize;
        }
        // A decode cut short by the buffer cap skips jpeg_finish_decompress and counts as a
        // failure.
        const bool whole = info.output_scanline == info.output_height;
        if (whole) m_Finish(&info);
        // Any libjpeg warning also makes the decode fail.
        const bool clean = whole && errors.base.num_warnings == 0;
        m_Destroy(&info);
        return clean;
    }

    template <class F>
    void Load(F*& function, const char* name) {
        // dlsym returns an untyped address; F is deduced from the member, so each pointer keeps
        // its libjpeg prototype.
        function = reinterpret_cast<F*>(dlsym(m_Library, name));
        if (function == nullptr) m_Destroy = nullptr;
    }

    void* m_Library;
    decltype(jpeg_std_error)* m_StdError = nullptr;
    decltype(jpeg_CreateDecompress)* m_Create = nullptr;
    decltype(jpeg_mem_src)* m_MemorySource = nullptr;
    decltype(jpeg_read_header)* m_ReadHeader = nullptr;
    decltype(jpeg_start_decompress)* m_Start = nullptr;
    decltype(jpeg_read_scanlines)* m_ReadScanlines = nullptr;
    decltype(jpeg_finish_decompress)* m_Finish = nullptr;
    decltype(jpeg_destroy_decompress)* m_Destroy = nullptr;
};

TEST(JPEGCanonizer, Segmentation) {
    const Bytes appA = {0xFF, 0xE0, 0x00, 0x03, 'A'};
    const Bytes appB = {0xFF, 0xE0, 0x00, 0x03, 'B'};
    const Bytes comment = {0xFF, 0xFE, 0x00, 0x04, 'h', 'i'};
    struct Case {
        const char* name;
        Bytes input;
        Bytes output;
    };
    // In every case here the output starts with kSoi and ends with kEoi, even for empty or
    // unrecognised input. A truncated segment drops everything from that segment on.
    const Case cases[] = {
        {"a clean stream stays as it is", kImage, kImage},
        {"a leading end/start pair is dropped", Cat({kEoi, kSoi, kImage}), kImage},
        {"tables stream then image stream become one stream",
         Cat({kSoi, kDqt, kDht, kEoi, kSoi, kApp0, kSof, kDri, kScan, kEoi}),
         Cat({kSoi, kApp0, kDqt, kDht, kSof, kDri, kScan, kEoi})},
        {"a stream without its end marker keeps its image data", Cat({kSoi, kApp0, kDqt, kSof, kDht, kDri, kScan}),
         kImage},
        {"APP0 segments come first, the last one first", Cat({kSoi, comment, appA, appB, kEoi}),
         Cat({kSoi, appB, appA, comment, kEoi})},
        {"stray bytes before the first marker are dropped", Cat({{1, 2, 3}, kSoi, comment, kEoi}),
         Cat({kSoi, comment, kEoi})},
        {"a segment longer than the input ends the output", Cat({kSoi, comment, {0xFF, 0xDB, 0x00, 0x43, 1}}),
         Cat({kSoi, comment, kEoi})},
        {"a length field cut off ends the output", Cat({kSoi, comment, {0xFF, 0xDB, 0x00}}),
         Cat({kSoi, comment, kEoi})},
        {"no recognised marker", {0x00, 0xFF, 0x00, 0x12}, Cat({kSoi, kEoi})},
        {"nothing at all", {}, Cat({kSoi, kEoi})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Canonize(c.input), c.output);
    }
}

// Both the merged tables-plus-image stream and the stream lacking its end marker are reordered,
// yet each must decode to the same pixels as kImage.
TEST(JPEGCanonizer, CanonicalStreamsDecodeToTheSamePixels) {
    Decoder decoder;
    if (!decoder.Loaded()) GTEST_SKIP() << "libjpeg not found";
    const Bytes pixels = decoder.Decode(kImage);
    // One grey component of 16 x 16 gives 256 samples; an empty result would mean libjpeg refused
    // kImage or warned about it.
    ASSERT_EQ(pixels.size(), 16u * 16u);

    const Bytes merged = Canonize(Cat({kSoi, kDqt, kDht, kEoi, kSoi, kApp0, kSof, kDri, kScan, kEoi}));
    EXPECT_EQ(decoder.Decode(merged), pixels);
    const Bytes withoutEnd = Canonize(Cat({kSoi, kApp0, kDqt, kSof, kDht, kDri, kScan}));
    EXPECT_EQ(decoder.Decode(withoutEnd), pixels);
}

}  // namespace
