// Reading and writing every corpus movie, beside what zlib alone costs on
// the same movies: reading and writing should cost little next to the
// level-9 deflate that a compressed output needs anyway.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "CorpusFiles.h"
#include "Document.h"

namespace {

using Bytes = std::vector<unsigned char>;

// files holds each FWS or CWS movie of at least 8 bytes; inflated holds only the CWS bodies that
// inflated; bytes is the sum of the stored sizes in files.
struct Movies {
    std::vector<Bytes> files;     // as stored
    std::vector<Bytes> inflated;  // bodies of the compressed ones, inflated
    size_t bytes = 0;
};

// Read once on the first call and shared by all three benchmarks, so the file reads are never
// timed.
const Movies& Corpus() {
    static const Movies movies = [] {
        Movies m;
        for (const auto& file : CorpusFiles()) {
            if (file.signature != "FWS" && file.signature != "CWS") continue;
            Bytes bytes = ReadWholeFile(file.path);
            // Shorter files lack the 3-byte signature, the version byte and the 4-byte length.
            if (bytes.size() < 8) continue;
            m.bytes += bytes.size();
            if (file.signature == "CWS") {
                // Little-endian length of the whole uncompressed movie, header included; bytes 00
                // 10 00 00 give 4096, so the body is 4088 bytes. Byte 7 is widened before its
                // shift so that a high bit cannot overflow an int.
                uLongf length = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uLongf(bytes[7]) << 24;
                Bytes body(length > 8 && length < (64u << 20) ? length - 8 : 0);
                // A movie whose body fails to inflate stays in files but adds nothing to inflated.
                if (uncompress(body.data(), &length, bytes.data() + 8, bytes.size() - 8) == Z_OK) {
                    body.resize(length);
                    m.inflated.push_back(std::move(body));
                }
            }
            m.files.push_back(std::move(bytes));
        }
        return m;
    }();
    return movies;
}

// Each movie is copied into a stream, parsed and written again. A movie that fails to parse is
// skipped but still counted in the bytes processed.
void ReadWrite(benchmark::State& state, bool compressed) {
    const Movies& movies = Corpus();
    if (movies.files.empty()) state.SkipWithError("no corpus");
    for (auto _ : state) {
        for (const Bytes& bytes : movies.files) {
            CSWFStream input;
            input.WriteBuf(bytes.data(), static_cast<uint32_t>(bytes.size()));
            input.SetPosition(0);
            CSWF document(nullptr, NoItemStyle, false);
            if (!document.ReadSWF(&input)) continue;
            // This flag decides whether the write deflates the body.
            document.m_pHeader->m_Compressed = compressed;
            CSWFStream output;
            benchmark::DoNotOptimize(document.WriteSWF(&output));
        }
    }
    // Each benchmark counts the same stored bytes, so their throughputs compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movies.bytes));
}

// The driver's road: read (inflating compressed movies) and write compressed.
void BM_ReadWriteCompressed(benchmark::State& state) { ReadWrite(state, true); }
// Parsing and writing without the deflate.
void BM_ReadWriteUncompressed(benchmark::State& state) { ReadWrite(state, false); }

// zlib alone: inflate every compressed body and deflate every body at level 9.
void BM_InflateDeflate9(benchmark::State& state) {
    const Movies& movies = Corpus();
    for (auto _ : state) {
        for (const Bytes& bytes : movies.files) {
            // Only the CWS movies are inflated, again in each iteration.
            if (bytes[0] != 'C') continue;
            uLongf length = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uLongf(bytes[7]) << 24;
            Bytes body(length > 8 && length < (64u << 20) ? length - 8 : 0);
            uncompress(body.data(), &length, bytes.data() + 8, bytes.size() - 8);
            benchmark::DoNotOptimize(body.data());
        }
        // Every inflated body is deflated at level 9.
        for (const Bytes& body : movies.inflated) {
            uLongf length = compressBound(body.size());
            Bytes out(length);
            compress2(out.data(), &length, body.data(), body.size(), 9);
            benchmark::DoNotOptimize(out.data());
        }
        for (const Bytes& bytes : movies.files) {
            // For FWS movies, the body after the 8-byte header is deflated directly.
            if (bytes[0] != 'F') continue;
            uLongf length = compressBound(bytes.size());
            Bytes out(length);
            compress2(out.data(), &length, bytes.data() + 8, bytes.size() - 8, 9);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movies.bytes));
}

BENCHMARK(BM_ReadWriteCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWriteUncompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateDeflate9)->Unit(benchmark::kMillisecond);

}  // namespace
