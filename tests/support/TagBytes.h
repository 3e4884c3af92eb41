// Helpers for tests that build record and tag bodies field by field, read
// them into objects of a document with a recording sink, and write them back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <initializer_list>

#include "Document.h"
#include "RecordingSink.h"
#include "TestBytes.h"

inline Bytes U16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
inline Bytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
// 16.16 and 8.8 fixed point, and IEEE single, as the format stores them.
inline Bytes Fixed(double v) { return U32(static_cast<uint32_t>(static_cast<int32_t>(v * 65536.0))); }
inline Bytes Fixed8(double v) { return U16(static_cast<uint16_t>(static_cast<int16_t>(v * 256.0))); }
inline Bytes Float(float v) { return U32(std::bit_cast<uint32_t>(v)); }

// Bit fields, most significant bit first, padded to whole bytes; negative
// values are written in two's complement.
struct BitField {
    int64_t value;
    uint8_t width;
};
inline Bytes Bits(std::initializer_list<BitField> fields) {
    CSWFStream s;
    for (const BitField& f : fields) s.WriteBits(static_cast<uint32_t>(f.value), f.width);
    s.FlushBits();
    return Contents(s);
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A tag record with a short header (bodies under 63 bytes) or a long one.
inline Bytes TagRecord(uint16_t code, const Bytes& body) {
    Bytes record;
    if (body.size() < 0x3F) {
        record = U16(static_cast<uint16_t>(code << 6 | body.size()));
    } else {
        record = Cat({U16(static_cast<uint16_t>(code << 6 | 0x3F)), U32(static_cast<uint32_t>(body.size()))});
    }
    return Cat({record, body});
}

// An uncompressed movie image of the given version with the tags given,
// followed by an End tag.
inline Bytes MovieImage(uint8_t version, const Bytes& tags) {
    Bytes image = Cat({{'F', 'W', 'S', version, 0, 0, 0, 0, 0x00, 0x00, 0x0C, 0x00, 0x00}, tags, {0x00, 0x00}});
    const Bytes length = U32(static_cast<uint32_t>(image.size()));
    std::copy(length.begin(), length.end(), image.begin() + 4);
    return image;
}

// Records are read and written as parts of a document whose sink records
// every report, so that their messages can be checked.
struct TagFixture : ::testing::Test {
    TagFixture() { document.m_pMessages = &sink; }

    // Reads `bytes` into `item`; returns the read's result and stores what is left.
    bool Read(CSWFItem& item, const Bytes& bytes) {
        Fill(input, bytes);
        input.m_pMessages = &sink;
        return item.ReadSWF(&input);
    }
    // Reads `bytes` into `item`, which must take them all.
    void ReadWhole(CSWFItem& item, const Bytes& bytes) {
        ASSERT_TRUE(Read(item, bytes));
        EXPECT_EQ(input.GetDataRest(), 0);
    }
    Bytes Written(CSWFItem& item) {
        CSWFStream out;
        out.m_pMessages = &sink;
        EXPECT_TRUE(item.WriteSWF(&out));
        return Contents(out);
    }
    // Reads a whole movie of the given version through the tag list.
    bool ReadMovie(uint8_t version, const Bytes& tags) {
        Fill(input, MovieImage(version, tags));
        input.m_pMessages = &sink;
        return document.ReadSWF(&input);
    }
    Bytes WriteMovie() {
        document.m_pHeader->m_Compressed = false;
        CSWFStream out;
        EXPECT_TRUE(document.WriteSWF(&out));
        return Contents(out);
    }
    CSWFItem* Tag(int index) const { return document.m_pTags->GetAt(index); }

    RecordingSink sink;
    CSWF document;
    CSWFStream input;
};
