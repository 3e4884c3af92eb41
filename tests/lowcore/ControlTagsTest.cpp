#include <gtest/gtest.h>

#include <memory>

#include "AbcTags.h"
#include "AssetTags.h"
#include "ControlTags.h"
#include "ObjectsNames.h"
#include "SpriteTag.h"
#include "TagBodies.h"

namespace {

// Tags built by the factory inside the fixture's document, read from one
// body and written back.
struct ControlTagFixture : TagFixture {
    std::unique_ptr<CTag> Make(int classId) {
        CSWFObject* object = nullptr;
        EXPECT_TRUE(NewInstance(classId, object, &document, NoItemStyle));
        return std::unique_ptr<CTag>(static_cast<CTag*>(object));
    }
    // What the last read left of its body.
    int64_t Left() const { return input.GetDataRest(); }
    Bytes Write(CTag& tag) {
        CSWFStream stream;
        stream.m_pMessages = &sink;
        written = tag.WriteSWF(&stream);
        return Contents(stream);
    }
    std::unique_ptr<CTag> Copy(const CTag& tag) {
        CSWFObject* copy = nullptr;
        tag.MakeCopy(&document, NoItemStyle, copy);
        return std::unique_ptr<CTag>(static_cast<CTag*>(copy));
    }
    // Reads a timeline (frame count 1, then the tag records) into the
    // document's tag list and writes the records back.
    Bytes RoundTripTimeline(const Bytes& records) {
        Fill(input, Cat({U16(1), records}));
        input.m_pMessages = &sink;
        EXPECT_TRUE(document.m_pTags->ReadSWF(&input));
        CSWFStream out;
        EXPECT_TRUE(document.m_pTags->WriteSWF(&out));
        const Bytes all = Contents(out);
        return Bytes(all.begin() + 2, all.end());
    }

    bool written = false;
};

using ControlTags = ControlTagFixture;

TEST_F(ControlTags, FieldsAreWhereTheFormatPutsThem) {
    auto attributes = Make(ClassId::CFileAttributesTag);
    ASSERT_TRUE(Read(*attributes, {0x19, 0x00, 0x00, 0x00}));
    const auto& a = static_cast<CFileAttributesTag&>(*attributes);
    EXPECT_TRUE(a.m_HasMetadata);
    EXPECT_TRUE(a.m_ActionScript3);
    EXPECT_TRUE(a.m_UseNetwork);

    auto scenes = Make(ClassId::CDefineSceneAndFrameLabelDataTag);
    ASSERT_TRUE(Read(*scenes, {0x01, 0x00, 'S', 0, 0x01, 0x85, 0x01, 'b', 0}));
    const auto* label = static_cast<CEU32IdNameRecordItem*>(
        static_cast<CDefineSceneAndFrameLabelDataTag&>(*scenes).m_pFrameNames->GetAt(0));
    EXPECT_EQ(label->m_ID, 133u);
    EXPECT_EQ(label->m_pName->GetText(), "b");

    auto abc = Make(ClassId::CDoAbc2Tag);
    ASSERT_TRUE(Read(*abc, {0x01, 0x00, 0x00, 0x00, 'x', 0, 7, 8}));
    const auto& a2 = static_cast<CDoAbc2Tag&>(*abc);
    EXPECT_EQ(a2.m_Flags, 1u);
    EXPECT_EQ(a2.m_pName->GetText(), "x");
    EXPECT_EQ(Contents(*a2.m_pData->GetData()), Bytes({7, 8}));

    auto assets = Make(ClassId::CImportAssetsTag);
    ASSERT_TRUE(Read(*assets, {'u', 0, 0x01, 0x00, 0x03, 0x00, 'x', 0}));
    const auto& import = static_cast<CImportAssetsTag&>(*assets);
    EXPECT_EQ(import.m_pURL->GetText(), "u");
    const auto* asset = static_cast<CAssetItem*>(import.m_pAssets->GetAt(0));
    EXPECT_EQ(asset->m_ID, 3);
    EXPECT_EQ(asset->GetText(), "x");
}

TEST_F(ControlTags, NamedAnchorNeedsVersion6) {
    const Bytes body = {'a', 'b', 'c', 0, 1};
    for (const uint8_t version : {5, 6}) {
        SCOPED_TRACE(int(version));
        sink.messages.clear();
        document.m_pHeader->m_Version = version;
        auto tag = Make(ClassId::CFrameLabelTag);
        ASSERT_TRUE(Read(*tag, body));
        EXPECT_TRUE(static_cast<CFrameLabelTag&>(*tag).m_HasNamedAnchorFlag);
        EXPECT_EQ(static_cast<CFrameLabelTag&>(*tag).m_NamedAnchor, 1);
        const RecordedMessage* m = sink.Find(0x800F);
        if (version == 5) {
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->level, 1);
            EXPECT_EQ(m->value, 1);
            EXPECT_EQ(m->detail, "HasNamedAnchorFlag");
            EXPECT_EQ(Write(*tag), Bytes(body.begin(), body.end() - 1));
        } else {
            EXPECT_EQ(m, nullptr);
            EXPECT_EQ(Write(*tag), body);
        }
    }
    auto plain = Make(ClassId::CFrameLabelTag);
    ASSERT_TRUE(Read(*plain, {'a', 'b', 'c', 0}));
    EXPECT_FALSE(static_cast<CFrameLabelTag&>(*plain).m_HasNamedAnchorFlag);
}

TEST_F(ControlTags, ReservedValuesAreReportedAndKept) {
    struct Case {
        int classId;
        Bytes body;
        long value;
    };
    const Case cases[] = {
        {ClassId::CFileAttributesTag, {0x48, 0x00, 0x00, 0x00}, 2},  // a later flag in the first three bits
        {ClassId::CImportAssets2Tag, {'u', 0, 0x00, 0x00, 0x01, 0x00, 0x03, 0x00, 'x', 0}, 0},
        {ClassId::CDefineBinaryDataTag, {0x01, 0x00, 0x00, 0x00, 0x00, 0x07, 0xEE}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ObjectsNames[c.classId]);
        sink.messages.clear();
        auto tag = Make(c.classId);
        ASSERT_TRUE(Read(*tag, c.body));
        ASSERT_EQ(sink.Count(0x8009), 1);
        EXPECT_EQ(sink.Find(0x8009)->value, c.value);
        EXPECT_EQ(sink.Find(0x8009)->level, 3);
    }
    auto import = Make(ClassId::CImportAssets2Tag);
    ASSERT_TRUE(Read(*import, {'u', 0, 0x00, 0x00, 0x01, 0x00, 0x03, 0x00, 'x', 0}));
    EXPECT_EQ(static_cast<CImportAssets2Tag&>(*import).m_pAssets->GetSize(), 1);
}

TEST_F(ControlTags, OddBodies) {
    auto free = Make(ClassId::CFreeCharacterTag);
    ASSERT_TRUE(Read(*free, {0x01, 0x00, 0x02, 0x00, 0x03}));
    EXPECT_EQ(static_cast<CFreeCharacterTag&>(*free).m_CharacterIDs, (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(Left(), 1);
    EXPECT_EQ(Write(*free), Bytes({0x01, 0x00, 0x02, 0x00}));

    auto binary = Make(ClassId::CDefineBinaryDataTag);
    ASSERT_TRUE(Read(*binary, {0x01, 0x00, 0, 0, 0, 0}));
    EXPECT_TRUE(static_cast<CDefineBinaryDataTag&>(*binary).m_pData->IsEmpty());

    sink.messages.clear();
    EXPECT_FALSE(Read(*binary, {0x01, 0x00, 0, 0}));
    ASSERT_NE(sink.Find(0x800F), nullptr);
    EXPECT_EQ(sink.Find(0x800F)->level, 5);
}

TEST_F(ControlTags, MalformedBodiesFailAndTheTagListKeepsThemAsRead) {
    struct Case {
        uint16_t code;
        Bytes body;
    };
    const Case cases[] = {
        {43, {'a', 'b', 'c'}},                             // label without terminator
        {66, {0x01, 0x00, 0x02}},                          // tab index cut short
        {69, {0x08, 0x00, 0x00}},                          // file attributes cut short
        {76, {0x02, 0x00, 0x01, 0x00, 'A', 0}},            // two symbols announced, one there
        {82, {0x01, 0x00, 0x00, 0x00, 'x', 'y'}},          // script name without terminator
        {87, {0x01, 0x00, 0x00}},                          // binary data without its reserved field
        {39, {0x01, 0x00, 0x01}},                          // sprite without a frame count
        {39, {0x01, 0x00, 0x01, 0x00, 0x40, 0x00, 0x40}},  // sprite timeline ending in a stray byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const Bytes records = Cat({TagRecord(c.code, c.body), TagRecord(1, {}), TagRecord(0, {})});
        EXPECT_EQ(RoundTripTimeline(records), records);
        EXPECT_EQ(document.m_pTags->GetAt(0)->GetClassID(), ClassId::CUnKnownTag);
    }
}

TEST_F(ControlTags, WritesRefuseValuesTheirFieldsCannotHold) {
    CFileAttributesTag attributes(&document);
    attributes.m_Reserved1 = 8;  // 3 bits
    Write(attributes);
    EXPECT_FALSE(written);
    EXPECT_EQ(sink.Count(0x8019), 1);

    CImportAssets2Tag import(&document);
    import.m_Reserved2 = 256;  // a byte
    Write(import);
    EXPECT_FALSE(written);
    EXPECT_EQ(sink.Count(0x8019), 2);
}

TEST_F(ControlTags, SettersCopyAndIgnoreNull) {
    CMetadataTag tag(&document);
    C0TrmStringItem text;
    text.SetText("meta");
    tag.SetMetadata(&text);
    EXPECT_NE(tag.m_pMetadata, &text);
    EXPECT_EQ(tag.m_pMetadata->GetText(), "meta");
    EXPECT_EQ(tag.m_pMetadata->m_pOwner, &document);
    tag.SetMetadata(nullptr);
    ASSERT_NE(tag.m_pMetadata, nullptr);
    EXPECT_EQ(tag.m_pMetadata->GetText(), "meta");
}

using Sprite = ControlTagFixture;

TEST_F(Sprite, TimelineUsesTheSpriteTableAndComesBackUnchanged) {
    auto sprite = Make(ClassId::CDefineSpriteTag);
    ASSERT_TRUE(Read(*sprite, kSpriteBody));
    EXPECT_EQ(Left(), 0);
    const auto& s = static_cast<CDefineSpriteTag&>(*sprite);
    EXPECT_EQ(s.m_SpriteID, 3);
    EXPECT_EQ(s.m_pControlTags->m_FrameCount, 2);
    const int expected[] = {ClassId::CShowFrameTag, ClassId::CFrameLabelTag, ClassId::CUnKnownTag, ClassId::CUnKnownTag,
                            ClassId::CShowFrameTag};
    ASSERT_EQ(s.m_pControlTags->GetSize(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.m_pControlTags->GetAt(i)->GetClassID(), expected[i]);
}

TEST_F(Sprite, CopyWritesTheSameBytesAndStaysASpriteTimeline) {
    auto sprite = Make(ClassId::CDefineSpriteTag);
    ASSERT_TRUE(Read(*sprite, kSpriteBody));
    sprite->m_Code = 39;
    auto copy = Copy(*sprite);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_Code, 39);
    EXPECT_EQ(Write(*copy), kSpriteBody);

    // Tags read into the copied timeline are still mapped as a sprite's.
    auto* timeline = static_cast<CDefineSpriteTag&>(*copy).m_pControlTags;
    EXPECT_EQ(timeline->GetTagClass(59), ClassId::CUnKnownTag);
    EXPECT_EQ(timeline->GetTagClass(2), ClassId::CUnKnownTag);
    EXPECT_EQ(timeline->GetTagClass(43), ClassId::CFrameLabelTag);
}

TEST_F(Sprite, TimelineWithoutEndTagIsReadAndGetsOne) {
    const Bytes withoutEnd = Cat({U16(3), kSpriteTimeline});
    const Bytes written = RoundTripTimeline(Cat({TagRecord(39, withoutEnd), TagRecord(0, {})}));
    EXPECT_EQ(document.m_pTags->GetAt(0)->GetClassID(), ClassId::CDefineSpriteTag);
    EXPECT_EQ(sink.Count(0x8018), 0);
    EXPECT_EQ(sink.Count(0x8001), 0);
    EXPECT_EQ(written, Cat({TagRecord(39, kSpriteBody), TagRecord(0, {})}));
}

}  // namespace
