/*
 * Tests that the JPEG2, JPEG3, JPEG4 and lossless bitmap tags read their bodies into the expected
 * fields and write the same bytes back. The fixture builds each tag inside the shared document,
 * reads it from one body and writes it through a stream whose messages go to the fixture's sink,
 * so tests can count reported message codes. Deflated pixel or alpha blocks are inflated on
 * reading only when a player could draw the picture and the document's inflate budget allows.
 * Blocks that are not inflated, or that fail to inflate, are kept and written back unchanged.
 */
#include <gtest/gtest.h>

#include <memory>

#include "BitmapTags.h"
#include "TagBodies.h"

namespace {

// Bitmap tags made inside the fixture's document, read from one body and
// written back.
struct BitmapFixture : TagFixture {
    // Every tag shares the fixture's document and starts with NoItemStyle, so reads draw on the
    // same inflate budget and message sink.
    template <class T>
    std::unique_ptr<T> Make() {
        return std::make_unique<T>(&document, NoItemStyle);
    }
    // What the last read left of its body.
    int64_t Left() const { return input.GetDataRest(); }
    // Messages from writing go to the same sink as reading, and the write itself must succeed
    // before its bytes are compared.
    Bytes Write(CSWFItem& item) {
        CSWFStream stream;
        stream.m_pMessages = &sink;
        EXPECT_TRUE(item.WriteSWF(&stream));
        return Contents(stream);
    }
    // MakeCopy hands back a base pointer; casting it to T and owning it lets tests read the copy's
    // fields and frees it afterwards.
    template <class T>
    std::unique_ptr<T> Copy(const T& tag) {
        CSWFObject* copy = nullptr;
        tag.MakeCopy(&document, NoItemStyle, copy);
        return std::unique_ptr<T>(static_cast<T*>(copy));
    }
};

using BitmapTags = BitmapFixture;

// The type starts as GIF, so a row whose expected type is GIF shows where the image bytes left it
// unchanged. Only the PNG and GIF89a signatures are told apart here; GIF87a ends up as JPEG. The
// bytes still write back as read, and a copy keeps the type.
TEST_F(BitmapTags, CheckDataTypeRecognisesPngAndGif89a) {
    struct Case {
        Bytes image;
        uint32_t type;
    };
    const Case cases[] = {
        {kPng, ImageDataType::PNG},
        {{'G', 'I', 'F', '8', '9', 'a', 0x01, 0x00}, ImageDataType::GIF},
        {{'G', 'I', 'F', '8', '7', 'a', 0x01, 0x00}, ImageDataType::JPEG},
        {kJpeg, ImageDataType::JPEG},
        {{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A}, ImageDataType::GIF},  // 7 bytes: left as it was
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image.size());
        auto tag = Make<CDefineBitsJPEG2Tag>();
        tag->m_DataType = ImageDataType::GIF;
        const Bytes body = Cat({U16(4), c.image});
        ASSERT_TRUE(Read(*tag, body));
        EXPECT_EQ(tag->m_DataType, c.type);
        EXPECT_EQ(Write(*tag), body);
        EXPECT_EQ(Copy(*tag)->m_DataType, c.type);
    }
}

// JPEG3 body: id, 32-bit image size, image, then the deflated alpha up to the end of the body.
TEST_F(BitmapTags, Jpeg3AlphaStaysCompressedAndIsWrittenBackByteForByte) {
    const Bytes alpha = Deflated(Pattern(64));
    const Bytes body = Cat({U16(7), U32(static_cast<uint32_t>(kJpeg.size())), kJpeg, alpha});
    auto tag = Make<CDefineBitsJPEG3Tag>();
    ASSERT_TRUE(Read(*tag, body));
    // Nothing is left, so the alpha block takes every byte after the image.
    EXPECT_EQ(Left(), 0);
    EXPECT_EQ(Contents(*tag->m_pJPEGData->GetData()), kJpeg);
    EXPECT_TRUE(tag->m_pBitMapAlphaData->m_Compressed);
    EXPECT_EQ(tag->m_pBitMapAlphaData->m_OutEstimate, CZDumpItem::NoEstimate);

    // The picture pass sets the estimate and takes the bytes.
    tag->m_pBitMapAlphaData->m_OutEstimate = 64;
    EXPECT_EQ(Contents(*tag->m_pBitMapAlphaData->GetData()), Pattern(64));
}

// A PNG image ends the JPEG3 read, so the two trailing bytes are not taken as alpha and the write
// leaves them out.
TEST_F(BitmapTags, JpegTagsWithPngImagesHaveNoAlpha) {
    const Bytes jpeg3 = Cat({U16(7), U32(static_cast<uint32_t>(kPng.size())), kPng});
    auto tag3 = Make<CDefineBitsJPEG3Tag>();
    ASSERT_TRUE(Read(*tag3, Cat({jpeg3, {0x78, 0x9C}})));
    EXPECT_EQ(Left(), 2);  // the bytes after a PNG are not read
    EXPECT_TRUE(tag3->m_pBitMapAlphaData->IsEmpty());
    EXPECT_EQ(Write(*tag3), jpeg3);

    // JPEG4 places the 16-bit deblocking value between the image size and the image.
    const Bytes jpeg4 = Cat({U16(7), U32(static_cast<uint32_t>(kPng.size())), U16(0x0100), kPng});
    auto tag4 = Make<CDefineBitsJPEG4Tag>();
    ASSERT_TRUE(Read(*tag4, jpeg4));
    CSWFStream alpha;
    Fill(alpha, {1, 2, 3});
    tag4->m_pBitMapAlphaData->SetData(&alpha);
    EXPECT_EQ(Write(*tag4), jpeg4);  // JPEG4 writes no alpha for a PNG, whatever the block holds
}

// Reading id 5, size, deblocking 0x0280, image and alpha in that order, and checking each, would
// catch any swapped field.
TEST_F(BitmapTags, Jpeg4FieldOrder) {
    const Bytes alpha = Deflated(Pattern(16));
    const Bytes body = Cat({U16(5), U32(static_cast<uint32_t>(kJpeg.size())), U16(0x0280), kJpeg, alpha});
    auto tag = Make<CDefineBitsJPEG4Tag>();
    ASSERT_TRUE(Read(*tag, body));
    EXPECT_EQ(Left(), 0);
    EXPECT_EQ(tag->m_CharacterID, 5);
    EXPECT_EQ(tag->m_DeblockParam, 0x0280);
    EXPECT_EQ(Contents(*tag->m_pJPEGData->GetData()), kJpeg);
    // The raw stream holds the alpha exactly as deflated in the body, since nothing inflated it
    // yet.
    EXPECT_EQ(Contents(*tag->m_pBitMapAlphaData->m_pStream), alpha);
}

// A size of 100 runs past the remaining bytes, so the read fails and reports code 0x800A once.
TEST_F(BitmapTags, ImageSizeBeyondTheBodyFailsTheTag) {
    auto tag = Make<CDefineBitsJPEG3Tag>();
    EXPECT_FALSE(Read(*tag, Cat({U16(7), U32(100), kJpeg})));
    EXPECT_EQ(sink.Count(0x800A), 1);
}

// Rows are padded to four bytes, and the colour table holds the table byte plus one entries.
// Format 3 at 5x2 gives two rows of 8 = 16, plus 2 entries of 3 bytes = 22, or of 4 bytes with
// alpha = 24. The result is 64-bit, so 65535x65535 at 4 bytes a pixel, 17179344900, does not wrap.
TEST_F(BitmapTags, CalculateBitMapSize) {
    struct Case {
        uint8_t format;
        uint64_t width, height;
        uint8_t table;
        bool alpha;
        uint64_t size;
    };
    const Case cases[] = {
        {3, 5, 2, 1, false, 22},
        {3, 5, 2, 1, true, 24},
        {3, 8, 1, 255, false, 8 + 768},
        {4, 3, 2, 0, false, 16},
        {4, 4, 2, 0, true, 16},
        {5, 3, 2, 0, true, 24},
        {5, 3, 2, 0, false, 32},
        {7, 3, 2, 0, false, 6},
        {5, 65535, 65535, 0, true, 17179344900ull},  // beyond 32 bits
        {3, 65535, 65535, 255, true, 65536ull * 65535 + 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.format) << " " << c.width << "x" << c.height);
        EXPECT_EQ(CalculateBitMapSize(c.format, c.width, c.height, c.table, c.alpha), c.size);
    }
}

// Each block is deflated at level 9 and must come back as exactly the bytes given, with width and
// table size read from the header.
TEST_F(BitmapTags, LossLessPixelsAreInflatedOnReading) {
    struct Case {
        bool alpha;
        uint8_t format;
        uint16_t width, height;
        uint8_t table;
        size_t pixels;
    };
    const Case cases[] = {
        {false, 3, 5, 2, 1, 22}, {true, 3, 5, 2, 1, 24},
        {false, 4, 3, 2, 0, 16}, {false, 5, 3, 2, 0, 24},  // no table byte for format 5
        {true, 5, 3, 2, 0, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alpha << " " << int(c.format));
        const Bytes pixels = Pattern(c.pixels);
        const Bytes body = LossLessBody(c.format, c.width, c.height, c.table, Deflated(pixels, 9));
        std::unique_ptr<CBitsLossLessTag> tag;
        if (c.alpha)
            tag = Make<CDefineBitsLossLess2Tag>();
        else
            tag = Make<CDefineBitsLossLessTag>();
        ASSERT_TRUE(Read(*tag, body));
        EXPECT_EQ(Left(), 0);
        const CBitsLossLessItem& item = *tag->m_pBitsLossLess;
        EXPECT_EQ(item.m_BitmapWidth, c.width);
        EXPECT_EQ(item.m_BitmapColorTableSize, c.table);
        EXPECT_FALSE(item.m_pData->m_Compressed);
        EXPECT_EQ(Contents(*item.m_pData->m_pStream), pixels);
    }
}

// Reading through the document's tag list must still leave Lossless2 using alpha colours. Its
// estimate of 24 is two rows of 8 plus 2 entries of 4 bytes.
TEST_F(BitmapTags, LossLessLayoutComesFromTheClassWhateverTheListSays) {
    // The tag list hands every tag its own style (255 on the main timeline)
    // before reading it; Lossless2 must still read colours with alpha.
    auto tag = Make<CDefineBitsLossLess2Tag>();
    CSWFStream body;
    body.m_pMessages = &sink;
    Fill(body, LossLessBody(3, 5, 2, 1, Deflated(Pattern(24), 9)));
    ASSERT_TRUE(document.m_pTags->ItemReadSWF(&body, tag.get()));
    EXPECT_EQ(tag->m_Style, LossLessStyle::WithAlpha);
    EXPECT_EQ(tag->m_pBitsLossLess->m_pData->m_OutEstimate, 24u);

    // Setting the alpha style on the plain lossless tag leaves it opaque.
    auto opaque = Make<CDefineBitsLossLessTag>();
    opaque->SetItemStyle(LossLessStyle::WithAlpha);
    EXPECT_EQ(opaque->m_Style, LossLessStyle::Opaque);
}

// 4095x4096 is 16,773,120 pixels and is inflated; 4096x4096 is 16,777,216, one over the limit, and
// stays compressed.
TEST_F(BitmapTags, LossLessPicturesPlayersDoNotDrawStayAsRead) {
    // Players draw at most 8191 pixels a side and 16,777,215 in all.
    struct Case {
        uint16_t width, height;
        bool inflated;
    };
    const Case cases[] = {
        {8191, 1, true},    {8192, 1, false},    {1, 8192, false},
        {4095, 4096, true}, {4096, 4096, false}, {65535, 65535, false},
    };
    const Bytes pixels = Pattern(40);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const Bytes body = LossLessBody(5, c.width, c.height, 0, Deflated(pixels, 9));
        auto tag = Make<CDefineBitsLossLess2Tag>();
        ASSERT_TRUE(Read(*tag, body));
        const CZDumpItem& data = *tag->m_pBitsLossLess->m_pData;
        EXPECT_EQ(data.m_Compressed, !c.inflated);
        if (c.inflated) {
            EXPECT_EQ(Contents(*data.m_pStream), pixels);
        } else {
            EXPECT_EQ(data.m_OutEstimate, CZDumpItem::NoEstimate);
            EXPECT_EQ(Write(*tag), body);
        }
    }
}

// Each read spends 24: 50 leaves 26, then 2, so the third block cannot be paid for and stays
// compressed with one 0x8003 message.
TEST_F(BitmapTags, LossLessPixelsInflateWhileTheDocumentsBudgetLasts) {
    // Three blocks of 24 bytes each against a budget of 50.
    document.m_InflateBudget = CInflateBudget(50);
    const Bytes body = LossLessBody(5, 3, 2, 0, Deflated(Pattern(24), 9));
    const bool inflated[] = {true, true, false};
    for (const bool expected : inflated) {
        auto tag = Make<CDefineBitsLossLess2Tag>();
        sink.messages.clear();
        ASSERT_TRUE(Read(*tag, body));
        EXPECT_EQ(tag->m_pBitsLossLess->m_pData->m_Compressed, !expected);
        EXPECT_EQ(sink.Count(0x8003), expected ? 0 : 1);
        EXPECT_EQ(Write(*tag), body);
    }
    EXPECT_EQ(document.m_InflateBudget.Left(), 2u);
}

// The same block is then tried as JPEG3 alpha, where forcing a failing inflate with an estimate
// and GetData must still leave the write unchanged.
TEST_F(BitmapTags, BlocksThatDoNotInflateAreWrittenBackAsRead) {
    const Bytes whole = Deflated(Pattern(22));
    const Bytes blocks[] = {
        {0x01, 0x02, 0x03, 0x04, 0x05},         // not zlib at all
        Bytes(whole.begin(), whole.end() - 6),  // cut short
    };
    for (const Bytes& block : blocks) {
        SCOPED_TRACE(block.size());
        sink.messages.clear();
        const Bytes body = LossLessBody(3, 5, 2, 1, block);
        auto tag = Make<CDefineBitsLossLessTag>();
        ASSERT_TRUE(Read(*tag, body));
        EXPECT_TRUE(tag->m_pBitsLossLess->m_pData->m_Compressed);
        EXPECT_EQ(sink.Count(0x8003), 1);
        EXPECT_EQ(Write(*tag), body);

        const Bytes jpeg3 = Cat({U16(7), U32(static_cast<uint32_t>(kJpeg.size())), kJpeg, block});
        auto alphaTag = Make<CDefineBitsJPEG3Tag>();
        ASSERT_TRUE(Read(*alphaTag, jpeg3));
        alphaTag->m_pBitMapAlphaData->m_OutEstimate = 22;
        alphaTag->m_pBitMapAlphaData->GetData();
        EXPECT_EQ(Write(*alphaTag), jpeg3);
    }
}

}  // namespace
