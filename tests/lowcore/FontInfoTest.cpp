/*
 * Exercises the font information tags, the align-zone tag and its zone table, the CSM text
 * settings and the font name tag on the shared tag fixture. Each test builds a tag body from the
 * byte helpers, reads it into a tag, then checks the decoded fields and the messages left in the
 * fixture's sink. Writes are shown to fail once a field holds more than its bits allow, and a tag
 * that cannot be read whole passes through a movie unchanged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "FontInfoTags.h"
#include "FontTables.h"
#include "NumberItems.h"
#include "StringItems.h"
#include "TagBodies.h"

namespace {

using FontInfo = TagFixture;

// DefineFontInfo flag bits after the three leading bits.
constexpr uint8_t SmallTextBit = 0x20;
constexpr uint8_t ItalicBit = 0x04;
constexpr uint8_t WideCodesBit = 0x01;

TEST_F(FontInfo, InformationTagsReadTheirCodesOverTheRestOfTheBody) {
    struct Case {
        std::string name;
        int classId;
        Bytes body;
        // Codes expected in the code table: the narrow case leaves three bytes after the flags,
        // one code each; the wide case leaves four bytes at two bytes per code, so 2.
        uint32_t codes;
        // Gets the tag through the shared base; checks that need a subclass field cast it by the
        // case's class id.
        std::function<void(const CFontInfoTag&)> check;
    };
    const Case cases[] = {
        {"narrow codes", ClassId::CDefineFontInfoTag,
         Cat({U16(3), {4, 'A', 'r', 'i', 'a'}, {ItalicBit}, {'a', 'b', 'c'}}), 3,
         [](const CFontInfoTag& t) {
             EXPECT_EQ(t.m_FontID, 3);
             // The byte 4 before the name is its length, so exactly four characters are taken.
             EXPECT_EQ(t.m_pFontName->GetText(), "Aria");
             EXPECT_TRUE(t.m_FontFlagsItalic);
             EXPECT_FALSE(t.m_FontFlagsWideCodes);
         }},
        {"wide codes", ClassId::CDefineFontInfoTag, Cat({U16(3), {0}, {WideCodesBit}, U16('a'), U16(0x3042)}), 2,
         [](const CFontInfoTag& t) {
             EXPECT_TRUE(t.m_FontFlagsWideCodes);
             // The tag's wide-codes flag reaches its code table, which then reads two bytes per
             // code.
             EXPECT_TRUE(static_cast<const CDefineFontInfoTag&>(t).m_pCodeTable->m_FontFlagsWideCodes);
         }},
        {"language code", ClassId::CDefineFontInfo2Tag, Cat({U16(3), {1, 'S'}, {WideCodesBit}, {1}, U16('x')}), 1,
         [](const CFontInfoTag& t) { EXPECT_EQ(static_cast<const CDefineFontInfo2Tag&>(t).m_LanguageCode, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSWFObject* slot = nullptr;
        ASSERT_TRUE(NewInstance(c.classId, slot, &document, NoItemStyle));
        std::unique_ptr<CFontInfoTag> tag(static_cast<CFontInfoTag*>(slot));
        ReadWhole(*tag, c.body);
        c.check(*tag);
        // Each subclass has its own m_pCodeTable, so the pointer is taken through the cast that
        // matches the class id.
        const CFontCodeTableItem* codes = c.classId == ClassId::CDefineFontInfoTag
                                              ? static_cast<CDefineFontInfoTag*>(tag.get())->m_pCodeTable
                                              : static_cast<CDefineFontInfo2Tag*>(tag.get())->m_pCodeTable;
        EXPECT_EQ(codes->GetCount(), c.codes);
    }
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(FontInfo, TheSmallTextBitIsToldAndKept) {
    // Sets the small-text bit beside italic: the read reports it as an InvalidReserved message of
    // value 0 yet still reads the italic bit.
    const Bytes body = Cat({U16(1), {0}, {SmallTextBit | ItalicBit}, {1}, {'a'}});
    CDefineFontInfo2Tag info(&document);
    ReadWhole(info, body);
    const RecordedMessage* m = sink.Find(MessageCode::InvalidReserved);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->level, MessageLevel::Message);
    EXPECT_EQ(m->value, 0);
    EXPECT_TRUE(info.m_FontFlagsItalic);
}

TEST_F(FontInfo, AlignZonesHoldTheirRecords) {
    // The flags byte 0x40 must decode to a hint of 1; the two zone records follow it.
    const Bytes body = Cat({U16(9), {0x40}, ZoneRecord(kOne, kTwo), ZoneRecord(kMinusOne, kHalf)});
    CDefineFontAlignZonesTag zones(&document);
    ReadWhole(zones, body);
    EXPECT_EQ(zones.m_FontID, 9);
    EXPECT_EQ(zones.m_CSMTableHint, 1);
    ASSERT_EQ(zones.m_pZoneTable->GetSize(), 2);
    const auto* record = static_cast<CZoneRecordItem*>(zones.m_pZoneTable->GetAt(1));
    EXPECT_TRUE(record->m_ZoneMaskX && record->m_ZoneMaskY);
    ASSERT_EQ(record->GetSize(), 2);
    const auto* zone = static_cast<CZoneDataItem*>(record->GetAt(0));
    EXPECT_EQ(zone->m_pAlignmentCoordinate->m_Value, -1.0f);
    EXPECT_EQ(zone->m_pRange->m_Value, 0.5f);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(FontInfo, AZoneTableCutInsideARecordKeepsTheRecordsBefore) {
    // One whole record, then a record that stops after its leading byte 2 and two values.
    const Bytes table = Cat({ZoneRecord(kOne, kTwo), {2}, kOne, kTwo});
    CZoneTableItem zones(&document);
    // Read still succeeds: the table stops at the cut and keeps the record read before it.
    EXPECT_TRUE(Read(zones, table));
    EXPECT_EQ(zones.GetSize(), 1);
    // The element reader tells which record failed.
    const RecordedMessage* last = nullptr;
    for (const auto& m : sink.messages)
        if (m.code == MessageCode::CantRead) last = &m;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->source, "CZoneRecordItem");
    EXPECT_EQ(last->level, MessageLevel::Error);
    EXPECT_EQ(sink.m_Depth, 0);

    // The tag was not read whole: in a movie it is kept as it was.
    ASSERT_TRUE(ReadMovie(8, TagRecord(73, Cat({U16(9), {0x40}, table}))));
    EXPECT_EQ(Tag(0)->GetClassID(), ClassId::CUnKnownTag);
    EXPECT_EQ(WriteMovie(), Contents(input));
}

TEST_F(FontInfo, TextSettingsKeepTheirReservedBits) {
    // 0x55 splits into 01, 010 and 101: renderer 1, grid fit 2 and nonzero reserved bits; with the
    // nonzero trailing byte 0x7F that makes the two InvalidReserved messages.
    const Bytes body = Cat({U16(4), {0x55}, Float(-1.5f), Float(0.25f), {0x7F}});
    CCSMTextSettings settings(&document);
    ReadWhole(settings, body);
    EXPECT_EQ(settings.m_TextID, 4);
    EXPECT_EQ(settings.m_UseAdvancedRenderer, 1);
    EXPECT_EQ(settings.m_GridFit, 2);
    EXPECT_EQ(settings.m_Thickness, -1.5f);
    EXPECT_EQ(settings.m_Sharpness, 0.25f);
    EXPECT_EQ(sink.Count(MessageCode::InvalidReserved), 2);
}

// Each field is set one past its bit range: hint 4 past 3, grid fit 8 past 7, reserved 64 past 63.
TEST_F(FontInfo, FieldsWiderThanTheirBitsFailTheWrite) {
    CDefineFontAlignZonesTag zones(&document);
    zones.m_CSMTableHint = 4;
    CCSMTextSettings settings(&document);
    settings.m_GridFit = 8;
    CZoneRecordItem record(&document);
    record.m_Reserved = 64;
    for (CSWFItem* item : std::initializer_list<CSWFItem*>{&zones, &settings, &record}) {
        SCOPED_TRACE(item->GetClassName());
        // Cleared so Find sees only the current item's messages.
        sink.messages.clear();
        CSWFStream out;
        EXPECT_FALSE(item->WriteSWF(&out));
        EXPECT_NE(sink.Find(MessageCode::CantWrite), nullptr);
    }
}

TEST_F(FontInfo, FontNameHoldsNameAndCopyright) {
    CDefineFontNameTag name(&document);
    ReadWhole(name, Cat({U16(1), {'F', 'o', 'n', 't', 0}, {'(', 'c', ')', 0}}));
    EXPECT_EQ(name.m_pName->GetText(), "Font");
    EXPECT_EQ(name.m_pCopyright->GetText(), "(c)");
}

}  // namespace
