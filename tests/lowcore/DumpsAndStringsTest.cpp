/*
 * Tests raw dump items, zlib-compressed dump items, and zero-terminated and length-prefixed
 * strings. Each test fills a CSWFStream with bytes, reads an item from it or writes an item into
 * it, and then checks the item's data and the messages the sink recorded. A compressed dump keeps
 * its bytes as read unless they inflate within its size estimate. A string read that runs out of
 * data keeps the characters it did get.
 */
#include <gtest/gtest.h>

#include "Document.h"
#include "DumpItem.h"
#include "RecordingSink.h"
#include "StringItems.h"
#include "TestBytes.h"

namespace {

// Items here are built on this document, so the messages they report through it end up in the
// sink.
struct DumpFixture : ::testing::Test {
    DumpFixture() { document.m_pMessages = &sink; }
    RecordingSink sink;
    CSWF document;
};

using Dumps = DumpFixture;

// The dump asks for 10 bytes but the stream holds 4. The read still succeeds, and the reading size
// shrinks to the 4 bytes got. One level-3 message 0x800A carries that 4. A dump with no reading
// size set reads nothing, is empty and writes zero bytes.
TEST_F(Dumps, CutDumpKeepsWhatIsThere) {
    CSWFStream in;
    Fill(in, {1, 2, 3, 4});
    CDumpItem dump(&document);
    dump.SetReadingSize(10);
    EXPECT_TRUE(dump.ReadSWF(&in));
    EXPECT_EQ(dump.GetReadingSize(), 4u);
    ASSERT_EQ(sink.Count(0x800A), 1);
    EXPECT_EQ(sink.Find(0x800A)->value, 4);
    EXPECT_EQ(sink.Find(0x800A)->level, 3);
    EXPECT_EQ(Contents(*dump.GetData()), (Bytes{1, 2, 3, 4}));

    CDumpItem empty(&document);
    in.SetPosition(0);
    EXPECT_TRUE(empty.ReadSWF(&in));
    EXPECT_TRUE(empty.IsEmpty());
    CSWFStream out;
    EXPECT_TRUE(empty.WriteSWF(&out));
    EXPECT_EQ(out.GetSize(), 0u);
}

// Compresses the whole filled stream in place and returns the result, which is the file form a
// compressed dump reads and writes.
Bytes Deflated(const Bytes& plain) {
    CSWFStream s;
    Fill(s, plain);
    Compress(&s, s.GetSize());
    return Contents(s);
}

// An estimate of 300 lets the block inflate to the 300 plain bytes and clears m_Compressed.
TEST_F(Dumps, CompressedDumpInflatesWithAnEstimate) {
    const Bytes plain(300, 0x41);
    CSWFStream in;
    Fill(in, Deflated(plain));

    CZDumpItem dump(&document);
    dump.m_OutEstimate = 300;
    dump.SetReadingSize(in.GetSize());
    ASSERT_TRUE(dump.ReadSWF(&in));
    EXPECT_FALSE(dump.m_Compressed);
    EXPECT_EQ(Contents(*dump.GetData()), plain);

    // Without an estimate the block stays as read.
    in.SetPosition(0);
    // With no estimate, the data is the stream exactly as read, one 0x800B message is recorded and
    // m_Compressed stays set.
    CZDumpItem kept(&document);
    kept.SetReadingSize(in.GetSize());
    ASSERT_TRUE(kept.ReadSWF(&in));
    EXPECT_EQ(Contents(*kept.GetData()), Contents(in));
    EXPECT_EQ(sink.Count(0x800B), 1);
    EXPECT_TRUE(kept.m_Compressed);
}

// The data is set in plain form, so the first write deflates it and should equal Deflated of the
// same bytes.
TEST_F(Dumps, CompressedDumpWritesDeflatedBytesOnce) {
    const Bytes plain(200, 0x07);
    CSWFStream source;
    Fill(source, plain);
    CZDumpItem dump(&document);
    dump.SetData(&source);
    CSWFStream out;
    ASSERT_TRUE(dump.WriteSWF(&out));
    EXPECT_EQ(Contents(out), Deflated(plain));
    // A second write does not deflate the deflated bytes again.
    CSWFStream again;
    ASSERT_TRUE(dump.WriteSWF(&again));
    EXPECT_EQ(Contents(again), Contents(out));
}

// Two blocks that cannot inflate: the first half of a deflated 5000-byte run, and five bytes that
// are no zlib stream at all. Both stay compressed despite the estimate and are written back
// unchanged.
TEST_F(Dumps, BlockThatDoesNotInflateIsWrittenBackAsRead) {
    Bytes cut = Deflated(Bytes(5000, 0x33));
    cut.resize(cut.size() / 2);
    for (const Bytes& block : {cut, Bytes{1, 2, 3, 4, 5}}) {
        CSWFStream in;
        Fill(in, block);
        CZDumpItem dump(&document);
        dump.m_OutEstimate = 5000;
        dump.SetReadingSize(in.GetSize());
        ASSERT_TRUE(dump.ReadSWF(&in));
        EXPECT_TRUE(dump.m_Compressed);
        CSWFStream out;
        ASSERT_TRUE(dump.WriteSWF(&out));
        EXPECT_EQ(Contents(out), block);
    }
}

TEST_F(Dumps, BlockInflatingFarBeyondItsExpectedSizeStaysAsRead) {
    // 10 MB of zeros deflate to about 10 KB; the owner expects 100 bytes.
    const Bytes block = Deflated(Bytes(10 << 20, 0));
    CSWFStream in;
    Fill(in, block);
    CZDumpItem dump(&document);
    dump.m_OutEstimate = 100;
    dump.SetReadingSize(in.GetSize());
    ASSERT_TRUE(dump.ReadSWF(&in));
    EXPECT_TRUE(dump.m_Compressed);
    // The data keeps the deflated block's size, not the inflated 10 MB.
    EXPECT_EQ(dump.GetData()->GetSize(), block.size());
    CSWFStream out;
    ASSERT_TRUE(dump.WriteSWF(&out));
    EXPECT_EQ(Contents(out), block);
}

// The first three reads share one stream. The first read stops after the terminator at position 4.
// The second finds 'x' and then the end with no terminator, so it fails but keeps "x". The third
// starts at the end and succeeds with empty text.
TEST_F(Dumps, Strings) {
    CSWFStream in;
    Fill(in, {'a', 'b', 'c', 0, 'x'});
    C0TrmStringItem text(&document);
    ASSERT_TRUE(text.ReadSWF(&in));
    EXPECT_EQ(text.GetText(), "abc");
    EXPECT_EQ(in.GetPosition(), 4u);

    C0TrmStringItem unterminated(&document);
    EXPECT_FALSE(unterminated.ReadSWF(&in));
    EXPECT_EQ(unterminated.GetText(), "x");

    C0TrmStringItem atEnd(&document);
    EXPECT_TRUE(atEnd.ReadSWF(&in));
    EXPECT_EQ(atEnd.GetText(), "");

    CPascalStringItem pascal(&document);
    pascal.SetText("abc");
    CSWFStream out;
    ASSERT_TRUE(pascal.WriteSWF(&out));
    EXPECT_EQ(Contents(out), (Bytes{3, 'a', 'b', 'c'}));

    // A text longer than its length byte can count is never written cut.
    pascal.SetText(std::string(256, 'z'));
    CSWFStream tooLong;
    EXPECT_FALSE(pascal.WriteSWF(&tooLong));

    // The length byte claims 5 characters, but only 2 follow. The read fails, keeps "ab" and
    // leaves a negative data rest.
    CSWFStream shortPascal;
    Fill(shortPascal, {5, 'a', 'b'});
    CPascalStringItem cut(&document);
    EXPECT_FALSE(cut.ReadSWF(&shortPascal));
    EXPECT_EQ(cut.GetText(), "ab");
    EXPECT_LT(shortPascal.GetDataRest(), 0);
}

// Item 0 is "hi", so the count 2 takes both leading bytes. Item 1 is then the empty string from
// the last zero byte, and writing reproduces all six bytes.
TEST_F(Dumps, StringListRoundTrip) {
    CSWFStream in;
    Fill(in, {2, 0, 'h', 'i', 0, 0});
    C0TrmStringsItem list(&document);
    ASSERT_TRUE(list.ReadSWF(&in));
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(static_cast<C0TrmStringItem*>(list.GetAt(0))->GetText(), "hi");
    CSWFStream out;
    ASSERT_TRUE(list.WriteSWF(&out));
    EXPECT_EQ(Contents(out), Contents(in));
}

}  // namespace
