// Movies built to make a reader allocate or loop without end: a compressed
// movie claiming 4 GB, a lossless picture claiming 65535 x 65535 pixels, a
// font claiming 65535 glyphs, and counts in the millions with short bodies.
// Each must be read quickly with memory bounded by a small multiple of the
// real input. Every case runs in a child process, so that the peak memory
// measured is its own.
#include <gtest/gtest.h>

#include <cstdio>

#include "ChildCost.h"
#include "DeflatedZeros.h"
#include "Document.h"
#include "RecordingSink.h"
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

// Reads (parsing scripts) and writes the movie in a child process.
ChildCost ReadInChild(const Bytes& movie) {
    return RunInChild([&movie] {
        CSWF document(nullptr, NoItemStyle, true);
        CSWFStream input;
        Fill(input, movie);
        if (!document.ReadSWF(&input)) return false;
        CSWFStream output;
        return document.WriteSWF(&output);
    });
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
        const ChildCost cost = ReadInChild(bomb.movie);
        ASSERT_TRUE(cost.finished);
        std::printf("%-36s %8zu bytes in, peak +%6ld KB, %.3f s\n", bomb.name, bomb.movie.size(), cost.kilobytes,
                    cost.seconds);
        EXPECT_LT(cost.seconds, 20.0);
        // Memory: a small multiple of the input, plus room for the
        // allocator and the sanitizers' bookkeeping.
        EXPECT_LT(cost.kilobytes, static_cast<long>(bomb.movie.size() * 40 / 1024) + 32 * 1024);
    }
}

TEST(Limits, RunningOutOfMemoryWhileInflatingFailsTheRead) {
#ifdef TREVASSE_SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers map far more memory than they use";
#endif
    // DefineBitsLossless2 of 4095 x 4096 zeros, 32-bit: 64 MB from a 64 kB block.
    const Bytes movie = Movie(TagRecord(36, Cat({{1, 0, 5, 0xFF, 0x0F, 0x00, 0x10}, DeflatedZeros(4095 * 4096 * 4)})));
    const ChildCost cost = RunInChild([&movie] {
        RecordingSink sink;
        CSWF document(nullptr, NoItemStyle, true);
        document.m_pMessages = &sink;
        CSWFStream input;
        Fill(input, movie);
        if (!LimitAddressSpace(16 << 20) || document.ReadSWF(&input)) return false;
        for (const RecordedMessage& message : sink.messages)
            if (message.code == MessageCode::CantCreate && message.level == MessageLevel::Fatal) return true;
        return false;
    });
    ASSERT_TRUE(cost.finished);
    EXPECT_TRUE(cost.result) << "the read failed with a fatal message";
}

}  // namespace
