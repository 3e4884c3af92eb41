#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ActionsItem.h"
#include "BasicTags.h"
#include "Buttons.h"
#include "Filters.h"
#include "SoundTags.h"
#include "TagBodies.h"

namespace {

using Buttons = TagFixture;

template <class T>
std::unique_ptr<T> Copied(const T& source, CSWFObject* owner) {
    CSWFObject* copy = nullptr;
    source.MakeCopy(owner, NoItemStyle, copy);
    return std::unique_ptr<T>(static_cast<T*>(copy));
}

CButtonCondActionItem* ConditionAt(const CDefineButton2Tag& tag, int i) {
    return static_cast<CButtonCondActionItem*>(tag.m_pActions->GetAt(i));
}

TEST_F(Buttons, DefineButtonWithNothingInIt) {
    const Bytes body = Cat({U16(7), {0x00}, {0x00}});
    CDefineButtonTag tag(&document);
    ReadWhole(tag, body);
    EXPECT_EQ(tag.m_CharacterID, 7);
    EXPECT_EQ(tag.m_pCharacters->GetSize(), 0);
    EXPECT_EQ(tag.m_pActions->GetSize(), 0);
    EXPECT_EQ(tag.m_Style, 5);
}

TEST_F(Buttons, DefineButtonRecordKeepsFilterAndBlendBitsWithoutFields) {
    // Has-blend-mode and has-filter-list set, up state: the first layout has
    // neither field.
    const Bytes body = Cat({U16(1), {0x31, 0x02, 0x00, 0x01, 0x00, 0x00}, {0x00}, kStop});
    CDefineButtonTag tag(&document);
    ReadWhole(tag, body);
    auto* record = static_cast<CButtonRecord*>(tag.m_pCharacters->GetAt(0));
    EXPECT_TRUE(record->m_HasBlendMode);
    EXPECT_NE(record->m_pFilterList, nullptr);
    EXPECT_EQ(record->m_pColorTransform, nullptr);
    EXPECT_EQ(tag.m_pActions->GetSize(), 1);
    EXPECT_EQ(sink.filters, 0);
}

TEST_F(Buttons, DefineButton2RecordWithBlendModeAndEmptyFilterList) {
    const Bytes records = {0x31, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x03};
    const Bytes body = Button2(records, {});
    CDefineButton2Tag tag(&document);
    ReadWhole(tag, body);
    auto* record = static_cast<CButtonRecord*>(tag.m_pCharacters->GetAt(0));
    ASSERT_NE(record->m_pFilterList, nullptr);
    EXPECT_EQ(record->m_pFilterList->GetSize(), 0);
    EXPECT_EQ(record->m_BlendMode, 3);
    EXPECT_TRUE(record->m_pColorTransform->m_HasAlpha);
}

TEST_F(Buttons, DefineButton2RecordFiltersTellTheSink) {
    const Bytes blur = Cat({{1}, Fixed(2), Fixed(2), {0x08}});
    const Bytes records = Cat({{0x11, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01}, blur});
    const Bytes body = Button2(records, {});
    CDefineButton2Tag tag(&document);
    ReadWhole(tag, body);
    EXPECT_EQ(sink.filters, 1);
    EXPECT_EQ(Written(tag), body);
    EXPECT_EQ(sink.filters, 2);
}

// A record whose filter cannot be read leaves a button that cannot be
// written back: the tag stays as its bytes.
TEST_F(Buttons, UnreadableFilterKeepsTheButtonAsBytes) {
    const Bytes records = {0x11, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x09, 0x00, 0x00, 0x00};
    const Bytes body = Button2(records, {});
    CDefineButton2Tag tag(&document);
    EXPECT_FALSE(Read(tag, body));
    ASSERT_TRUE(ReadMovie(6, TagRecord(34, body)));
    EXPECT_EQ(Tag(0)->GetClassID(), ClassId::CUnKnownTag);
    EXPECT_EQ(WriteMovie(), MovieImage(6, TagRecord(34, body)));
}

TEST_F(Buttons, ActionOffsetAndConditionSizes) {
    struct Case {
        std::string name;
        Bytes conditions;
        int count;
    };
    const Case cases[] = {
        {"no condition", {}, 0},
        {"one condition, size 0", Condition(0, true, kStop), 1},
        {"two conditions: the first leads to the second", Cat({Condition(6, true, kStop), Condition(0, false, kPlay)}),
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes body = Button2(kUpRecord2, c.conditions);
        CDefineButton2Tag tag(&document);
        ReadWhole(tag, body);
        EXPECT_EQ(tag.m_pActions->GetSize(), c.count);
        if (c.count > 0) {
            EXPECT_TRUE(ConditionAt(tag, 0)->m_CondOverUpToOverDown);
        }
    }
    // Ordinary buttons end their conditions with the body: nothing to report.
    EXPECT_TRUE(sink.messages.empty());
}

// A record without condition is a live record when bytes follow it: it and
// the records behind it are kept and written back.
TEST_F(Buttons, ConditionRecordWithoutConditionKeepsTheRecordsAfterIt) {
    const Bytes conditions = Cat({Condition(6, true, kStop), Condition(6, false, kPlay), Condition(0, false, kStop)});
    const Bytes body = Button2(kUpRecord2, conditions);
    CDefineButton2Tag tag(&document);
    ReadWhole(tag, body);
    ASSERT_EQ(tag.m_pActions->GetSize(), 3);
    EXPECT_TRUE(ConditionAt(tag, 1)->IsEmpty());
    EXPECT_EQ(ConditionAt(tag, 1)->m_pActions->GetSize(), 1);
    EXPECT_EQ(sink.Count(0x8001), 0);
    EXPECT_EQ(Written(tag), body);

    // Through the tag list the same: parsed, nothing reported as surplus.
    ASSERT_TRUE(ReadMovie(6, TagRecord(34, body)));
    EXPECT_EQ(Tag(0)->GetClassID(), ClassId::CDefineButton2Tag);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(WriteMovie(), MovieImage(6, TagRecord(34, body)));
}

TEST_F(Buttons, ConditionRecordWithoutConditionOrScriptAtTheEndClosesTheList) {
    const Bytes body = Button2(kUpRecord2, Cat({Condition(6, true, kStop), U16(0), {0x00, 0x00}}));
    CDefineButton2Tag tag(&document);
    ReadWhole(tag, body);
    EXPECT_EQ(tag.m_pActions->GetSize(), 1);
    ASSERT_NE(tag.m_pActions->GetLastItem(), nullptr);
    EXPECT_TRUE(tag.m_pActions->GetLastItem()->IsEmpty());
    // The closing record is not written: the record before it becomes the last.
    EXPECT_EQ(Written(tag), Button2(kUpRecord2, Condition(0, true, kStop)));
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Buttons, ActionOffsetThatDoesNotPointAfterTheRecords) {
    // Pointing back into the records: the same bytes would be read twice.
    Bytes back = Button2(kUpRecord2, Condition(0, true, kStop));
    back[3] = 2;
    CDefineButton2Tag tag(&document);
    EXPECT_FALSE(Read(tag, back));

    // Pointing past the body: no condition is read and the tag stays bytes.
    Bytes past = Button2(kUpRecord2, Condition(0, true, kStop));
    past[3] = 0x7F;
    ASSERT_TRUE(ReadMovie(6, TagRecord(34, past)));
    EXPECT_EQ(Tag(0)->GetClassID(), ClassId::CUnKnownTag);
    EXPECT_EQ(WriteMovie(), MovieImage(6, TagRecord(34, past)));

    // Records without an action offset but with bytes after them: surplus.
    sink.messages.clear();
    CDefineButton2Tag surplus(&document);
    Read(surplus, Cat({Button2(kUpRecord2, {}), {0x55}}));
    ASSERT_NE(sink.Find(0x8001), nullptr);
    EXPECT_EQ(sink.Find(0x8001)->level, 3);
}

TEST_F(Buttons, ButtonSoundSkipsStatesWithoutSound) {
    const Bytes body = Cat({U16(4), U16(9), {0x00}, U16(0), U16(9), {0x20}, U16(0)});
    CDefineButtonSoundTag tag(&document);
    ReadWhole(tag, body);
    EXPECT_EQ(tag.m_ButtonSoundChar0, 9);
    EXPECT_EQ(tag.m_ButtonSoundChar1, 0);
    EXPECT_EQ(tag.m_ButtonSoundChar2, 9);
    EXPECT_TRUE(tag.m_pButtonSoundInfo2->m_SyncStop);
}

TEST_F(Buttons, ButtonColourTransformHasNoAlpha) {
    CDefineButtonCXFormTag tag(&document);
    ReadWhole(tag, Cat({U16(4), kHalfRed}));
    EXPECT_FALSE(tag.m_pButtonColorTransform->m_HasAlpha);
    EXPECT_EQ(tag.m_pButtonColorTransform->m_BlueMultTerm, 64);
}

TEST_F(Buttons, RecordPartsFollowTheLayout) {
    CButtonRecord record(&document, 6);
    EXPECT_NE(record.m_pColorTransform, nullptr);
    record.SetItemStyle(5);
    EXPECT_EQ(record.m_pColorTransform, nullptr);
    record.SetItemStyle(6);
    ASSERT_NE(record.m_pColorTransform, nullptr);

    // A record that shows something is written with an identity matrix when
    // it has none.
    record.m_ButtonStateUp = true;
    record.m_CharacterID = 2;
    record.m_PlaceDepth = 1;
    EXPECT_EQ(Written(record), kUpRecord2);
    EXPECT_NE(record.m_pMatrix, nullptr);

    // An end record copies without matrix or colour transform, but with the
    // blend and filter flags that it writes.
    CButtonRecord end(&document, 6);
    end.SetHasFilterList(true);
    end.m_HasBlendMode = true;
    auto copy = Copied(end, &document);
    EXPECT_EQ(copy->m_pMatrix, nullptr);
    EXPECT_EQ(copy->m_pColorTransform, nullptr);
    EXPECT_EQ(Written(*copy), Bytes{0x30});

    CButtonCondActionItem condition(&document);
    condition.m_CondKeyPress = 13;
    EXPECT_FALSE(condition.IsEmpty());
    condition.SetEmpty();
    EXPECT_TRUE(condition.IsEmpty());
    condition.m_CondKeyPress = 128;  // 7 bits
    CSWFStream out;
    EXPECT_FALSE(condition.WriteSWF(&out));
}

}  // namespace
