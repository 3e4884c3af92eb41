// The picture pass over the corpus's movies with pictures, at the default
// preset's values (re-encoding at quality 80, no scaling) and scaled down
// (ratio 38): the bytes of their picture tags before and after, and the time
// per megapixel next to a bare libjpeg decode and encode of the same JPEG
// pictures and to reading and writing the same movies.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

// jpeglib.h uses FILE and size_t without declaring them.
#include <jpeglib.h>

#include "BitmapTags.h"
#include "CorpusFiles.h"
#include "Document.h"
#include "JPEGCanonizer.h"
#include "JpegDecoder.h"
#include "LosslessPictures.h"
#include "Pictures.h"

namespace {

using Bytes = std::vector<unsigned char>;

const std::vector<Bytes>& PictureMovies() {
    static const std::vector<Bytes> movies = [] {
        std::vector<Bytes> m;
        for (const CorpusFile& file :
             CorpusFilesWithTags({"DefineBits", "DefineBitsJPEG2", "DefineBitsJPEG3", "DefineBitsJPEG4",
                                  "DefineBitsLossless", "DefineBitsLossless2"})) {
            if (file.signature == "FWS" || file.signature == "CWS") m.push_back(ReadWholeFile(file.path));
        }
        return m;
    }();
    return movies;
}

// A movie as the driver hands it to the picture pass: DefineBits joined with the
// tables, the dictionary attached.
bool ReadForPictures(const Bytes& bytes, CSWF& document) {
    CSWFStream input;
    input.WriteBuf(bytes.data(), static_cast<uint32_t>(bytes.size()));
    input.SetPosition(0);
    if (!document.ReadSWF(&input)) return false;
    ConvertDefineBitsToDefineBitsJpeg2(&document);
    document.SetTable(new CSWFTable(document.m_pTags));
    return true;
}

struct PictureTotals {
    uint64_t bytes = 0;   // picture tag bodies as written
    uint64_t pixels = 0;  // of the pictures that decode
};

// Writes every picture tag of the dictionary (which compresses lossless
// blocks: measure a document only once, after its pass), and counts the
// pixels of the pictures that read.
PictureTotals MeasurePictures(CSWF& document) {
    PictureTotals totals;
    const CObjectList& bitmaps = *document.m_pTable->m_pBitmaps;
    for (int i = 0; i < bitmaps.GetSize(); ++i) {
        auto* tag = static_cast<CTag*>(bitmaps.GetItem(i));
        CSWFStream body;
        int id = 0;
        if (!IsPicture(tag, id)) {
            if (tag->WriteSWF(&body)) totals.bytes += body.GetSize();
            continue;
        }
        std::optional<imaging::Bitmap> bitmap;
        if (tag->GetClassID() == ClassId::CDefineBitsLossLessTag ||
            tag->GetClassID() == ClassId::CDefineBitsLossLess2Tag) {
            bitmap = ReadLossLess(static_cast<CBitsLossLessTag*>(tag));
        } else if (tag->GetClassID() != ClassId::CDefineBitsTag) {
            std::vector<uint8_t> exif;
            bitmap = CreateJpeg(static_cast<CDefineBitsJPEG2Tag*>(tag)->m_pJPEGData, exif);
        }
        if (bitmap) totals.pixels += uint64_t(bitmap->Width()) * uint64_t(bitmap->Height());
        if (tag->WriteSWF(&body)) totals.bytes += body.GetSize();
    }
    return totals;
}

void RunPictures(benchmark::State& state, double ratio) {
    const std::vector<Bytes>& movies = PictureMovies();
    if (movies.empty()) state.SkipWithError("no corpus");
    PictureTotals before, after;
    for (auto _ : state) {
        before = after = PictureTotals();
        for (const Bytes& bytes : movies) {
            state.PauseTiming();
            CSWF original(nullptr, NoItemStyle, false);
            if (ReadForPictures(bytes, original)) {
                const PictureTotals t = MeasurePictures(original);
                before.bytes += t.bytes;
                before.pixels += t.pixels;
            }
            CSWF document(nullptr, NoItemStyle, false);
            const bool read = ReadForPictures(bytes, document);
            state.ResumeTiming();
            if (!read) continue;
            OptimizePictures(&document, ratio, 80, PictureFilter::Gaussian, true, false, false);
            state.PauseTiming();
            after.bytes += MeasurePictures(document).bytes;
            state.ResumeTiming();
        }
    }
    state.counters["picture_bytes_before"] = double(before.bytes);
    state.counters["picture_bytes_after"] = double(after.bytes);
    state.counters["megapixels"] = double(before.pixels) / 1e6;
    state.counters["s_per_megapixel"] = benchmark::Counter(double(before.pixels) / 1e6 * double(state.iterations()),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DefaultPreset(benchmark::State& state) { RunPictures(state, 0); }
void BM_ScaledDown(benchmark::State& state) { RunPictures(state, 38); }

// The JPEG pictures of the movies as canonical streams that decode cleanly.
const std::vector<Bytes>& JpegPictures() {
    static const std::vector<Bytes> pictures = [] {
        std::vector<Bytes> p;
        for (const Bytes& bytes : PictureMovies()) {
            CSWF document(nullptr, NoItemStyle, false);
            if (!ReadForPictures(bytes, document)) continue;
            const CObjectList& bitmaps = *document.m_pTable->m_pBitmaps;
            for (int i = 0; i < bitmaps.GetSize(); ++i) {
                int id = 0;
                CSWFObject* tag = bitmaps.GetItem(i);
                const int classId = tag->GetClassID();
                if (!IsPicture(tag, id) || classId == ClassId::CDefineBitsTag ||
                    classId == ClassId::CDefineBitsLossLessTag || classId == ClassId::CDefineBitsLossLess2Tag)
                    continue;
                Bytes jpeg = CanonizeJpeg(static_cast<CDefineBitsJPEG2Tag*>(tag)->m_pJPEGData);
                if (imaging::JpegDecoder::Decode(jpeg)) p.push_back(std::move(jpeg));
            }
        }
        return p;
    }();
    return pictures;
}

// libjpeg alone: decode to RGB, encode baseline at quality 80 with
// optimised tables. Only pictures the kit decoded cleanly come here.
uint64_t BareReencode(const Bytes& jpeg) {
    jpeg_decompress_struct in{};
    jpeg_error_mgr errors{};
    in.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&in, TRUE);
    in.out_color_space = JCS_RGB;
    jpeg_start_decompress(&in);
    const size_t stride = size_t(in.output_width) * 3;
    std::vector<uint8_t> pixels(stride * in.output_height);
    while (in.output_scanline < in.output_height) {
        JSAMPROW row = pixels.data() + stride * in.output_scanline;
        jpeg_read_scanlines(&in, &row, 1);
    }
    jpeg_finish_decompress(&in);

    jpeg_compress_struct out{};
    out.err = jpeg_std_error(&errors);
    jpeg_create_compress(&out);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&out, &buffer, &size);
    out.image_width = in.output_width;
    out.image_height = in.output_height;
    out.input_components = 3;
    out.in_color_space = JCS_RGB;
    jpeg_set_defaults(&out);
    jpeg_set_quality(&out, 80, TRUE);
    out.optimize_coding = TRUE;
    jpeg_start_compress(&out, TRUE);
    while (out.next_scanline < out.image_height) {
        JSAMPROW row = pixels.data() + stride * out.next_scanline;
        jpeg_write_scanlines(&out, &row, 1);
    }
    jpeg_finish_compress(&out);
    const uint64_t pixelCount = uint64_t(in.output_width) * in.output_height;
    jpeg_destroy_compress(&out);
    jpeg_destroy_decompress(&in);
    std::free(buffer);
    return pixelCount;
}

void BM_BareLibjpegReencode(benchmark::State& state) {
    const std::vector<Bytes>& pictures = JpegPictures();
    if (pictures.empty()) state.SkipWithError("no corpus");
    uint64_t pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (const Bytes& jpeg : pictures) pixels += BareReencode(jpeg);
    }
    state.counters["jpeg_pictures"] = double(pictures.size());
    state.counters["megapixels"] = double(pixels) / 1e6;
    state.counters["s_per_megapixel"] = benchmark::Counter(double(pixels) / 1e6 * double(state.iterations()),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Reading and writing the same movies, compressed.
void BM_ReadWrite(benchmark::State& state) {
    const std::vector<Bytes>& movies = PictureMovies();
    if (movies.empty()) state.SkipWithError("no corpus");
    for (auto _ : state) {
        for (const Bytes& bytes : movies) {
            CSWFStream input;
            input.WriteBuf(bytes.data(), static_cast<uint32_t>(bytes.size()));
            input.SetPosition(0);
            CSWF document(nullptr, NoItemStyle, false);
            if (!document.ReadSWF(&input)) continue;
            CSWFStream output;
            benchmark::DoNotOptimize(document.WriteSWF(&output));
        }
    }
}

BENCHMARK(BM_DefaultPreset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaledDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLibjpegReencode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWrite)->Unit(benchmark::kMillisecond);

}  // namespace
