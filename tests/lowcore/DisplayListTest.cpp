#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ActionsItem.h"
#include "BasicTags.h"
#include "ClipActions.h"
#include "DisplayList.h"
#include "Filters.h"
#include "RecordBytes.h"

namespace {

using DisplayList = TagFixture;

template <class T>
std::unique_ptr<T> Copied(const T& source, CSWFObject* owner) {
    CSWFObject* copy = nullptr;
    source.MakeCopy(owner, NoItemStyle, copy);
    return std::unique_ptr<T>(static_cast<T*>(copy));
}

TEST_F(DisplayList, PlaceObjectDropsAnIdentityColourTransform) {
    const Bytes body = Cat({U16(4), U16(2), kMoved});
    CPlaceObjectTag tag(&document);
    ReadWhole(tag, Cat({body, {0x00}}));
    EXPECT_EQ(tag.m_CharacterID, 4);
    EXPECT_EQ(tag.m_Depth, 2);
    EXPECT_EQ(tag.m_pMatrix->m_TranslateY, -3);
    EXPECT_EQ(tag.m_pColorTransform, nullptr);
    EXPECT_EQ(Written(tag), body);  // one byte shorter

    // Without a transform in the body, asking for one makes an identity
    // transform, which is still not written.
    CPlaceObjectTag bare(&document);
    ReadWhole(bare, body);
    ASSERT_NE(bare.GetColorTransform(), nullptr);
    EXPECT_TRUE(bare.m_pColorTransform->IsEmpty());
    EXPECT_EQ(Written(bare), body);

    // A real transform is kept.
    CPlaceObjectTag tint(&document);
    ReadWhole(tint, Cat({body, kHalfRed}));
    ASSERT_NE(tint.m_pColorTransform, nullptr);
    EXPECT_EQ(tint.m_pColorTransform->m_RedMultTerm, 128);
}

TEST_F(DisplayList, PlaceObject2FlagsAndFields) {
    struct Case {
        std::string name;
        Bytes body;
        std::function<void(const CPlaceObject2Tag&)> check;
    };
    const Case cases[] = {
        {"move only: no character id", Cat({{0x01}, U16(3)}),
         [](const CPlaceObject2Tag& t) {
             EXPECT_TRUE(t.m_PlaceFlagMove);
             EXPECT_FALSE(t.m_PlaceFlagHasCharacter);
             EXPECT_EQ(t.GetID(), 0);
             EXPECT_EQ(t.m_Depth, 3);
         }},
        {"every field", Cat({{0x7F}, U16(5), U16(9), kMoved, kAddTerms, U16(300), {'i', 'n', 's', 't', 0}, U16(7)}),
         [](const CPlaceObject2Tag& t) {
             EXPECT_EQ(t.GetID(), 9);
             ASSERT_NE(t.m_pMatrix, nullptr);
             EXPECT_EQ(t.m_pMatrix->m_TranslateX, 10);
             ASSERT_NE(t.m_pColorTransform, nullptr);
             EXPECT_TRUE(t.m_pColorTransform->m_HasAlpha);
             EXPECT_EQ(t.m_pColorTransform->m_AlphaAddTerm, 3);
             EXPECT_EQ(t.m_Ratio, 300);
             ASSERT_NE(t.m_pName, nullptr);
             EXPECT_EQ(t.m_pName->GetText(), "inst");
             EXPECT_EQ(t.m_ClipDepth, 7);
             EXPECT_EQ(t.m_pClipActions, nullptr);
         }},
        {"character and name", Cat({{0x22}, U16(1), U16(2), {'a', 0}}),
         [](const CPlaceObject2Tag& t) {
             EXPECT_EQ(t.m_pMatrix, nullptr);
             EXPECT_EQ(t.m_pName->GetText(), "a");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPlaceObject2Tag tag(&document);
        ReadWhole(tag, c.body);
        c.check(tag);
    }
    CPlaceObject2Tag fresh(&document);
    EXPECT_EQ(Written(fresh), (Bytes{0x00, 0x00, 0x00}));
    EXPECT_TRUE(sink.messages.empty());
}

// A placement cut short anywhere is not read as a placement with zeros in
// the missing fields.
TEST_F(DisplayList, TruncatedPlaceObject2FailsItsRead) {
    const Bytes full = Cat({{0x7E}, U16(5), U16(9), kIdentityMatrix, kAddTerms, U16(300), {'n', 0}, U16(7)});
    for (size_t size = 0; size < full.size(); ++size) {
        SCOPED_TRACE(size);
        CPlaceObject2Tag tag(&document);
        EXPECT_FALSE(Read(tag, Bytes(full.begin(), full.begin() + static_cast<long>(size))));
    }
    // In a movie the tag then stays as its bytes and is written back unchanged.
    const Bytes cut(full.begin(), full.end() - 1);
    ASSERT_TRUE(ReadMovie(6, TagRecord(26, cut)));
    EXPECT_EQ(Tag(0)->GetClassID(), ClassId::CUnKnownTag);
    EXPECT_EQ(WriteMovie(), MovieImage(6, TagRecord(26, cut)));
}

TEST_F(DisplayList, PlaceObject3FlagsAndTheirFields) {
    const Bytes blur = Cat({{1}, Fixed(4), Fixed(4), {0x08}});
    struct Case {
        std::string name;
        Bytes body;
        std::function<void(const CPlaceObject3Tag&)> check;
    };
    const Case cases[] = {
        {"cache as bitmap", Cat({{0x06, 0x04}, U16(1), U16(2), kIdentityMatrix, {0x01}}),
         [](const CPlaceObject3Tag& t) {
             EXPECT_TRUE(t.m_PlaceFlagHasCacheAsBitmap);
             EXPECT_EQ(t.m_BitmapCache, 1);
         }},
        {"visible", Cat({{0x02, 0x20}, U16(1), U16(2), {0x00}}),
         [](const CPlaceObject3Tag& t) {
             EXPECT_TRUE(t.m_PlaceFlagHasVisible);
             EXPECT_EQ(t.m_Visible, 0);
         }},
        {"opaque background", Cat({{0x02, 0x40}, U16(1), U16(2), {0x11, 0x22, 0x33, 0xFF}}),
         [](const CPlaceObject3Tag& t) {
             ASSERT_NE(t.m_pBackgroundColor, nullptr);
             EXPECT_TRUE(t.m_pBackgroundColor->m_HasAlpha);
             EXPECT_EQ(t.m_pBackgroundColor->m_Green, 0x22);
         }},
        {"class name and image", Cat({{0x02, 0x18}, U16(1), {'B', 'm', 'p', 0}, U16(2)}),
         [](const CPlaceObject3Tag& t) {
             EXPECT_TRUE(t.m_PlaceFlagHasImage);
             ASSERT_NE(t.m_pClassName, nullptr);
             EXPECT_EQ(t.m_pClassName->GetText(), "Bmp");
         }},
        // Every optional field after the clip depth, in file order, and clip
        // actions behind them that must still be found.
        {"filters, blend mode, cache, visible, background, clip actions",
         Cat({{0xC2, 0x67},
              U16(1),
              U16(2),
              U16(4),
              {1},
              blur,
              {0x03},
              {0x01},
              {0x01},
              {0xFF, 0xFF, 0xFF, 0x80},
              U16(0),
              U32(1),
              U32(1),
              U32(2),
              kStop,
              U32(0)}),
         [](const CPlaceObject3Tag& t) {
             ASSERT_NE(t.m_pFilterList, nullptr);
             EXPECT_EQ(t.m_pFilterList->GetSize(), 1);
             EXPECT_EQ(t.m_BlendMode, 3);
             EXPECT_EQ(t.m_BitmapCache, 1);
             EXPECT_EQ(t.m_Visible, 1);
             EXPECT_EQ(t.m_pBackgroundColor->m_Alpha, 0x80);
             ASSERT_NE(t.m_pClipActions, nullptr);
             ASSERT_EQ(t.m_pClipActions->m_pClipActionsRecords->GetSize(), 1);
             auto* record = static_cast<CClipActionsRecordItem*>(t.m_pClipActions->m_pClipActionsRecords->GetAt(0));
             EXPECT_TRUE(record->m_pEventFlags->m_ClipEventLoad);
             EXPECT_EQ(record->m_pActions->GetSize(), 1);
         }},
    };
    document.m_pHeader->m_Version = 8;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.messages.clear();
        CPlaceObject3Tag tag(&document, 4);
        ReadWhole(tag, c.body);
        c.check(tag);
        EXPECT_TRUE(sink.messages.empty());
    }

    // A flag set in code gets its field written.
    CPlaceObject3Tag built(&document, 4);
    built.m_PlaceFlagHasCacheAsBitmap = true;
    built.m_BitmapCache = 1;
    built.m_PlaceFlagHasVisible = true;
    built.m_Visible = 1;
    built.SetHasBackgroundColor(true);
    EXPECT_EQ(Written(built), Cat({{0x00, 0x64}, U16(0), {0x01}, {0x01}, {0xFF, 0xFF, 0xFF, 0xFF}}));
}

TEST_F(DisplayList, PlaceObject3ReservedBitAndFilters) {
    const Bytes body =
        Cat({{0x02, 0x81}, U16(1), U16(2), {2}, {1}, Fixed(1), Fixed(1), {0x08}, {1}, Fixed(2), Fixed(2), {0x08}});
    CPlaceObject3Tag tag(&document, 4);
    ReadWhole(tag, body);
    EXPECT_EQ(sink.filters, 2);
    ASSERT_EQ(sink.Count(0x8009), 1);
    EXPECT_EQ(sink.Find(0x8009)->value, 1);
    EXPECT_EQ(Written(tag), body);
    EXPECT_EQ(sink.filters, 4);
}

TEST_F(DisplayList, ClipEventsTakeTwoBytesInVersion5AndFourFromVersion6) {
    struct Case {
        uint8_t version;
        Bytes clipActions;
        uint8_t keyCode;
    };
    const Case cases[] = {
        {5, Cat({U16(0), U16(0x0005), U16(0x0005), U32(2), kStop, U16(0)}), 0},
        {6, Cat({U16(0), U32(0x20001), U32(1), U32(2), kStop, U32(0x20000), U32(3), {0x0D}, kStop, U32(0)}), 0x0D},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.version});
        document.m_pHeader->m_Version = c.version;
        const Bytes body = Cat({{0x82}, U16(1), U16(3), c.clipActions});
        CPlaceObject2Tag tag(&document);
        ReadWhole(tag, body);
        ASSERT_NE(tag.m_pClipActions, nullptr);
        const CClipActionsRecordsItem* records = tag.m_pClipActions->m_pClipActionsRecords;
        auto* first = static_cast<CClipActionsRecordItem*>(records->GetAt(0));
        EXPECT_TRUE(first->m_pEventFlags->m_ClipEventLoad);
        if (c.version == 6) {
            ASSERT_EQ(records->GetSize(), 2);
            auto* key = static_cast<CClipActionsRecordItem*>(records->GetAt(1));
            EXPECT_TRUE(key->m_pEventFlags->m_ClipEventKeyPress);
            EXPECT_EQ(key->m_KeyCode, c.keyCode);
        } else {
            EXPECT_TRUE(first->m_pEventFlags->m_ClipEventUnload);
        }
    }
}

TEST_F(DisplayList, ClipActionsReservedFieldIsReportedAndWrittenAsZero) {
    document.m_pHeader->m_Version = 6;
    CClipActionsItem actions(&document);
    ReadWhole(actions, Cat({U16(5), U32(1), U32(1), U32(2), kStop, U32(0)}));
    const RecordedMessage* m = sink.Find(0x8009);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->value, 5);
    EXPECT_EQ(m->level, 2);
    EXPECT_EQ(Written(actions), Cat({U16(0), U32(1), U32(1), U32(2), kStop, U32(0)}));
}

TEST_F(DisplayList, ClipActionRecordWithoutScriptGetsAnEndAction) {
    document.m_pHeader->m_Version = 6;
    struct Case {
        Bytes record;
        Bytes written;
    };
    const Case cases[] = {
        {Cat({U32(1), U32(0)}), Cat({U32(1), U32(1), {0x00}})},
        {Cat({U32(0x20000), U32(0)}), Cat({U32(0x20000), U32(2), {0x00, 0x00}})},
        // Only the key code: no script, and no report about a missing one.
        {Cat({U32(0x20000), U32(1), {0x41}}), Cat({U32(0x20000), U32(2), {0x41, 0x00}})},
    };
    for (const auto& c : cases) {
        CClipActionsRecordItem record(&document);
        ReadWhole(record, c.record);
        EXPECT_EQ(record.m_pActions->GetSize(), 0);
        EXPECT_EQ(Written(record), c.written);
    }
    EXPECT_TRUE(sink.messages.empty());
}

// A record size that runs past the data must not make the script reader look
// at the bytes behind the data: the record fails instead.
TEST_F(DisplayList, ClipActionRecordIsReadOnlyWithinTheData) {
    document.m_pHeader->m_Version = 6;
    // Load event, size 6, but only 2 bytes of data; behind the data lies what
    // would read as a whole script.
    const Bytes memory = Cat({U32(1), U32(6), {0x07, 0x07}, {0x07, 0x07, 0x07, 0x00}});
    CSWFStream data;
    data.Assign(const_cast<uint8_t*>(memory.data()), 10);
    data.m_pMessages = &sink;
    CClipActionsRecordItem record(&document);
    EXPECT_FALSE(record.ReadSWF(&data));
    EXPECT_EQ(record.m_pActions->GetSize(), 0);
    EXPECT_LT(data.GetDataRest(), 0);
}

TEST_F(DisplayList, ClipEventFlagsStayInTheirForm) {
    CClipEventFlagsItem flags(&document);
    flags.m_ClipEventConstruct = true;
    flags.m_ClipEventLoad = true;
    flags.SetFlags16(0x0001);  // equal in its 16 bits: the construct event stays
    EXPECT_TRUE(flags.m_ClipEventConstruct);
    flags.SetFlags16(0x0004);
    EXPECT_FALSE(flags.m_ClipEventConstruct);
    EXPECT_TRUE(flags.m_ClipEventUnload);
    flags.SetFlags32(0xFFF80000 | 0x40000);  // reserved bits dropped
    EXPECT_EQ(flags.m_Flags, 0x40000u);
    EXPECT_FALSE(flags.IsEmpty());
    flags.SetEmpty();
    EXPECT_TRUE(flags.IsEmpty());

    // The 16-bit form cannot hold events of bits 16 to 18.
    document.m_pHeader->m_Version = 5;
    CClipEventFlagsItem keyPress(&document);
    keyPress.m_ClipEventKeyPress = true;
    CSWFStream out;
    EXPECT_FALSE(keyPress.WriteSWF(&out));
    EXPECT_EQ(out.GetSize(), 0u);
    document.m_pHeader->m_Version = 6;
    EXPECT_EQ(Written(keyPress), U32(0x20000));
    EXPECT_EQ(Copied(keyPress, &document)->m_Flags, 0x20000u);
}

TEST_F(DisplayList, PartsAreMadeAndDroppedByTheirSwitches) {
    CPlaceObject2Tag tag(&document);
    tag.SetHasMatrix(true);
    CMatrixItem* matrix = tag.m_pMatrix;
    tag.SetHasMatrix(true);
    EXPECT_EQ(tag.m_pMatrix, matrix);
    tag.SetHasColorTransform(true);
    EXPECT_TRUE(tag.m_pColorTransform->m_HasAlpha);
    tag.SetHasName(true);
    tag.SetName(nullptr);
    EXPECT_NE(tag.m_pName, nullptr);
    tag.SetHasClipActions(true);
    tag.SetClipActions(nullptr);
    EXPECT_EQ(tag.m_pClipActions, nullptr);
    tag.SetMatrix(nullptr);
    EXPECT_EQ(tag.m_pMatrix, nullptr);
    EXPECT_EQ(Written(tag), Cat({{0x28}, U16(0), {0x00}, {0x00}}));

    CPlaceObject3Tag three(&document, 4);
    three.SetHasFilterList(true);
    three.SetHasClassName(true);
    EXPECT_EQ(Written(three), Cat({{0x00, 0x09}, U16(0), {0x00}, {0x00}}));
    three.SetFilterList(nullptr);
    three.SetPlaceClassName(nullptr);
    EXPECT_EQ(Written(three), Cat({{0x00, 0x00}, U16(0)}));
}

}  // namespace
