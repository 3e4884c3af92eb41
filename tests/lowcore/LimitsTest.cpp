// Movies built to make a reader allocate or loop without end: a compressed
// movie claiming 4 GB, a lossless picture claiming 65535 x 65535 pixels, a
// font claiming 65535 glyphs, and counts in the millions with short bodies.
// Each must be read quickly with memory bounded by a small multiple of the
// real input. Every case runs in a child process, so that the peak memory
// measured is its own.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "Document.h"
#include "TagBytes.h"
#include "TestBytes.h"

namespace {

Bytes Frames(size_t count) {
    Bytes frames;
    for (size_t i = 0; i < count; ++i) frames.insert(frames.end(), {0x40, 0x00});
    return frames;
}

// A movie holding the given tags; `claimedLength` replaces the true length.
Bytes Movie(const Bytes& tags, uint32_t claimedLength = 0) {
    Bytes image = {'F', 'W', 'S', 10, 0, 0, 0, 0, 0x00, 0x00, 0x18, 1, 0};
    for (uint8_t byte : tags) image.push_back(byte);
    for (uint8_t b : {0x40, 0x00, 0x00, 0x00}) image.push_back(b);
    const uint32_t length = claimedLength != 0 ? claimedLength : static_cast<uint32_t>(image.size());
    for (int i = 0; i < 4; ++i) image[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    return image;
}

Bytes Compressed(const Bytes& image, uint32_t claimedLength) {
    CSWFStream s;
    Fill(s, image);
    s.SetPosition(8);
    Compress(&s, s.GetSize() - 8);
    Bytes out = Contents(s);
    out[0] = 'C';
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(claimedLength >> (8 * i));
    return out;
}

Bytes Deflated(const Bytes& plain) {
    CSWFStream s;
    Fill(s, plain);
    Compress(&s, s.GetSize());
    return Contents(s);
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Reads (parsing scripts) and writes the movie in a child process; returns
// the growth of the child's peak memory in kilobytes and the time taken.
struct Cost {
    long kilobytes;
    double seconds;
    bool finished;
};

Cost ReadInChild(const Bytes& movie) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {0, 0, false};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const long before = PeakKilobytes();
        const auto start = std::chrono::steady_clock::now();
        {
            CSWF document(nullptr, NoItemStyle, true);
            CSWFStream input;
            Fill(input, movie);
            if (document.ReadSWF(&input)) {
                CSWFStream output;
                document.WriteSWF(&output);
            }
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const Cost cost{PeakKilobytes() - before, took.count(), true};
        (void)!write(pipeEnds[1], &cost, sizeof cost);
        _exit(0);
    }
    close(pipeEnds[1]);
    Cost cost{0, 0, false};
    const bool got = read(pipeEnds[0], &cost, sizeof cost) == static_cast<ssize_t>(sizeof cost);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status)) cost.finished = false;
    return cost;
}

struct Bomb {
    const char* name;
    Bytes movie;
};

TEST(Limits, BombsAreCutShortQuicklyWithBoundedMemory) {
    const Bytes u16max = {0xFF, 0xFF};
    const Bomb bombs[] = {
        // The length field claims 4 GB for a body of a few bytes.
        {"compressed movie claiming 4 GB", Compressed(Movie({}), 0xFFFFFFFFu)},
        // DefineBitsLossless2, 32-bit pixels, 65535 x 65535, a tiny zlib block.
        {"lossless picture of 65535 x 65535",
         Movie(TagRecord(36, Cat({{1, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF}, Deflated(Bytes(64, 0))})))},
        // DefineFont2 with 65535 glyphs and nothing after the count.
        {"font of 65535 glyphs", Movie(TagRecord(48, {1, 0, 0x08, 0, 0, 0xFF, 0xFF}))},
        // DefineShape with 65535 fill styles announced and no data.
        {"shape with 65535 fill styles", Movie(TagRecord(32, {1, 0, 0, 0xFF, 0xFF, 0xFF}))},
        // Scene data whose EncodedU32 count says four billion.
        {"scene list of four billion", Movie(TagRecord(86, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0}))},
        // ExportAssets with 65535 names announced and none there.
        {"65535 exports", Movie(TagRecord(56, u16max))},
        // A script whose constant pool announces 65535 strings in 3 bytes.
        {"constant pool of 65535", Movie(TagRecord(12, {0x88, 0x03, 0x00, 0xFF, 0xFF, 'a', 0x00}))},
        // A sprite announcing 65535 frames with no tags.
        {"sprite of 65535 frames", Movie(TagRecord(39, {1, 0, 0xFF, 0xFF}))},
        // A million ShowFrames in a row: big, but real data.
        {"a million frames", Movie(Frames(1000000))},
    };
    for (const Bomb& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        const Cost cost = ReadInChild(bomb.movie);
        ASSERT_TRUE(cost.finished);
        std::printf("%-36s %8zu bytes in, peak +%6ld KB, %.3f s\n", bomb.name, bomb.movie.size(), cost.kilobytes,
                    cost.seconds);
        EXPECT_LT(cost.seconds, 20.0);
        // Memory: a small multiple of the input, plus room for the
        // allocator and the sanitizers' bookkeeping.
        EXPECT_LT(cost.kilobytes, static_cast<long>(bomb.movie.size() * 40 / 1024) + 32 * 1024);
    }
}

}  // namespace
