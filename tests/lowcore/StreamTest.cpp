#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "RecordingSink.h"
#include "SWFStream.h"
#include "TagBytes.h"

namespace {

TEST(Stream, ShortageAccumulatesAndClearsOnMove) {
    CSWFStream empty;
    EXPECT_FALSE(empty.ReadU8(nullptr));
    EXPECT_EQ(empty.GetDataRest(), -1);
    EXPECT_FALSE(empty.ReadU8(nullptr));
    EXPECT_EQ(empty.GetDataRest(), -2);

    CSWFStream s;
    Fill(s, {1, 2, 3, 4});
    s.SetPosition(14);
    EXPECT_EQ(s.GetPosition(), 4u);
    EXPECT_EQ(s.GetDataRest(), -10);
    s.SetPosition(4);
    EXPECT_EQ(s.GetDataRest(), -10);
    s.SetPosition(0);
    EXPECT_EQ(s.GetDataRest(), 4);

    uint8_t buffer[10] = {};
    EXPECT_FALSE(s.ReadBuf(buffer, 10));
    EXPECT_EQ(s.GetDataRest(), -6);
    EXPECT_EQ(buffer[3], 4);
    EXPECT_EQ(buffer[4], 0);  // nothing beyond the data was read
}

TEST(Stream, BitsAcrossByteBoundaries) {
    CSWFStream s;
    ASSERT_TRUE(s.WriteBits(5, 3));
    EXPECT_EQ(Contents(s), Bytes{0xA0});
    EXPECT_EQ(s.GetPosition(), 0u);
    EXPECT_EQ(s.GetBitPos(), 5);
    s.FlushBits();
    EXPECT_EQ(s.GetPosition(), 1u);
    EXPECT_EQ(s.GetBitPos(), 8);

    // Fields of odd widths that straddle bytes read back as written.
    CSWFStream w;
    const std::pair<uint32_t, uint8_t> fields[] = {{1, 1}, {0x1FFF, 13}, {0, 0}, {0xABCDEF01u, 32}, {5, 7}, {3, 2}};
    for (auto [value, bits] : fields) ASSERT_TRUE(w.WriteBits(value, bits));
    w.FlushBits();
    EXPECT_EQ(w.GetSize(), 7u);
    w.SetPosition(0);
    for (auto [value, bits] : fields) EXPECT_EQ(w.GetU(bits), value) << int(bits);

    // More than 32 bits is refused and changes nothing.
    EXPECT_FALSE(w.WriteBits(0, 33));
    uint32_t v = 7;
    EXPECT_FALSE(w.ReadBits(&v, 40));
    EXPECT_EQ(v, 7u);
}

TEST(Stream, SignedFieldsAndBitCounts) {
    CSWFStream s;
    Fill(s, {0x80, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(s.GetS(1), -1);
    s.SetPosition(1);
    s.SetBit(8);
    EXPECT_EQ(s.GetS(32), -1);

    const std::pair<int64_t, int> signedCases[] = {
        {0, 0}, {1, 2}, {-1, 1}, {-2, 2}, {3, 3}, {-4, 3}, {INT32_MAX, 32}, {INT32_MIN, 32}, {int64_t{1} << 40, 42}};
    for (auto [value, count] : signedCases) EXPECT_EQ(GetBitsCount(value, true), count) << value;
    EXPECT_EQ(GetBitsCount(1, false), 1);
    EXPECT_EQ(GetBitsCount(0xFFFFFFFFll, false), 32);
    EXPECT_TRUE(FitsSigned(-4, 3));
    EXPECT_FALSE(FitsSigned(4, 3));
    EXPECT_TRUE(FitsUnsigned(255, 8));
    EXPECT_FALSE(FitsUnsigned(256, 8));
    EXPECT_FALSE(FitsUnsigned(-1, 8));
}

TEST(Stream, IntegersAreLittleEndianAndGettersGiveZeroOnFailure) {
    CSWFStream s;
    ASSERT_TRUE(s.WriteU16(0x1234));
    ASSERT_TRUE(s.WriteU32(0xA1B2C3D4));
    ASSERT_TRUE(s.WriteS16(-2));
    EXPECT_EQ(Contents(s), (Bytes{0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0xFE, 0xFF}));
    s.SetPosition(0);
    EXPECT_EQ(s.GetU16(), 0x1234);
    EXPECT_EQ(s.GetU32(), 0xA1B2C3D4u);
    EXPECT_EQ(s.GetS16(), -2);
    EXPECT_EQ(s.GetU32(), 0u);
    EXPECT_LT(s.GetDataRest(), 0);
}

TEST(Stream, FixedPointRoundsHalfAwayFromZeroAndSaturates) {
    struct Case {
        float value;
        Bytes fixed8;
    };
    const Case cases[] = {
        {1.0f, {0x00, 0x01}},          {-1.0f / 512.0f, {0xFF, 0xFF}},  // -0.5 of a unit rounds away from zero
        {1.0f / 512.0f, {0x01, 0x00}}, {200.0f, {0xFF, 0x7F}},          // beyond the field: the largest value
        {-200.0f, {0x00, 0x80}},       {std::numeric_limits<float>::quiet_NaN(), {0x00, 0x00}},
    };
    for (const auto& c : cases) {
        CSWFStream s;
        ASSERT_TRUE(s.WriteFixed8(c.value));
        EXPECT_EQ(Contents(s), c.fixed8) << c.value;
    }
    CSWFStream s;
    ASSERT_TRUE(s.WriteFixed(1.5f));
    ASSERT_TRUE(s.WriteFixed(1e12f));
    ASSERT_TRUE(s.WriteFixedN(-0.5f, 17));
    ASSERT_TRUE(s.WriteFixedN(4.0f, 17));  // 4.0 needs 20 bits: clamped
    s.FlushBits();
    s.SetPosition(0);
    EXPECT_EQ(s.GetFixed(), 1.5f);
    EXPECT_EQ(s.GetU32(), 0x7FFFFFFFu);
    EXPECT_EQ(s.GetFixedN(17), -0.5f);
    EXPECT_EQ(s.GetFixedN(17), 65535.0f / 65536.0f);
}

TEST(Stream, FloatsAndDoubles) {
    CSWFStream s;
    ASSERT_TRUE(s.WriteFloat(1.0f));
    ASSERT_TRUE(s.WriteDouble(1.0));
    // A double is two little-endian words, the high word first.
    EXPECT_EQ(Contents(s), (Bytes{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0xF0, 0x3F, 0, 0, 0, 0}));
    s.SetPosition(0);
    EXPECT_EQ(s.GetFloat(), 1.0f);
    EXPECT_EQ(s.GetDouble(), 1.0);
}

TEST(Stream, HalfFloats) {
    struct Read {
        Bytes bytes;
        float value;
    };
    const Read reads[] = {
        {{0x00, 0x7C}, 65504.0f}, {{0x00, 0xFC}, -65504.0f}, {{0x00, 0x7E}, 65504.0f},
        {{0x00, 0xFE}, 65504.0f}, {{0x00, 0x80}, 0.0f},      {{0x01, 0x00}, std::ldexp(1.0f, -24)},
        {{0x00, 0x3C}, 1.0f},     {{0x00, 0xC0}, -2.0f},
    };
    for (const auto& r : reads) {
        CSWFStream s;
        Fill(s, r.bytes);
        float value = -1;
        ASSERT_TRUE(s.ReadFloat16(&value));
        EXPECT_EQ(value, r.value);
        EXPECT_FALSE(std::signbit(value) && value == 0.0f);
    }
    struct Write {
        float value;
        Bytes bytes;
    };
    const Write writes[] = {
        {65536.0f, {0xFF, 0x7F}},
        {1.9999f, {0x00, 0x40}},
        {0.0f, {0x00, 0x00}},
        {-0.0f, {0x00, 0x00}},
        {1.0f, {0x00, 0x3C}},
        {-2.0f, {0x00, 0xC0}},
        {65504.0f, {0xFF, 0x7B}},
        {std::ldexp(1.0f, -20), {0x00, 0x04}},   // below the normal range: smallest normal value
        {-std::ldexp(1.5f, -15), {0x00, 0x00}},  // rounds to zero, written without a sign
    };
    for (const auto& w : writes) {
        CSWFStream s;
        ASSERT_TRUE(s.WriteFloat16(w.value));
        EXPECT_EQ(Contents(s), w.bytes) << w.value;
    }
    CSWFStream s;
    float value = 3;
    EXPECT_FALSE(s.ReadFloat16(&value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(s.ReadFloat16(nullptr));
}

TEST(Stream, EncodedU32) {
    const std::pair<uint32_t, Bytes> cases[] = {
        {0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}};
    for (const auto& [value, bytes] : cases) {
        CSWFStream s;
        ASSERT_TRUE(s.WriteEncodedU32(value));
        EXPECT_EQ(Contents(s), bytes);
        s.SetPosition(0);
        EXPECT_EQ(s.GetEncodedU32(), value);
    }
    // At most five bytes are read, even when the fifth says more follow.
    CSWFStream s;
    Fill(s, {0x81, 0x80, 0x80, 0x80, 0x80, 0x7F});
    EXPECT_EQ(s.GetEncodedU32(), 1u);
    EXPECT_EQ(s.GetPosition(), 5u);
}

TEST(Stream, TagHeaders) {
    CSWFStream s;
    ASSERT_TRUE(s.AppendTag(1, false, nullptr));
    EXPECT_EQ(Contents(s), (Bytes{0x40, 0x00}));

    for (uint32_t size : {3u, 62u, 63u}) {
        CSWFStream out, body;
        Bytes payload(size, 0x5A);
        Fill(body, payload);
        ASSERT_TRUE(out.AppendTag(9, false, &body));
        const Bytes bytes = Contents(out);
        if (size <= 62) {
            EXPECT_EQ(bytes[0], static_cast<uint8_t>(0x40 | size));
            EXPECT_EQ(bytes.size(), size + 2);
        } else {
            EXPECT_EQ(bytes[0] & 0x3F, 0x3F);
            EXPECT_EQ(bytes.size(), size + 6);
        }
        out.SetPosition(0);
        uint16_t code = 0;
        bool longHeader = false;
        CSWFStream read;
        ASSERT_TRUE(out.GetNexTag(&code, &longHeader, &read));
        EXPECT_EQ(code, 9);
        EXPECT_EQ(longHeader, size > 62);
        EXPECT_EQ(Contents(read), payload);
        EXPECT_FALSE(read.OwnsData());
    }

    CSWFStream longForm;
    Fill(longForm, {0x3F, 0x00, 0x05, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5});
    uint16_t code = 99;
    bool longHeader = false;
    CSWFStream body;
    ASSERT_TRUE(longForm.GetNexTag(&code, &longHeader, &body));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(longHeader);
    EXPECT_EQ(body.GetSize(), 5u);

    // A body longer than the rest fails and is reported when the stream has a sink.
    RecordingSink sink;
    CSWFStream overlong;
    overlong.m_pMessages = &sink;
    Fill(overlong, {0x45, 0x00, 1, 2});
    EXPECT_FALSE(overlong.GetNexTag(&code, &longHeader, &body));
    ASSERT_EQ(sink.Count(0x8002), 1);
    EXPECT_EQ(sink.Find(0x8002)->level, 5);
    EXPECT_EQ(overlong.GetPosition(), 2u);
}

TEST(Stream, ActionRecords) {
    RecordingSink sink;
    CSWFStream s;
    s.m_pMessages = &sink;
    Fill(s, {0x96, 0x05, 0x00, 1, 2, 3});
    uint8_t code = 0;
    CSWFStream body;
    EXPECT_FALSE(s.GetNextAction(&code, &body));
    EXPECT_EQ(sink.Count(0x8002), 1);
    EXPECT_EQ(sink.Find(0x8002)->level, 5);

    CSWFStream out, payload;
    Fill(payload, {7, 8});
    ASSERT_TRUE(out.AppendAction(0x07, &payload));  // below 0x80: no body
    ASSERT_TRUE(out.AppendAction(0x96, &payload));
    ASSERT_TRUE(out.AppendAction(0x81, nullptr));
    EXPECT_EQ(Contents(out), (Bytes{0x07, 0x96, 0x02, 0x00, 7, 8, 0x81, 0x00, 0x00}));
    out.SetPosition(0);
    ASSERT_TRUE(out.GetNextAction(&code, &body));
    EXPECT_EQ(code, 0x07);
    EXPECT_EQ(body.GetSize(), 0u);
    ASSERT_TRUE(out.GetNextAction(&code, &body));
    EXPECT_EQ(Contents(body), (Bytes{7, 8}));

    // A body too long for the 16-bit length is refused, never wrapped.
    CSWFStream big;
    big.SetSize(0x10000);
    CSWFStream sink2;
    EXPECT_FALSE(sink2.AppendAction(0x96, &big));
}

TEST(Stream, InsertAndViews) {
    CSWFStream s;
    Fill(s, {0, 1, 2, 3, 4, 5, 6});
    s.SetPosition(2);
    ASSERT_TRUE(s.Insert(-3));
    EXPECT_EQ(Contents(s), (Bytes{0, 1, 5, 6}));
    EXPECT_EQ(s.GetPosition(), 2u);
    ASSERT_TRUE(s.Insert(2));
    EXPECT_EQ(s.GetSize(), 6u);
    EXPECT_EQ(s.GetData()[4], 5);
    ASSERT_TRUE(s.Insert(-100));
    EXPECT_EQ(s.GetSize(), 0u);

    // A view is never resized or rewritten in place.
    uint8_t borrowed[4] = {1, 2, 3, 4};
    CSWFStream view;
    view.Assign(borrowed, 4);
    EXPECT_FALSE(view.SetSize(8));
    EXPECT_FALSE(view.Insert(2));
    view.SetPosition(4);
    EXPECT_FALSE(view.WriteU8(9));
    EXPECT_EQ(view.GetSize(), 4u);
    view.SetPosition(0);
    EXPECT_FALSE(Compress(&view, 4));
    EXPECT_EQ(borrowed[0], 1);

    // Assigning new bytes resets cursor, bit position and shortage.
    view.SetPosition(100);
    view.SetBit(3);
    uint8_t other[2] = {9, 9};
    view.Assign(other, 2);
    EXPECT_EQ(view.GetPosition(), 0u);
    EXPECT_EQ(view.GetBitPos(), 8);
    EXPECT_EQ(view.GetDataRest(), 2);
}

// Appending a stream's own bytes to it: the buffer is full, so the write
// moves it, and the bytes must be taken before that.
TEST(Stream, WritingItsOwnBytesWhileGrowing) {
    Bytes bytes(256);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    CSWFStream s;
    Fill(s, bytes);
    ASSERT_TRUE(s.SetMemorySize(s.GetSize()));
    s.SetPosition(s.GetSize());
    ASSERT_TRUE(s.WriteBuf(s.GetData(), s.GetSize()));
    EXPECT_EQ(Contents(s), Cat({bytes, bytes}));

    // Within its size the copy may overlap its source.
    s.SetPosition(1);
    ASSERT_TRUE(s.WriteBuf(s.GetData(), 4));
    EXPECT_EQ(Contents(s)[4], 3);
}

TEST(Stream, CompressAndInflateInPlace) {
    CSWFStream s;
    Bytes original(5000);
    for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(i * 7 % 251);
    Fill(s, original);
    ASSERT_TRUE(Compress(&s, s.GetSize()));
    EXPECT_LT(s.GetSize(), original.size());
    ASSERT_TRUE(DeCompress(&s, s.GetSize(), static_cast<uint32_t>(original.size())));
    EXPECT_EQ(Contents(s), original);
    EXPECT_EQ(s.GetPosition(), 0u);

    // An estimate taken from a file is not trusted to size the allocation:
    // a tiny block claiming 4 GB inflates to what it holds.
    Fill(s, original);
    ASSERT_TRUE(Compress(&s, s.GetSize()));
    ASSERT_TRUE(DeCompress(&s, s.GetSize(), 0xFFFFFFF0u));
    EXPECT_EQ(s.GetSize(), original.size());
    // Nor trusted when it is too small: the output grows to what it holds.
    Fill(s, original);
    ASSERT_TRUE(Compress(&s, s.GetSize()));
    bool complete = false;
    ASSERT_TRUE(DeCompress(&s, s.GetSize(), 0, nullptr, &complete));
    EXPECT_EQ(Contents(s), original);
    EXPECT_TRUE(complete);

    // Garbage inflates to false and leaves the stream as it was.
    const Bytes garbage = {1, 2, 3, 4, 5, 6, 7, 8};
    Fill(s, garbage);
    EXPECT_FALSE(DeCompress(&s, 8, 100));
    EXPECT_EQ(Contents(s), garbage);
    EXPECT_FALSE(DeCompressComplete(&s, 8, 100));
    EXPECT_EQ(Contents(s), garbage);

    // A cut block inflates partially: reported, kept, and not complete.
    RecordingSink sink;
    Fill(s, original);
    ASSERT_TRUE(Compress(&s, s.GetSize()));
    s.SetSize(s.GetSize() / 2);
    s.m_pMessages = &sink;
    const Bytes cut = Contents(s);
    EXPECT_FALSE(DeCompressComplete(&s, s.GetSize(), 5000));
    EXPECT_EQ(Contents(s), cut);
    EXPECT_EQ(sink.Count(0x8003), 0);
    ASSERT_TRUE(DeCompress(&s, s.GetSize(), 5000, nullptr, &complete));
    EXPECT_EQ(sink.Count(0x8003), 1);
    EXPECT_GT(s.GetSize(), 0u);
    EXPECT_FALSE(complete);
}

// The inflate step on its own: zlib's status and the bytes that came out,
// for a whole stream, one cut short, one without its checksum, a buffer too
// small and bytes that are no zlib data.
TEST(Stream, UncompressGivesZlibsStatusAndTheOutputLength) {
    Bytes original(5000);
    for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(i * 7 % 251);
    CSWFStream s;
    Fill(s, original);
    ASSERT_TRUE(Compress(&s, s.GetSize()));
    const Bytes deflated = Contents(s);
    struct Case {
        const char* name;
        Bytes input;
        unsigned long room;
        int status;
        unsigned long minimum, maximum;  // what comes out
    };
    const Case cases[] = {
        {"whole", deflated, 6000, Z_OK, 5000, 5000},
        {"room just enough", deflated, 5000, Z_OK, 5000, 5000},
        {"cut in half", Bytes(deflated.begin(), deflated.begin() + static_cast<long>(deflated.size() / 2)), 6000,
         Z_DATA_ERROR, 1, 4999},
        {"checksum missing", Bytes(deflated.begin(), deflated.end() - 4), 6000, Z_DATA_ERROR, 5000, 5000},
        {"room too small", deflated, 3000, Z_BUF_ERROR, 3000, 3000},
        {"not zlib", Bytes{1, 2, 3, 4, 5, 6, 7, 8}, 6000, Z_DATA_ERROR, 0, 0},
        {"nothing", Bytes{}, 6000, Z_DATA_ERROR, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes input = c.input;
        Bytes output(c.room, 0xEE);
        unsigned long length = c.room;
        EXPECT_EQ(my_uncompress(output.data(), &length, input.data(), input.size()), c.status);
        EXPECT_GE(length, c.minimum);
        EXPECT_LE(length, c.maximum);
        EXPECT_TRUE(std::equal(output.begin(), output.begin() + static_cast<long>(length), original.begin()));
    }
}

TEST(Stream, CopiesOwnOrShareBytes) {
    CSWFStream owner;
    Fill(owner, {1, 2, 3});
    owner.SetPosition(1);
    CSWFStream* copy = nullptr;
    owner.MakeCopy(copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->OwnsData());
    EXPECT_NE(copy->GetData(), owner.GetData());
    EXPECT_EQ(copy->GetPosition(), 1u);
    delete copy;

    CSWFStream view;
    view.Assign(owner.GetData(), 3);
    copy = nullptr;
    view.MakeCopy(copy);
    EXPECT_EQ(copy->GetData(), owner.GetData());
    delete copy;
}

TEST(Stream, FilesAreSavedAtomically) {
    const auto dir = std::filesystem::temp_directory_path() / ("trevasse-stream-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto path = (dir / "movie.swf").string();
    CSWFStream s;
    Fill(s, {'F', 'W', 'S', 1});
    ASSERT_TRUE(s.SaveToFile(path.c_str()));
    CSWFStream loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    EXPECT_EQ(Contents(loaded), Contents(s));
    EXPECT_EQ(loaded.GetPosition(), 0u);
    // Only the file itself is left: no temporary beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    // A folder that does not exist fails and reports failure.
    EXPECT_FALSE(s.SaveToFile((dir / "missing" / "x.swf").string().c_str()));
    EXPECT_FALSE(loaded.LoadFromFile((dir / "absent.swf").string().c_str()));
    std::filesystem::remove_all(dir);
}

}  // namespace
