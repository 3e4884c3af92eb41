#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "ObjectsNames.h"
#include "RecordingSink.h"
#include "Document.h"
#include "SWFObject.h"

namespace {

// The classes that can be built today. Every id not listed must be refused.
const std::set<int> kBuilt = {
    ClassId::CSWFObject, ClassId::CSWFItem, ClassId::CTag, ClassId::CAction,
    ClassId::CRectItem, ClassId::CMatrixItem, ClassId::CCXFormItem, ClassId::CColorItem,
    // Document, lists, strings and dumps.
    ClassId::CSWF, ClassId::CHeaderItem, ClassId::CTagsItem, ClassId::CSWFItems, ClassId::CSWFItemsUnCountable,
    ClassId::CSWFItemsCountable, ClassId::CSWFItemsDefineCountable, ClassId::CSWFItemsAutoCountable,
    ClassId::CSWFItemsByteCount, ClassId::CSWFItemsWordCount, ClassId::CSWFItemsByteWordCount,
    ClassId::CSWFItemsEncodedU32Count, ClassId::CStringMainItem, ClassId::C0TrmStringItem,
    ClassId::C0TrmStringsItem, ClassId::CPascalStringItem, ClassId::CDumpItem, ClassId::CZDumpItem,
    ClassId::CEndTag, ClassId::CShowFrameTag, ClassId::CUnKnownTag,
};

// Classes whose constructor or the factory forces a style.
const std::map<int, int> kForcedStyle = {
    {ClassId::CDefineMorphShapeTag, 3}, {ClassId::CDefineShapeTag, 1},  {ClassId::CDefineShape2Tag, 2},
    {ClassId::CDefineShape3Tag, 3},     {ClassId::CPlaceObject3Tag, 4}, {ClassId::CDefineShape4Tag, 4},
    {ClassId::CDefineMorphShape2Tag, 4},
};

TEST(ObjectModel, FactoryBuildsExactlyTheBuiltClasses) {
    for (int id = -2; id <= ObjectsNamesCount; ++id) {
        SCOPED_TRACE(id);
        CSWFObject sentinel;
        CSWFObject* slot = &sentinel;
        const bool built = NewInstance(id, slot, nullptr, 200);
        ASSERT_EQ(built, kBuilt.count(id) == 1);
        if (!built) {
            EXPECT_EQ(slot, &sentinel);
            continue;
        }
        std::unique_ptr<CSWFObject> object(slot);
        EXPECT_EQ(object->GetClassID(), id);
        EXPECT_STREQ(object->GetClassName(), ObjectsNames[id]);
        EXPECT_EQ(object->m_pOwner, nullptr);
        auto forced = kForcedStyle.find(id);
        EXPECT_EQ(object->m_Style, forced == kForcedStyle.end() ? 200 : forced->second);
    }
}

TEST(ObjectModel, NamesTableKeepsTheSystemsSpelling) {
    EXPECT_STREQ(ObjectsNames[0], "Unknown Object");
    EXPECT_STREQ(ObjectsNames[ClassId::CSWF], "CSWFClass");
    EXPECT_STREQ(ObjectsNames[ClassId::CUnKnownAction], "CUnknownAction");
    EXPECT_STREQ(ObjectsNames[ClassId::CGradientFilter], "CGradientCFilter");
    EXPECT_STREQ(ObjectsNames[ClassId::CPopAplha], "CPopAplha");
    EXPECT_STREQ(ObjectsNames[ClassId::CSWFTable], "CSWFTable");
    std::set<std::string> distinct(ObjectsNames, ObjectsNames + ObjectsNamesCount);
    EXPECT_EQ(distinct.size(), static_cast<size_t>(ObjectsNamesCount));
}

TEST(ObjectModel, FactoryBuildsDocumentsThatParseActions) {
    CSWFObject* slot = nullptr;
    ASSERT_TRUE(NewInstance(ClassId::CSWF, slot, nullptr, NoItemStyle));
    std::unique_ptr<CSWFObject> document(slot);
    EXPECT_TRUE(static_cast<CSWF*>(document.get())->m_ParseActions);
    EXPECT_STREQ(document->GetClassName(), "CSWFClass");
}

TEST(ObjectModel, TagAndActionAreEmptyUntilTheirCodeIsSet) {
    CTag tag;
    EXPECT_TRUE(tag.IsEmpty());
    tag.m_Code = 1;
    tag.m_LongHeader = true;
    EXPECT_FALSE(tag.IsEmpty());
    tag.SetEmpty();
    EXPECT_TRUE(tag.IsEmpty());
    EXPECT_TRUE(tag.m_LongHeader);

    CAction action;
    EXPECT_TRUE(action.IsEmpty());
    action.m_Code = 0x96;
    EXPECT_FALSE(action.IsEmpty());
}

TEST(ObjectModel, MakeCopyKeepsFieldsAndReplacesTheSlot) {
    CTag source;
    source.m_Code = 26;
    source.m_LongHeader = true;

    CSWFObject* slot = nullptr;
    source.MakeCopy(nullptr, 7, slot);
    ASSERT_NE(slot, nullptr);
    auto* copy = static_cast<CTag*>(slot);
    EXPECT_EQ(copy->GetClassID(), ClassId::CTag);
    EXPECT_EQ(copy->m_Code, 26);
    EXPECT_TRUE(copy->m_LongHeader);
    EXPECT_EQ(copy->m_Style, 7);

    // Copying onto a slot that holds another object replaces it (ASan sees
    // a leak if the old object is not deleted).
    source.m_Code = 9;
    source.MakeCopy(nullptr, 7, slot);
    EXPECT_EQ(static_cast<CTag*>(slot)->m_Code, 9);
    delete slot;

    // Copying onto itself changes nothing.
    CSWFObject* self = &source;
    source.MakeCopy(nullptr, 1, self);
    EXPECT_EQ(self, &source);
    EXPECT_EQ(source.m_Style, NoItemStyle);
}

}  // namespace
