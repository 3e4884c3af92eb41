#include <gtest/gtest.h>

#include "BasicTags.h"
#include "CutMovies.h"
#include "Document.h"
#include "RecordingSink.h"
#include "TestBytes.h"

namespace {

// A movie image: header (version, 1-byte RECT of width 0), frame rate 12,
// the frame count and the tag records given.
Bytes Movie(uint8_t signature, uint8_t version, uint16_t frames, const Bytes& tags, int lengthDelta = 0) {
    Bytes image = {signature, 'W', 'S', version, 0, 0, 0, 0, 0x00, 0x00, 0x0C, uint8_t(frames), uint8_t(frames >> 8)};
    for (uint8_t byte : tags) image.push_back(byte);
    const uint32_t length = static_cast<uint32_t>(image.size() + lengthDelta);
    for (int i = 0; i < 4; ++i) image[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    return image;
}

Bytes Truncated(const Bytes& image, size_t size) { return Bytes(image.begin(), image.begin() + size); }

struct DocumentFixture : ::testing::Test {
    DocumentFixture() : document(nullptr, NoItemStyle, false) { document.m_pMessages = &sink; }

    bool Read(const Bytes& image) {
        Fill(input, image);
        input.m_pMessages = &sink;
        return document.ReadSWF(&input);
    }
    Bytes Write() {
        CSWFStream out;
        EXPECT_TRUE(document.WriteSWF(&out));
        return Contents(out);
    }

    RecordingSink sink;
    CSWF document;
    CSWFStream input;
};

using Document = DocumentFixture;

const Bytes kShowEnd = {0x40, 0x00, 0x00, 0x00};

TEST_F(Document, HeaderFaults) {
    struct Case {
        Bytes image;
        bool reads;
        int code;
        int level;
        long value;
    };
    const Case cases[] = {
        {Movie('Z', 6, 1, kShowEnd), false, 0x8006, 4, 0},
        {{'F', 'X', 'S', 6, 0, 0, 0, 0}, false, 0x8007, 4, 0},
        {Movie('F', 6, 1, kShowEnd, 10), true, 0x8005, 3, 27},
        {Truncated(Movie('F', 6, 0, {}), 11), false, 0x800D, 4, 0},  // ends after the frame rate
        // Ends inside a frame rectangle of 15-bit fields (9 bytes): 8 missing.
        {{'F', 'W', 'S', 6, 9, 0, 0, 0, 0x78}, false, 0x800D, 4, -8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        sink.messages.clear();
        EXPECT_EQ(Read(c.image), c.reads);
        const RecordedMessage* m = sink.Find(c.code);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->level, c.level);
        EXPECT_EQ(m->value, c.value);
    }
    EXPECT_EQ(sink.m_Depth, 0);
}

TEST_F(Document, FirstByteOfABadSignatureIsTold) {
    Read(Movie('Z', 6, 1, kShowEnd));
    EXPECT_EQ(sink.Find(0x8006)->detail, " 90");
}

TEST_F(Document, CompressedRoundTripAndOldVersionWarning) {
    ASSERT_TRUE(Read(Movie('F', 6, 1, kShowEnd)));
    document.m_pHeader->m_Compressed = true;
    const Bytes compressed = Write();
    ASSERT_GE(compressed.size(), 8u);
    EXPECT_EQ(compressed[0], 'C');
    EXPECT_EQ(compressed[1], 'W');
    EXPECT_EQ(compressed[2], 'S');
    const uint32_t length = compressed[4] | compressed[5] << 8 | compressed[6] << 16 | uint32_t(compressed[7]) << 24;
    EXPECT_EQ(length, Movie('F', 6, 1, kShowEnd).size());

    CSWF again(nullptr, NoItemStyle, false);
    again.m_pMessages = &sink;
    CSWFStream in;
    Fill(in, compressed);
    ASSERT_TRUE(again.ReadSWF(&in));
    EXPECT_TRUE(again.m_pHeader->m_Compressed);
    EXPECT_EQ(again.m_pTags->GetSize(), 1);

    Bytes old = compressed;
    old[3] = 5;
    sink.messages.clear();
    Fill(in, old);
    EXPECT_TRUE(again.ReadSWF(&in));
    EXPECT_EQ(sink.Count(0x800E), 1);
}

TEST_F(Document, FrameCountIsCorrected) {
    ASSERT_TRUE(Read(Movie('F', 6, 3, {0x40, 0x00, 0x40, 0x00, 0x00, 0x00})));
    ASSERT_EQ(sink.Count(0x8014), 1);
    EXPECT_EQ(sink.Find(0x8014)->value, 1);
    EXPECT_EQ(document.m_pTags->m_FrameCount, 2);
    EXPECT_EQ(Write(), Movie('F', 6, 2, {0x40, 0x00, 0x40, 0x00, 0x00, 0x00}));
}

TEST_F(Document, UnparsedTagsAreWrittenBackByteForByte) {
    // DoAction (12) and DoInitAction (59) with actions left as bytes, a
    // long-header tag with a 10-byte body, and an unknown code.
    const Bytes tags = {0x03, 0x03, 0x07, 0x00, 0x00,                                    // DoAction
                        0xC3, 0x0E, 0x05, 0x00, 0x00,                                    // DoInitAction
                        0x3F, 0x06, 10,   0,    0,    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,  // long form, code 24
                        0xC2, 0x3F, 0xAA, 0xBB,                                          // code 255
                        0x40, 0x00, 0x00, 0x00};
    const Bytes image = Movie('F', 6, 1, tags);
    ASSERT_TRUE(Read(image));
    EXPECT_EQ(document.m_pTags->GetAt(0)->GetClassID(), ClassId::CUnKnownTag);
    EXPECT_EQ(document.m_pTags->GetAt(1)->GetClassID(), ClassId::CUnKnownTag);
    // Scripts kept as bytes are the document's choice, not unknown tags.
    ASSERT_EQ(sink.Count(0x8010), 1);
    EXPECT_EQ(sink.Find(0x8010)->value, 255);
    EXPECT_EQ(Write(), image);
}

TEST_F(Document, DataEndingInsideATagIsToldWhereTheTagBegins) {
    struct Case {
        const char* name;
        Bytes tags;
        int64_t cutAt;  // -1: read to its end
        bool fatal;     // a fatal report says a body runs past its data
    };
    const Case cases[] = {
        {"whole", {0x40, 0x00, 0x00, 0x00}, -1, false},
        {"without End", {0x40, 0x00}, -1, false},
        {"short header past the end", {0x40, 0x00, 0x4A, 0x00, 1, 2}, 15, true},
        {"long header past the end", {0x7F, 0x13, 200, 0, 0, 0, 'a'}, 13, true},
        {"cut inside a long header", {0x40, 0x00, 0x7F, 0x13, 200}, -1, false},
        {"one byte after the last tag", {0x40, 0x00, 0x07}, -1, false},
        // A sprite whose own tag runs past the sprite: the movie's tag list
        // goes on after it.
        {"past the end of a sprite", {0xC6, 0x09, 1, 0, 1, 0, 0x45, 0x00, 0x40, 0x00, 0x00, 0x00}, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.messages.clear();
        ASSERT_TRUE(Read(Movie('F', 6, 1, c.tags)));
        EXPECT_EQ(document.m_pTags->m_CutTagOffset, c.cutAt);
        const RecordedMessage* overrun = sink.Find(MessageCode::ReadPastEnd);
        EXPECT_EQ(overrun != nullptr && overrun->level == MessageLevel::Fatal, c.fatal);
    }
}

// Data that stops before the End tag is a movie cut short when it also
// stops before the length its header states, whether or not its zlib stream
// has its end; players accept the rest. Either way the movie reads as far as
// it goes; a movie read after one cut short is not taken for cut.
TEST_F(Document, AMovieCutShortIsToldFromOneThatPlayersAccept) {
    for (const CutMovie& c : CutMovies()) {
        SCOPED_TRACE(c.name);
        sink.messages.clear();
        ASSERT_TRUE(Read(c.movie));
        EXPECT_EQ(document.m_CutShortAt, c.cutShortAt);
        EXPECT_EQ(document.m_pHeader->m_FileLength, c.statedLength);
        EXPECT_EQ(document.m_pHeader->m_Compressed, c.compressed);
        EXPECT_EQ(document.m_pHeader->m_ZlibCut, c.zlibEnd != ZlibEnd::Whole);
        EXPECT_GE(document.m_pTags->GetSize(), 1);
        EXPECT_EQ(sink.Find(MessageCode::ReadPastEnd), nullptr);
    }
}

// Players play every frame up to the End tag whatever the count says: a
// timeline of more frames than the count's 16 bits hold is written whole,
// its count the most the field holds.
TEST_F(Document, MoreFramesThanTheCountHoldsAreWrittenWhole) {
    Bytes frames;
    for (int i = 0; i < 70000; ++i) frames.insert(frames.end(), {0x40, 0x00});
    frames.insert(frames.end(), {0x00, 0x00});
    ASSERT_TRUE(Read(Movie('F', 6, 70000 & 0xFFFF, frames)));
    EXPECT_EQ(Write(), Movie('F', 6, 0xFFFF, frames));
}

TEST_F(Document, MoviesOlderThanCompressionAreWrittenUncompressed) {
    struct Case {
        uint8_t version;
        bool compressed;
        uint8_t signature;
    };
    const Case cases[] = {{1, true, 'F'}, {5, true, 'F'}, {6, true, 'C'}, {10, true, 'C'}, {10, false, 'F'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        ASSERT_TRUE(Read(Movie('F', c.version, 1, kShowEnd)));
        document.m_pHeader->m_Compressed = c.compressed;
        EXPECT_EQ(document.m_pHeader->WritesCompressed(), c.signature == 'C');
        const Bytes written = Write();
        ASSERT_GE(written.size(), 4u);
        EXPECT_EQ(written[0], c.signature);
        EXPECT_EQ(written[3], c.version);
        if (c.signature == 'F') {
            EXPECT_EQ(written, Movie('F', c.version, 1, kShowEnd));
        }
    }
}

TEST_F(Document, MovieWithoutEndTagGetsOne) {
    ASSERT_TRUE(Read(Movie('F', 6, 1, {0x40, 0x00})));
    EXPECT_EQ(document.m_pTags->GetSize(), 1);
    EXPECT_EQ(Write(), Movie('F', 6, 1, {0x40, 0x00, 0x00, 0x00}));
}

TEST_F(Document, TagWithBytesLeftOverKeepsItsBody) {
    // A ShowFrame and an End tag with bodies they do not use: both are
    // written back whole, and the frame still counts.
    const Bytes tags = {0x42, 0x00, 0xEE, 0xFF, 0x01, 0x00, 0x77};
    const Bytes image = Movie('F', 6, 1, tags);
    ASSERT_TRUE(Read(image));
    EXPECT_EQ(sink.Count(0x8001), 2);
    EXPECT_EQ(document.m_pTags->m_FrameCount, 1);
    EXPECT_EQ(sink.Count(0x8014) + sink.Count(0x8013), 0);
    EXPECT_EQ(Write(), image);
}

TEST_F(Document, WritingIntoAStreamThatHoldsBytesFails) {
    ASSERT_TRUE(Read(Movie('F', 6, 1, kShowEnd)));
    CSWFStream used;
    Fill(used, {1, 2, 3});
    EXPECT_FALSE(document.WriteSWF(&used));
    EXPECT_EQ(Contents(used), (Bytes{1, 2, 3}));
}

TEST_F(Document, PlainSignatureOnACompressedBody) {
    // Compressed body behind an "F": inflated only when it is one whole zlib stream.
    ASSERT_TRUE(Read(Movie('F', 6, 1, kShowEnd)));
    document.m_pHeader->m_Compressed = true;
    Bytes image = Write();
    image[0] = 'F';
    sink.messages.clear();
    ASSERT_TRUE(Read(image));
    EXPECT_EQ(sink.Count(0x8004), 1);
    EXPECT_TRUE(document.m_pHeader->m_Compressed);

    Bytes cut(image.begin(), image.end() - 4);
    sink.messages.clear();
    Read(cut);
    EXPECT_EQ(sink.Count(0x8004), 0);
    EXPECT_FALSE(document.m_pHeader->m_Compressed);
}

TEST_F(Document, CopyIsDeep) {
    ASSERT_TRUE(Read(Movie('F', 7, 1, kShowEnd)));
    CSWFObject* copy = nullptr;
    document.MakeCopy(nullptr, NoItemStyle, copy);
    std::unique_ptr<CSWFObject> owned(copy);
    auto* clone = static_cast<CSWF*>(copy);
    EXPECT_TRUE(clone->m_ParseActions);
    EXPECT_EQ(clone->m_pHeader->m_Version, 7);
    EXPECT_EQ(clone->m_pTags->GetSize(), 1);
    EXPECT_EQ(clone->m_pTags->GetAt(0)->m_pOwner, clone);
    CSWFStream out;
    clone->m_pHeader->m_Compressed = false;
    ASSERT_TRUE(clone->WriteSWF(&out));
    EXPECT_EQ(Contents(out), Movie('F', 7, 1, kShowEnd));
}

}  // namespace
