/*
 * Tests reading, writing and copying of the static text tags and of the edit text tag, using the
 * shared tag fixture's document, its message sink and its byte-building helpers. Most tests read a
 * body built from small byte pieces, check the parsed fields, and compare the rewritten bytes with
 * the input. The failure cases check the return value, the messages left in the sink, or that the
 * tag falls back to an unknown tag when read as part of a movie. One test constructs objects over
 * patterned storage to show that fields the writer fills in get a value from the constructors.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "ColorItem.h"
#include "EditTextTag.h"
#include "FontTags.h"
#include "MatrixItem.h"
#include "RectItem.h"
#include "StringItems.h"
#include "TagBodies.h"
#include "TextTags.h"

namespace {

using Text = TagFixture;

// The cast is unchecked, so callers pass only an index that holds a glyph record.
CTextRecordType0Item* GlyphRecord(const CTextTag& text, int index) {
    return static_cast<CTextRecordType0Item*>(text.m_pTextRecords->GetAt(index));
}

// A glyph record of `count` entries with indices 0.. and the advance given.
void AddGlyphs(CTextRecordsItem& records, int count, int32_t advance) {
    records.Add(0);  // a style record
    auto* glyphs = new CTextRecordType0Item(records.m_pOwner, records.m_Style);
    // Entry indices run 0 to count-1, so the largest index, and with it the glyph bit count the
    // writer needs, grows with count.
    for (int i = 0; i < count; ++i) {
        glyphs->Add(0);
        glyphs->GetEntry(i)->m_GlyphIndex = static_cast<uint32_t>(i);
        glyphs->GetEntry(i)->m_GlyphAdvance = advance;
    }
    records.Append(glyphs);
}

TEST_F(Text, OneRecordReadsAsStyleGlyphsAndTerminator) {
    CDefineTextTag text(&document);
    const Bytes body = OneRecordText(7);
    ReadWhole(text, body);
    EXPECT_EQ(text.m_CharacterID, 7);
    // One style record followed by one glyph record.
    ASSERT_EQ(text.m_pTextRecords->GetSize(), 2);
    const auto* style = static_cast<CTextRecordType1Item*>(text.m_pTextRecords->GetAt(0));
    ASSERT_EQ(style->GetClassID(), ClassId::CTextRecordType1Item);
    EXPECT_TRUE(style->m_StyleFlagsHasFont);
    EXPECT_EQ(style->m_FontID, 1);
    EXPECT_EQ(style->m_TextHeight, 240);
    ASSERT_NE(style->m_pTextColor, nullptr);
    EXPECT_EQ(style->m_pTextColor->m_Red, 0xFF);
    // A DefineText colour has no alpha byte, unlike DefineText2's.
    EXPECT_FALSE(style->m_pTextColor->m_HasAlpha);
    const CTextRecordType0Item* glyphs = GlyphRecord(text, 1);
    ASSERT_EQ(glyphs->GetClassID(), ClassId::CTextRecordType0Item);
    ASSERT_EQ(glyphs->GetSize(), 3);
    EXPECT_EQ(glyphs->GetEntry(1)->m_GlyphIndex, 1u);
    EXPECT_EQ(glyphs->GetEntry(1)->m_GlyphAdvance, 120);
    ASSERT_NE(text.m_pTextRecords->GetLastItem(), nullptr);
    EXPECT_TRUE(text.m_pTextRecords->GetLastItem()->IsEmpty());
    // Writing back gives the very bytes that were read.
    EXPECT_EQ(Written(text), body);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Text, BitCountsAreRecomputedFromTheValues) {
    // Indices 0..5 need 3 bits and advances up to 200 need 9, whatever the
    // input used; the bit counts are not taken from what was read.
    Bytes body = Cat({U16(1), kBoundsAndMatrix, {8, 16}, {0x80}, {6}});
    CSWFStream entries;
    // Each entry is 8 + 16 = 24 bits, so the six entries end on a byte boundary and Contents holds
    // all 18 bytes.
    for (int i = 0; i < 6; ++i) {
        entries.WriteBits(static_cast<uint32_t>(i), 8);
        // -40 keeps only its low 16 bits here and reads back as -40 because advances are signed.
        entries.WriteBits(static_cast<uint32_t>(i == 5 ? 200 : -40), 16);
    }
    body = Cat({body, Contents(entries), {0x00}});
    CDefineTextTag text(&document);
    ReadWhole(text, body);
    const Bytes written = Written(text);
    ASSERT_GT(written.size(), 6u);
    // The two-byte id and the two bytes of kBoundsAndMatrix come first, so the bit counts are
    // bytes 4 and 5. An advance of 200 is 11001000 in binary, eight bits plus a sign bit.
    EXPECT_EQ(written[4], 3);  // glyph bits
    EXPECT_EQ(written[5], 9);  // advance bits
    CDefineTextTag again(&document);
    // Reading the narrower rewrite back checks that 3 and 9 bits still carry every value, the
    // negative advance included.
    ReadWhole(again, written);
    EXPECT_EQ(GlyphRecord(again, 1)->GetEntry(5)->m_GlyphAdvance, 200);
    EXPECT_EQ(GlyphRecord(again, 1)->GetEntry(4)->m_GlyphAdvance, -40);
}

TEST_F(Text, ColoursFollowTheTagAndNotTheStyleAsked) {
    struct Case {
        int classId;
        size_t colourBytes;
    };
    for (const Case c : {Case{ClassId::CDefineTextTag, 3}, Case{ClassId::CDefineText2Tag, 4}}) {
        SCOPED_TRACE(c.classId);
        CSWFObject* slot = nullptr;
        // NewInstance puts a new tag of the requested class into slot, and the unique_ptr below
        // takes it over.
        ASSERT_TRUE(NewInstance(c.classId, slot, &document, 4));
        std::unique_ptr<CTextTag> text(static_cast<CTextTag*>(slot));
        // The style asked is 3 in the three-byte case and 2 in the four-byte one, yet the colour
        // size still follows the class.
        text->SetItemStyle(c.colourBytes == 3 ? 3 : 2);  // changes nothing
        // A style record with a colour only, built with no style of its own.
        auto* style = new CTextRecordType1Item(&document);
        style->m_TextRecordType = true;
        style->SetStyleFlagHasColor(true);
        text->m_pTextRecords->Append(style);
        // An empty glyph record, which writes only its count byte of 0.
        text->m_pTextRecords->Append(new CTextRecordType0Item(&document));
        // DefineText gives 2+2+2+1+3+1+1 = 12 bytes; DefineText2's colour adds an alpha byte,
        // making 13.
        const Bytes written = Written(*text);
        // id, bounds, matrix, two bit counts, flag byte, colour, count, end byte
        EXPECT_EQ(written.size(), 2 + 2 + 2 + 1 + c.colourBytes + 1 + 1);
    }
}

TEST_F(Text, GlyphRecordsBeyondTheirCountByteFailTheWrite) {
    struct Case {
        int entries;
        bool writes;
        size_t warnings;
    };
    // 250 is the largest count with no warning; 251 to 255 still fit the count byte but warn; 256
    // does not fit a byte, so the write fails.
    for (const Case c : {Case{250, true, 0}, Case{251, true, 1}, Case{255, true, 1}, Case{256, false, 1}}) {
        SCOPED_TRACE(c.entries);
        // The fixture's sink lives across the cases, so each case starts from an empty one.
        sink.messages.clear();
        sink.strings.clear();
        CDefineTextTag text(&document);
        AddGlyphs(*text.m_pTextRecords, c.entries, 1);
        CSWFStream out;
        EXPECT_EQ(text.WriteSWF(&out), c.writes);
        EXPECT_EQ(sink.strings.size(), c.warnings);
        if (c.warnings != 0) {
            EXPECT_EQ(sink.strings[0], "tTextRecordType0Item is more 250");
        }
        if (c.writes) {
            // id, bounds, matrix, bit counts, flag byte: the count byte follows.
            ASSERT_GT(out.GetSize(), 7u);
            // Seven bytes (2 + 2 + 2 + 1) come before the count byte, which puts it at offset 7.
            EXPECT_EQ(out.GetData()[7], c.entries);
        } else {
            // A failed write adds an error-level CantWrite message besides the warning.
            const RecordedMessage* m = sink.Find(MessageCode::CantWrite);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->level, MessageLevel::Error);
        }
    }
}

TEST_F(Text, AGlyphRecordWithoutEntriesDoesNotEndTheList) {
    // Two text records; the second has a glyph count of 0.
    const Bytes body = Cat({U16(3),
                            kBoundsAndMatrix,
                            {1, 2},
                            {0x80},
                            {1},
                            Bits({{1, 1}, {1, 2}}),
                            {0x81},
                            U16(20),
                            {0},
                            {0x80},
                            {1},
                            Bits({{0, 1}, {1, 2}}),
                            {0x00}});
    CDefineText2Tag text(&document);
    ReadWhole(text, body);
    // The 0 after the x offset of 20 is read as the glyph count of a record, not as the end byte.
    // Reading then goes on through the next 0x80 record, giving three style records, each followed
    // by a glyph record.
    EXPECT_EQ(text.m_pTextRecords->GetSize(), 6);
    EXPECT_EQ(GlyphRecord(text, 3)->GetSize(), 0);
    EXPECT_EQ(GlyphRecord(text, 5)->GetSize(), 1);
    EXPECT_EQ(Written(text), body);
}

TEST_F(Text, ATextReadTwiceStartsWithAStyleRecordAgain) {
    CDefineTextTag text(&document);
    ReadWhole(text, OneRecordText(1));
    // Reading into a tag that was read before must start its record list with a style record, as a
    // fresh tag does.
    ReadWhole(text, OneRecordText(2));
    EXPECT_EQ(text.m_pTextRecords->GetAt(0)->GetClassID(), ClassId::CTextRecordType1Item);
    EXPECT_EQ(text.m_CharacterID, 2);
}

TEST_F(Text, UnreadableRecordsFailTheText) {
    struct Case {
        std::string name;
        Bytes body;
    };
    // In the last case, three entries of 8 + 8 bits need six bytes, and only two are given.
    const Case cases[] = {
        // Glyph indices of 40 bits cannot be read.
        {"wide glyph bits", Cat({U16(1), kBoundsAndMatrix, {40, 8}, {0x80}, {1}, {0, 0, 0, 0, 0, 0}, {0x00}})},
        {"no end byte", Cat({U16(1), kBoundsAndMatrix, {1, 2}, {0x80}, {1}, Bits({{1, 1}, {1, 2}})})},
        {"cut in a glyph record", Cat({U16(1), kBoundsAndMatrix, {8, 8}, {0x80}, {3}, {1, 2}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDefineTextTag text(&document);
        EXPECT_FALSE(Read(text, c.body));
    }
    // Through the tag list such a text is kept as it was.
    ASSERT_TRUE(ReadMovie(6, TagRecord(11, cases[0].body)));
    EXPECT_EQ(Tag(0)->GetClassID(), ClassId::CUnKnownTag);
}

TEST_F(Text, CopiesAreDeep) {
    CDefineText2Tag text(&document);
    // Flag 0x84 gives a style record with an RGBA colour, followed by one entry: index 3 in 2 bits
    // and advance -5 in 8 bits.
    ReadWhole(text, Cat({U16(9), kBoundsAndMatrix, {2, 8}, {0x84}, {1, 2, 3, 4}, {1}, Bits({{3, 2}, {-5, 8}}), {0}}));
    CSWFObject* copy = nullptr;
    text.MakeCopy(&document, NoItemStyle, copy);
    std::unique_ptr<CSWFObject> owned(copy);
    ASSERT_EQ(copy->GetClassID(), ClassId::CDefineText2Tag);
    auto* twin = static_cast<CDefineText2Tag*>(copy);
    // The copy has its own record list, and equal written bytes show its records match the
    // original's.
    EXPECT_NE(twin->m_pTextRecords, text.m_pTextRecords);
    // The copy has style 3 even though MakeCopy was given NoItemStyle.
    EXPECT_EQ(twin->m_Style, 3);
    EXPECT_EQ(Written(*twin), Written(text));
}

// Fields the format leaves to the writer still have a value after construction.
template <class T, class Check>
void ConstructOverGarbage(Check check) {
    alignas(T) unsigned char storage[sizeof(T)];
    // The 0xA5 pattern makes any field the constructor leaves unset show as a non-zero value
    // rather than a lucky zero.
    std::memset(storage, 0xA5, sizeof storage);
    T* object = new (storage) T();
    check(*object);
    // The object lives in a stack buffer, so it is destroyed by hand and never deleted.
    object->~T();
}

TEST(TextFields, HaveDefinedValuesAfterConstruction) {
    ConstructOverGarbage<CTextRecordsItem>([](const CTextRecordsItem& r) {
        EXPECT_EQ(r.m_GlyphBits, 0);
        EXPECT_EQ(r.m_AdvanceBits, 0);
        EXPECT_EQ(r.m_NextIsStyle, 1);
    });
    ConstructOverGarbage<CTextRecordType0Item>([](const CTextRecordType0Item& r) {
        EXPECT_EQ(r.m_GlyphBits, 0);
        EXPECT_EQ(r.m_AdvanceBits, 0);
    });
    ConstructOverGarbage<CDefineFontTag>([](const CDefineFontTag& f) {
        EXPECT_EQ(f.m_Factor, 1.0);
        EXPECT_FALSE(f.m_UsedByHtmlEditText);
    });
    ConstructOverGarbage<CDefineFont3Tag>([](const CDefineFont3Tag& f) { EXPECT_EQ(f.m_Factor, 1.0); });
}

// Edit texts.

using EditText = TagFixture;

TEST_F(EditText, FlagsAndOptionalFields) {
    struct Case {
        std::string name;
        Bytes body;
        std::function<void(const CDefineEditTextTag&)> check;
    };
    // The optional fields follow the flags in this order: font id and height, colour with alpha,
    // max length, then align, margins, indent and leading for the layout, then the variable name
    // and, with HasText, the initial text.
    const Case cases[] = {
        {"font, colour, max length, layout, text",
         Cat({EditTextStart(HasText | WordWrap | HasTextColor | HasMaxLength | HasFont | HasLayout | HTML),
              U16(3),
              U16(240),
              {1, 2, 3, 4},
              U16(50),
              {2},
              U16(20),
              U16(30),
              U16(40),
              U16(0xFFFE),
              {'v', 0},
              {'h', 'i', 0}}),
         [](const CDefineEditTextTag& t) {
             EXPECT_EQ(t.m_FontID, 3);
             EXPECT_EQ(t.m_FontHeight, 240);
             ASSERT_NE(t.m_pTextColor, nullptr);
             EXPECT_TRUE(t.m_pTextColor->m_HasAlpha);
             EXPECT_EQ(t.m_pTextColor->m_Alpha, 4);
             EXPECT_EQ(t.m_MaxLength, 50);
             EXPECT_EQ(t.m_Align, 2);
             EXPECT_EQ(t.GetLeftMargin(), 20);
             EXPECT_EQ(t.GetRightMargin(), 30);
             EXPECT_EQ(t.GetIndent(), 40);
             // The leading is signed: lines may be drawn closer than their height.
             EXPECT_EQ(t.GetLeading(), -2);
             EXPECT_EQ(t.m_pVariableName->GetText(), "v");
             ASSERT_NE(t.m_pInitialText, nullptr);
             EXPECT_EQ(t.m_pInitialText->GetText(), "hi");
             EXPECT_TRUE(t.m_WordWrap && t.m_HTML && !t.m_Multiline);
         }},
        {"font class", Cat({EditTextStart(HasFontClass), {'F', 0}, U16(200), {0}}),
         [](const CDefineEditTextTag& t) {
             ASSERT_NE(t.m_pFontClass, nullptr);
             EXPECT_EQ(t.m_pFontClass->GetText(), "F");
             EXPECT_EQ(t.m_FontHeight, 200);
             // No HasTextColor flag, so no colour object is made.
             EXPECT_EQ(t.m_pTextColor, nullptr);
         }},
        {"max length 0", Cat({EditTextStart(HasMaxLength), U16(0), {0}}),
         [](const CDefineEditTextTag& t) { EXPECT_TRUE(t.m_HasMaxLength); }},
        {"empty initial text", Cat({EditTextStart(HasText), {0}, {0}}),
         [](const CDefineEditTextTag& t) {
             // With HasText, even an empty string gives an initial text object.
             ASSERT_NE(t.m_pInitialText, nullptr);
             EXPECT_EQ(t.m_pInitialText->GetText(), "");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDefineEditTextTag text(&document);
        ReadWhole(text, c.body);
        c.check(text);
    }
    // The sink is not cleared between cases, so none of the four recorded any message.
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(EditText, AFontWithIdZeroIsNotWritten) {
    CDefineEditTextTag text(&document);
    ReadWhole(text, Cat({EditTextStart(HasFont), U16(0), U16(240), {0}}));
    // The HasFont flag, the id and the height are all dropped on writing, leaving a start with no
    // flags and the empty variable name.
    EXPECT_EQ(Written(text), Cat({EditTextStart(0), {0}}));
}

TEST_F(EditText, LayoutGettersAnswerOnlyWithLayout) {
    CDefineEditTextTag text(&document);
    text.m_CharacterID = 5;
    text.SetLeftMargin(20);
    text.SetLeading(-3);
    // Without m_HasLayout these getters give 0, whatever was set.
    EXPECT_EQ(text.GetLeftMargin(), 0);
    EXPECT_EQ(text.GetLeading(), 0);
    text.m_HasLayout = true;
    text.SetLeftMargin(20);
    text.SetRightMargin(21);
    text.SetIndent(22);
    text.SetLeading(-3);
    EXPECT_EQ(text.GetLeftMargin(), 20);
    EXPECT_EQ(text.GetRightMargin(), 21);
    EXPECT_EQ(text.GetIndent(), 22);
    EXPECT_EQ(text.GetLeading(), -3);
    // Leading -3 is written as 0xFFFD. The first {0} is the align byte and the last is the empty
    // variable name.
    EXPECT_EQ(Written(text), Cat({EditTextStart(HasLayout), {0}, U16(20), U16(21), U16(22), U16(0xFFFD), {0}}));
}

TEST_F(EditText, PresenceSwitchesMakeAndDropChildren) {
    CDefineEditTextTag text(&document);
    text.SetHasText(true);
    text.SetHasTextColor(true);
    text.SetHasFontClass(true);
    EXPECT_NE(text.m_pInitialText, nullptr);
    EXPECT_NE(text.m_pTextColor, nullptr);
    EXPECT_NE(text.m_pFontClass, nullptr);
    // Passing null drops each child that the presence switches above created.
    text.SetInitialText(nullptr);
    text.SetTextColor(nullptr);
    text.SetFontClass(nullptr);
    EXPECT_EQ(text.m_pInitialText, nullptr);
    EXPECT_EQ(text.m_pTextColor, nullptr);
    EXPECT_EQ(text.m_pFontClass, nullptr);
    C0TrmStringItem hello(&document);
    hello.SetText("hello");
    text.SetInitialText(&hello);
    ASSERT_NE(text.m_pInitialText, nullptr);
    // The tag holds its own copy, not the stack object it was given.
    EXPECT_NE(text.m_pInitialText, &hello);
    EXPECT_EQ(text.m_pInitialText->GetText(), "hello");
}

TEST_F(EditText, ACutInitialTextFailsAndDropsIt) {
    CDefineEditTextTag text(&document);
    EXPECT_FALSE(Read(text, Cat({EditTextStart(HasText), {0}, {'a', 'b'}})));
    // A failed read leaves no partly read initial text behind.
    EXPECT_EQ(text.m_pInitialText, nullptr);
}

}  // namespace
