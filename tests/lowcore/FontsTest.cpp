#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DumpItem.h"
#include "FontTables.h"
#include "FontTags.h"
#include "RectItem.h"
#include "ShapeItem.h"
#include "StringItems.h"
#include "TagBytes.h"

namespace {

using Fonts = TagFixture;

// An outline with no records: index widths 0 and the end record.
const Bytes kEmptyGlyph = {0x00, 0x00};

// DefineFont2 flag bits.
constexpr uint8_t HasLayoutFlag = 0x80;
constexpr uint8_t WideOffsetsFlag = 0x08;
constexpr uint8_t WideCodesFlag = 0x04;

// An outline moving to (10, 0) with fill 1, then `edges` horizontal lines of
// 100 twips (two bytes each).
CShapeItem* Outline(CSWFObject* owner, int edges) {
    auto* glyph = new CShapeItem(owner, 3);
    glyph->Add(0);
    auto* move = static_cast<CStyleChangeRecordItem*>(glyph->GetAt(0));
    move->m_StateMoveTo = 1;
    move->m_MoveDeltaX = 10;
    move->m_StateFillStyle1 = 1;
    move->m_FillStyle1 = 1;
    for (int i = 0; i < edges; ++i) {
        glyph->Add(1);
        static_cast<CStraightedEdgeRecordItem*>(glyph->GetAt(glyph->GetSize() - 1))->m_DeltaX = 100;
    }
    return glyph;
}

void AddGlyphs(CDefineFontTag& font, int count, int edges) {
    for (int i = 0; i < count; ++i)
        font.m_pGlyphShapeTable->Append(edges == 0 ? new CShapeItem(font.m_pOwner, 3) : Outline(font.m_pOwner, edges));
}

// Codes 0.. for every glyph of the font, one byte each.
void FillCodes(CDefineFont2Tag& font) {
    CSWFStream codes;
    for (int i = 0; i < font.m_pGlyphShapeTable->GetSize(); ++i) codes.WriteU8(static_cast<uint8_t>(i));
    font.m_pCodeTable->SetData(&codes);
}

uint16_t U16At(const Bytes& bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }
uint32_t U32At(const Bytes& bytes, size_t at) { return U16At(bytes, at) | uint32_t{U16At(bytes, at + 2)} << 16; }

TEST_F(Fonts, DefineFontOffsetsAreReadAndRecomputed) {
    // Three glyphs; the first offset (6) gives the count. The first glyph
    // has a spare byte after it, which the written font does not keep.
    CDefineFontTag font(&document);
    ReadWhole(font, Cat({U16(4), U16(6), U16(9), U16(11), kEmptyGlyph, {0xFF}, kEmptyGlyph, kEmptyGlyph}));
    EXPECT_EQ(font.m_FontID, 4);
    EXPECT_EQ(font.m_pGlyphShapeTable->GetSize(), 3);
    EXPECT_EQ(Written(font), Cat({U16(4), U16(6), U16(8), U16(10), kEmptyGlyph, kEmptyGlyph, kEmptyGlyph}));

    // Outlines with edges keep their records through a movie.
    CDefineFontTag outlines(&document);
    outlines.m_FontID = 2;
    AddGlyphs(outlines, 3, 4);
    const Bytes body = Written(outlines);
    ASSERT_TRUE(ReadMovie(6, TagRecord(10, body)));
    ASSERT_EQ(Tag(0)->GetClassID(), ClassId::CDefineFontTag);
    const auto* read = static_cast<CDefineFontTag*>(Tag(0));
    ASSERT_EQ(read->m_pGlyphShapeTable->GetSize(), 3);
    EXPECT_EQ(static_cast<CShapeItem*>(read->m_pGlyphShapeTable->GetAt(2))->GetSize(), 5);
    EXPECT_EQ(WriteMovie(), Contents(input));
}

TEST_F(Fonts, AFontWithoutGlyphsIsItsIdAndOneZero) {
    CDefineFontTag font(&document);
    font.m_FontID = 3;
    EXPECT_EQ(Written(font), Cat({U16(3), U16(0)}));
    ReadWhole(font, Cat({U16(3), U16(0)}));
    EXPECT_EQ(font.m_pGlyphShapeTable->GetSize(), 0);
}

TEST_F(Fonts, DefineFontGlyphsBeyondSixteenBitOffsetsFailTheWrite) {
    // Empty outlines of two bytes: the last of n glyphs starts at 4n - 2.
    struct Case {
        int glyphs;
        bool writes;
    };
    for (const Case c : {Case{16384, true}, Case{16385, false}}) {
        SCOPED_TRACE(c.glyphs);
        sink.messages.clear();
        CDefineFontTag font(&document);
        AddGlyphs(font, c.glyphs, 0);
        CSWFStream out;
        EXPECT_EQ(font.WriteSWF(&out), c.writes);
        if (c.writes) {
            EXPECT_EQ(U16At(Contents(out), 2 + 2 * (c.glyphs - 1)), 4 * c.glyphs - 2);
        } else {
            const RecordedMessage* m = sink.Find(MessageCode::CantWrite);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->level, MessageLevel::Error);
        }
    }
}

TEST_F(Fonts, DefineFont2TakesWideOffsetsExactlyWhenNeeded) {
    struct Case {
        int glyphs;
        int edges;
        bool wide;
    };
    const Case cases[] = {
        {2, 20000, true},   // 2 x 40000 bytes of outlines
        {2, 15000, false},  // 2 x 30000 bytes
        {16383, 0, false},  // code table at 4n + 2 = 65534
        {16384, 0, true},   // 65538
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glyphs);
        CDefineFont2Tag font(&document);
        AddGlyphs(font, c.glyphs, c.edges);
        FillCodes(font);
        const Bytes body = Written(font);
        // id, flags, language, empty name, glyph count, then the offsets.
        EXPECT_EQ((body[2] & WideOffsetsFlag) != 0, c.wide);
        const uint32_t first = c.wide ? U32At(body, 7) : U16At(body, 7);
        EXPECT_EQ(first, (c.wide ? 4u : 2u) * (c.glyphs + 1));
        CDefineFont2Tag again(&document);
        ReadWhole(again, body);
        EXPECT_EQ(again.m_pGlyphShapeTable->GetSize(), c.glyphs);
        EXPECT_EQ(again.m_pCodeTable->GetCount(), static_cast<uint32_t>(c.glyphs));
    }
    EXPECT_TRUE(sink.messages.empty());
}

// A DefineFont2 with one empty glyph, code 'A', and layout cut after the advances.
Bytes LayoutWithoutBounds(uint8_t language) {
    return Cat({U16(1),
                {HasLayoutFlag, language, 0},
                U16(1),
                U16(4),
                U16(6),
                kEmptyGlyph,
                {'A'},
                U16(900),
                U16(200),
                U16(10),
                U16(500)});
}

TEST_F(Fonts, LayoutWithoutBoundsIsToldAndReadWithEmptyTables) {
    CDefineFont2Tag font(&document);
    ReadWhole(font, LayoutWithoutBounds(1));
    const RecordedMessage* m = sink.Find(MessageCode::FontBoundsAbsent);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->level, MessageLevel::Warning);
    EXPECT_EQ(m->value, 1);
    EXPECT_EQ(m->detail, "The rest of data is too short");
    EXPECT_EQ(font.m_FontAscent, 900);
    EXPECT_EQ(font.m_pFontAdvancedTable->GetCount(), 1u);
    EXPECT_EQ(font.m_pFontBoundsTable->GetSize(), 0);
    EXPECT_EQ(font.m_pKerningRecords->GetSize(), 0);
    // Written back with no bounds and a kerning count of 0.
    EXPECT_EQ(Written(font), Cat({LayoutWithoutBounds(1), U16(0)}));
}

TEST_F(Fonts, ClearingTheLayoutDropsItFromTheWrite) {
    CDefineFont2Tag font(&document);
    ReadWhole(font, LayoutWithoutBounds(0));
    font.SetFontFlagsHasLayout(false);
    EXPECT_EQ(font.m_pFontAdvancedTable, nullptr);
    EXPECT_EQ(font.m_pKerningRecords, nullptr);
    EXPECT_EQ(Written(font), Cat({U16(1), {0, 0, 0}, U16(1), U16(4), U16(6), kEmptyGlyph, {'A'}}));
}

TEST_F(Fonts, LanguageCodesInOldMoviesAreTold) {
    struct Case {
        uint8_t version;
        uint8_t code;
        bool told;
    };
    for (const Case c : {Case{5, 1, true}, Case{6, 1, false}, Case{5, 0, false}}) {
        SCOPED_TRACE(int{c.version});
        sink.messages.clear();
        document.m_pHeader->m_Version = c.version;
        CDefineFont2Tag font(&document);
        font.SetLanguageCode(c.code);
        const RecordedMessage* m = sink.Find(MessageCode::InvalidParameter);
        ASSERT_EQ(m != nullptr, c.told);
        if (c.told) {
            EXPECT_EQ(m->level, MessageLevel::Hint);
            EXPECT_EQ(m->detail, "Language code");
        }
    }
}

TEST_F(Fonts, KerningCodesTakeEightOrSixteenBits) {
    CKerningRecordsItem kerning(&document);
    kerning.Add(0);
    auto* pair = static_cast<CKerningRecordItem*>(kerning.GetAt(0));
    pair->m_FontKerningCode1 = 'A';
    pair->m_FontKerningCode2 = 'V';
    pair->m_FontKerningAdjustment = -20;
    EXPECT_EQ(Written(kerning), Cat({{'A', 'V'}, U16(0xFFEC)}));
    kerning.SetFontFlagsWideCodes(true);
    EXPECT_TRUE(pair->m_FontFlagsWideCodes);
    EXPECT_EQ(Written(kerning), Cat({U16('A'), U16('V'), U16(0xFFEC)}));
    kerning.Add(0);
    EXPECT_TRUE(static_cast<CKerningRecordItem*>(kerning.GetAt(1))->m_FontFlagsWideCodes);

    // A code that needs 16 bits is never written into 8.
    pair->m_FontKerningCode2 = 0x401;
    kerning.SetFontFlagsWideCodes(false);
    CSWFStream out;
    EXPECT_FALSE(kerning.WriteSWF(&out));
    EXPECT_NE(sink.Find(MessageCode::CantWrite), nullptr);
}

// The font's one WideCodes flag gives the width of its codes and of its
// kerning pairs; a font writes the width that holds both.
TEST_F(Fonts, KerningAndCodesAreWrittenInTheWidthThatHoldsBoth) {
    // Wide codes and layout cut after the advances: the kerning list read
    // nothing, and the font still writes.
    Bytes wideBody = LayoutWithoutBounds(0);
    wideBody[2] |= WideCodesFlag;
    wideBody.insert(wideBody.begin() + 14, 0x00);  // code 'A' in 16 bits
    CDefineFont2Tag wide(&document);
    ReadWhole(wide, wideBody);
    EXPECT_EQ(Written(wide), Cat({wideBody, U16(0)}));

    // Narrow codes and a kerning pair whose code needs 16 bits: the codes
    // are widened with it.
    CDefineFont2Tag font(&document);
    AddGlyphs(font, 2, 1);
    FillCodes(font);
    font.SetFontFlagsHasLayout(true);
    CSWFStream advances;
    advances.WriteU16(500);
    advances.WriteU16(600);
    font.m_pFontAdvancedTable->SetData(&advances);
    font.m_pFontBoundsTable->Add(0);
    font.m_pFontBoundsTable->Add(0);
    font.m_pKerningRecords->Add(0);
    auto* pair = static_cast<CKerningRecordItem*>(font.m_pKerningRecords->GetAt(0));
    pair->m_FontKerningCode1 = 1;
    pair->m_FontKerningCode2 = 0x3042;
    const Bytes body = Written(font);
    EXPECT_NE(body[2] & WideCodesFlag, 0);

    CDefineFont2Tag read(&document);
    ReadWhole(read, body);
    EXPECT_TRUE(read.m_pCodeTable->m_FontFlagsWideCodes);
    EXPECT_EQ(Contents(*read.m_pCodeTable->GetData()), Cat({U16(0), U16(1)}));
    const auto* readPair = static_cast<CKerningRecordItem*>(read.m_pKerningRecords->GetAt(0));
    EXPECT_EQ(readPair->m_FontKerningCode1, 1);
    EXPECT_EQ(readPair->m_FontKerningCode2, 0x3042);
    EXPECT_EQ(Written(read), body);

    // A copy keeps the wide code of the pair.
    CSWFObject* copy = nullptr;
    font.MakeCopy(&document, NoItemStyle, copy);
    std::unique_ptr<CSWFObject> owned(copy);
    EXPECT_EQ(Written(*static_cast<CDefineFont2Tag*>(copy)), body);
    EXPECT_EQ(sink.Find(MessageCode::CantWrite), nullptr);
}

TEST_F(Fonts, DefineFont3WithLayoutRoundTripsThroughAMovie) {
    CDefineFont3Tag font(&document);
    font.m_FontID = 12;
    font.m_FontFlagsBold = true;
    font.m_FontFlagsSmallText = true;
    font.SetLanguageCode(2);
    font.m_pFontName->SetText("Serif");
    AddGlyphs(font, 2, 3);
    font.m_pCodeTable->m_FontFlagsWideCodes = true;
    CSWFStream codes;
    codes.WriteU16(0x41);
    codes.WriteU16(0x3042);
    font.m_pCodeTable->SetData(&codes);
    font.SetFontFlagsHasLayout(true);
    font.m_FontAscent = 800;
    font.m_FontDescent = 200;
    font.m_FontLeading = -10;
    CSWFStream advances;
    advances.WriteU16(500);
    advances.WriteU16(1000);
    font.m_pFontAdvancedTable->SetData(&advances);
    font.m_pFontBoundsTable->Add(0);
    font.m_pFontBoundsTable->Add(0);
    static_cast<CRectItem*>(font.m_pFontBoundsTable->GetAt(1))->m_XMax = 300;
    font.m_pKerningRecords->SetFontFlagsWideCodes(true);
    font.m_pKerningRecords->Add(0);
    static_cast<CKerningRecordItem*>(font.m_pKerningRecords->GetAt(0))->m_FontKerningCode2 = 0x3042;

    ASSERT_TRUE(ReadMovie(8, TagRecord(75, Written(font))));
    ASSERT_EQ(Tag(0)->GetClassID(), ClassId::CDefineFont3Tag);
    const auto* read = static_cast<CDefineFont3Tag*>(Tag(0));
    EXPECT_EQ(read->m_pFontName->GetText(), "Serif");
    EXPECT_EQ(read->m_LanguageCode, 2);
    EXPECT_TRUE(read->m_FontFlagsBold && read->m_FontFlagsSmallText && !read->m_FontFlagsItalic);
    EXPECT_EQ(read->m_pCodeTable->GetCount(), 2u);
    EXPECT_EQ(read->m_FontLeading, -10);
    EXPECT_EQ(static_cast<CRectItem*>(read->m_pFontBoundsTable->GetAt(1))->m_XMax, 300);
    ASSERT_EQ(read->m_pKerningRecords->GetSize(), 1);
    EXPECT_EQ(static_cast<CKerningRecordItem*>(read->m_pKerningRecords->GetAt(0))->m_FontKerningCode2, 0x3042);
    EXPECT_EQ(WriteMovie(), Contents(input));
    EXPECT_TRUE(sink.messages.empty());

    // A copy writes the same bytes; the precision pass's factor is not copied.
    CSWFObject* copy = nullptr;
    font.m_Factor = 0.5;
    font.MakeCopy(&document, NoItemStyle, copy);
    std::unique_ptr<CSWFObject> owned(copy);
    EXPECT_EQ(static_cast<CDefineFont3Tag*>(copy)->m_Factor, 1.0);
    EXPECT_EQ(Written(*static_cast<CDefineFont3Tag*>(copy)), Written(font));
}

TEST_F(Fonts, GlyphTablesThatOverrunStopAtOnce) {
    struct Case {
        std::string name;
        int classId;
        Bytes body;
    };
    const Case cases[] = {
        {"DefineFont of 1000 glyphs in 12 bytes", ClassId::CDefineFontTag,
         Cat({U16(1), U16(2000), U16(2002), kEmptyGlyph, kEmptyGlyph})},
        {"DefineFont2 of 1000 glyphs in 20 bytes", ClassId::CDefineFont2Tag,
         Cat({U16(1), {0, 0, 0}, U16(1000), U16(2002), U16(2004), kEmptyGlyph, kEmptyGlyph, {'A', 'B'}})},
        {"offset past the body", ClassId::CDefineFont2Tag,
         Cat({U16(1), {0, 0, 0}, U16(1), U16(4), U16(400), kEmptyGlyph, {'A'}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.messages.clear();
        CSWFObject* slot = nullptr;
        ASSERT_TRUE(NewInstance(c.classId, slot, &document, NoItemStyle));
        std::unique_ptr<CDefineFontTag> font(static_cast<CDefineFontTag*>(slot));
        EXPECT_FALSE(Read(*font, c.body));
        EXPECT_LE(sink.messages.size(), 1u);
    }
    // In a movie such a font is kept as it was.
    ASSERT_TRUE(ReadMovie(6, TagRecord(48, cases[1].body)));
    EXPECT_EQ(Tag(0)->GetClassID(), ClassId::CUnKnownTag);
    EXPECT_EQ(WriteMovie(), Contents(input));
}

TEST_F(Fonts, OutlinesInAnyOrderOrSharedAreRead) {
    // Two glyphs stored in the other order: the first (index widths 1 and 0)
    // lies after the second. Written back, they follow their order.
    const Bytes widths = {0x10, 0x00};
    CDefineFont2Tag font(&document);
    ReadWhole(font, Cat({U16(1), {0, 0, 0}, U16(2), U16(8), U16(6), U16(10), kEmptyGlyph, widths, {'A', 'B'}}));
    ASSERT_EQ(font.m_pGlyphShapeTable->GetSize(), 2);
    EXPECT_EQ(static_cast<CShapeItem*>(font.m_pGlyphShapeTable->GetAt(0))->m_NumFillBits, 1u);
    EXPECT_EQ(static_cast<CShapeItem*>(font.m_pGlyphShapeTable->GetAt(1))->m_NumFillBits, 0u);

    // Two glyphs sharing one outline each get their own.
    ReadWhole(font, Cat({U16(1), {0, 0, 0}, U16(2), U16(6), U16(6), U16(8), kEmptyGlyph, {'A', 'B'}}));
    EXPECT_EQ(font.m_pGlyphShapeTable->GetSize(), 2);
    EXPECT_EQ(Written(font),
              Cat({U16(1), {0, 0, 0}, U16(2), U16(6), U16(8), U16(10), kEmptyGlyph, kEmptyGlyph, {'A', 'B'}}));
}

TEST_F(Fonts, AnEmptyOutlineMayLackItsEndRecord) {
    // Some writers give an empty glyph only its index widths; the next glyph
    // follows at once. Written back, it gets its end record.
    CDefineFont2Tag font(&document);
    ReadWhole(font, Cat({U16(1), {0, 0, 0}, U16(2), U16(6), U16(7), U16(9), {0x00}, kEmptyGlyph, {'A', 'B'}}));
    ASSERT_EQ(font.m_pGlyphShapeTable->GetSize(), 2);
    EXPECT_EQ(static_cast<CShapeItem*>(font.m_pGlyphShapeTable->GetAt(0))->GetSize(), 0);
    EXPECT_EQ(Written(font),
              Cat({U16(1), {0, 0, 0}, U16(2), U16(6), U16(8), U16(10), kEmptyGlyph, kEmptyGlyph, {'A', 'B'}}));
}

TEST_F(Fonts, ADeviceFontMayEndAfterItsGlyphCount) {
    // No glyphs, and neither offsets nor codes; written back with the
    // offset of its (empty) code table.
    CDefineFont3Tag font(&document);
    ReadWhole(font, Cat({U16(1), {WideCodesFlag, 1, 5, '_', 's', 'a', 'n', 's'}, U16(0)}));
    EXPECT_EQ(font.m_pFontName->GetText(), "_sans");
    EXPECT_EQ(font.m_pCodeTable->GetCount(), 0u);
    EXPECT_EQ(Written(font), Cat({U16(1), {WideCodesFlag, 1, 5, '_', 's', 'a', 'n', 's'}, U16(0), U16(2)}));
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Fonts, ManyGlyphsSharingALargeOutlineAreRefused) {
    // 1000 glyphs naming one outline of some 80 bytes: reading them would
    // cost far more than the font holds.
    std::unique_ptr<CShapeItem> outline(Outline(&document, 40));
    const Bytes shared = Written(*outline);
    Bytes body = U16(1);
    for (int i = 0; i < 1000; ++i) body = Cat({body, U16(2000)});
    CDefineFontTag font(&document);
    EXPECT_FALSE(Read(font, Cat({body, shared})));
    // A few glyphs sharing it are read.
    EXPECT_TRUE(Read(font, Cat({U16(1), U16(6), U16(6), U16(6), shared})));
    EXPECT_EQ(font.m_pGlyphShapeTable->GetSize(), 3);
}

TEST_F(Fonts, AnOutlineCannotReadIntoTheNextOne) {
    // The first outline ends in a move whose width field runs into the
    // second outline: it is refused rather than read across.
    CDefineFontTag font(&document);
    EXPECT_FALSE(Read(font, Cat({U16(1), U16(4), U16(6), {0x10, 0x04}, kEmptyGlyph})));
}

TEST_F(Fonts, GlyphOutlinesKeepTheRGBALayout) {
    CGlyphShapeTableItem table(&document, 1);
    EXPECT_EQ(table.m_Style, 3);
    table.SetItemStyle(2);
    EXPECT_EQ(table.m_Style, 3);
    CDefineFontTag font(&document, 1);
    EXPECT_EQ(font.m_pGlyphShapeTable->m_Style, 3);
}

TEST_F(Fonts, TableCountsFollowTheCodeWidth) {
    CFontCodeTableItem codes(&document);
    codes.SetCount(5);
    EXPECT_EQ(codes.GetReadingSize(), 5u);
    codes.m_FontFlagsWideCodes = true;
    codes.SetCount(5);
    EXPECT_EQ(codes.GetReadingSize(), 10u);
    ReadWhole(codes, Bytes(10, 1));
    EXPECT_EQ(codes.GetCount(), 5u);
    CFontTableAdvancedItem advances(&document);
    advances.SetCount(3);
    EXPECT_EQ(advances.GetReadingSize(), 6u);
}

TEST_F(Fonts, DefineFont4ReadsItsNameAndTheRestAsData) {
    struct Case {
        std::string name;
        Bytes body;
        bool hasData;
    };
    const Case cases[] = {
        {"with data", Cat({U16(7), {0x06}, {'S', 'a', 'n', 's', 0}, {1, 2, 3, 4, 5}}), true},
        {"without data", Cat({U16(7), {0x01}, {'S', 0}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDefineFont4Tag font(&document);
        ReadWhole(font, c.body);
        EXPECT_EQ(font.m_pData != nullptr, c.hasData);
        EXPECT_EQ(Written(font), c.body);
    }
    // No tag code selects the class: code 91 passes through as bytes.
    ASSERT_TRUE(ReadMovie(10, TagRecord(91, cases[0].body)));
    EXPECT_EQ(Tag(0)->GetClassID(), ClassId::CUnKnownTag);
    EXPECT_EQ(WriteMovie(), Contents(input));
}

}  // namespace
