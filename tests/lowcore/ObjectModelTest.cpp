/*
 * Tests the object model shared by every item: the NewInstance factory, the ObjectsNames table of
 * class names, the emptiness of tags and actions, and MakeCopy. kBuilt lists each class id the
 * factory must build, and kForcedStyle lists the ids whose built object ends in a fixed style
 * instead of the one asked for. The first test walks every id and checks each built object's class
 * id, name, owner and style against these tables, and that a refused id leaves the slot untouched.
 * The remaining tests each pin one rule: the spelling and uniqueness of names, the factory-made
 * document, and how copying fills, replaces or leaves a slot.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "Document.h"
#include "ObjectsNames.h"
#include "RecordingSink.h"
#include "SWFObject.h"

namespace {

// The classes that can be built today. Every id not listed must be refused.
// clang-format off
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
    // Filters, value records, the scaling grid, sound and video.
    ClassId::CUInt8, ClassId::CFloat16, ClassId::CFloat, ClassId::CDouble, ClassId::CFilterListItem,
    ClassId::CFilterItem, ClassId::CDropShadowFilter, ClassId::CBlurFilter, ClassId::CGlowFilter,
    ClassId::CBevelFilter, ClassId::CGradientGlowFilter, ClassId::CConvolutionFilter, ClassId::CColorMatrixFilter,
    ClassId::CGradientBevelFilter, ClassId::CDefineScalingGridTag, ClassId::CSoundParametersItem,
    ClassId::CPlayBackParametersItem, ClassId::CSoundDataItem, ClassId::CAudioDataItem, ClassId::CSoundEnvelopeItem,
    ClassId::CSoundEnvelopeRecordsItem, ClassId::CSoundInfoItem, ClassId::CDefineSoundTag,
    ClassId::CDefineSoundStreamHeadTag, ClassId::CSoundStreamHeadTag, ClassId::CSoundStreamHead2Tag,
    ClassId::CSoundStreamBlockTag, ClassId::CStartSoundTag, ClassId::CStartSound2Tag,
    ClassId::CDefineVideoStreamTag, ClassId::CVideoFrameTag,
    // Display list, clip actions and buttons.
    ClassId::CPlaceObjectTag, ClassId::CPlaceObject2Tag, ClassId::CPlaceObject3Tag, ClassId::CReMoveObjectTag,
    ClassId::CReMoveObject2Tag, ClassId::CClipEventFlagsItem, ClassId::CClipActionsRecordItem,
    ClassId::CClipActionsRecordsItem, ClassId::CClipActionsItem, ClassId::CButtonRecord,
    ClassId::CButtonRecordsItem, ClassId::CButtonCondActionItem, ClassId::CButtonCondActionsItem,
    ClassId::CDefineButtonTag, ClassId::CDefineButton2Tag, ClassId::CDefineButtonCXFormTag,
    ClassId::CDefineButtonSoundTag,
    // Control, script, container and bitmap tags.
    ClassId::CFrameLabelTag, ClassId::CSetBackGroundColorTag, ClassId::CSetTabIndex, ClassId::CScriptLimitsTag,
    ClassId::CFileAttributesTag, ClassId::CMetadataTag, ClassId::CIdNameRecordItem, ClassId::CIdNameMapItem,
    ClassId::CSymbolClassTag, ClassId::CEU32IdNameRecordItem, ClassId::CEU32IdNameMapItem,
    ClassId::CDefineSceneAndFrameLabelDataTag, ClassId::CAssetItem, ClassId::CAssetsItem, ClassId::CAssetTag,
    ClassId::CExportAssetsTag, ClassId::CImportAssetsTag, ClassId::CImportAssets2Tag, ClassId::CProtectTag,
    ClassId::CEnableDebuggerTag, ClassId::CEnableDebugger2Tag, ClassId::CDoAbcTag, ClassId::CDoAbc2Tag,
    ClassId::CDefineBinaryDataTag, ClassId::CFreeCharacterTag, ClassId::CDefineSpriteTag, ClassId::CJPEGDataItem,
    ClassId::CJPEGDataWithTableItem, ClassId::CJPEGTablesTag, ClassId::CDefineBitsTag, ClassId::CDefineBitsJPEG2Tag,
    ClassId::CDefineBitsJPEG3Tag, ClassId::CDefineBitsJPEG4Tag, ClassId::CBitsLossLessItem,
    ClassId::CBitsLossLessTag, ClassId::CDefineBitsLossLessTag, ClassId::CDefineBitsLossLess2Tag,
    // Fonts, texts, font information and rendering hints.
    ClassId::CDefineFontTag, ClassId::CDefineFont2Tag, ClassId::CDefineFont3Tag, ClassId::CDefineFont4Tag,
    ClassId::CGlyphShapeTableItem, ClassId::CRectTableItem, ClassId::CFontCodeTableItem,
    ClassId::CFontTableAdvancedItem, ClassId::CKerningRecordItem, ClassId::CKerningRecordsItem, ClassId::CTextTag,
    ClassId::CDefineTextTag, ClassId::CDefineText2Tag, ClassId::CTextRecordsItem, ClassId::CTextRecordType1Item,
    ClassId::CTextRecordType0Item, ClassId::CGlyphEntryItem, ClassId::CDefineEditTextTag, ClassId::CFontInfoTag,
    ClassId::CDefineFontInfoTag, ClassId::CDefineFontInfo2Tag, ClassId::CDefineFontAlignZonesTag,
    ClassId::CZoneDataItem, ClassId::CZoneRecordItem, ClassId::CZoneTableItem, ClassId::CCSMTextSettings,
    ClassId::CDefineFontNameTag,
    // Fill and line styles, shapes and morph shapes.
    ClassId::CGradRecordItem, ClassId::CGradientItem, ClassId::CFocalGradientItem, ClassId::CFillGradientItem,
    ClassId::CLinearGradientItem, ClassId::CRadialGradientItem, ClassId::CFocalRadialGradientItem,
    ClassId::CFillBitMapItem, ClassId::CTiledBitMapItem, ClassId::CClippedBitMapItem,
    ClassId::CNoSmoothTiledBitMapItem, ClassId::CNoSmoothClippedBitMapItem, ClassId::CFillStyleItem,
    ClassId::CFillStyleArrayItem, ClassId::CLineStyleItem, ClassId::CLineStyle2Item, ClassId::CLineStyleArrayItem,
    ClassId::CStyleChangeRecordItem, ClassId::CStraightedEdgeRecordItem, ClassId::CCurvedEdgeRecordItem,
    ClassId::CShapeItem, ClassId::CShapeWithStyleItem, ClassId::CShapeTag, ClassId::CDefineShapeTag,
    ClassId::CDefineShape2Tag, ClassId::CDefineShape3Tag, ClassId::CDefineShape4Tag, ClassId::CMorphColorItem,
    ClassId::CMorphGradRecordItem, ClassId::CMorphGradientItem, ClassId::CMorphFocalGradientItem,
    ClassId::CMorphFillGradientItem, ClassId::CMorphLinearGradientItem, ClassId::CMorphRadialGradientItem,
    ClassId::CMorphFocalRadialGradientItem, ClassId::CMorphFillBitMapItem, ClassId::CMorphTiledBitMapItem,
    ClassId::CMorphClippedBitMapItem, ClassId::CMorphNoSmoothTiledBitMapItem,
    ClassId::CMorphNoSmoothClippedBitMapItem, ClassId::CMorphFillStyleItem, ClassId::CMorphFillStylesItem,
    ClassId::CMorphLineStyleItem, ClassId::CMorphLineStyle2Item, ClassId::CMorphLineStylesItem,
    ClassId::CDefineMorphShapeTag, ClassId::CDefineMorphShape2Tag,
    // Actions, push values, register parameters, the action list and the script tags.
    ClassId::CAdd2Action, ClassId::CAddAction, ClassId::CAndAction, ClassId::CASCIIToCharAction,
    ClassId::CBitAndAction, ClassId::CBitLShiftAction, ClassId::CBitOrAction, ClassId::CBitRShiftAction,
    ClassId::CBitURShiftAction, ClassId::CBitXorAction, ClassId::CCallAction, ClassId::CCallFunctionAction,
    ClassId::CCallMethodAction, ClassId::CCastOpAction, ClassId::CCharToASCIIAction, ClassId::CCharToMBASCIIAction,
    ClassId::CCloneSpriteAction, ClassId::CConstantPoolAction, ClassId::CDecrementAction,
    ClassId::CDefineLocal2Action, ClassId::CDefineLocalAction, ClassId::CDeleteAction, ClassId::CDelete2Action,
    ClassId::CDivideAction, ClassId::CEndAction, ClassId::CEndDragAction, ClassId::CEnumerateAction,
    ClassId::CEnumerate2Action, ClassId::CEqualsAction, ClassId::CEquals2Action, ClassId::CExtendsAction,
    ClassId::CGetMemberAction, ClassId::CGetPropertyAction, ClassId::CGetTimeAction, ClassId::CGetVariableAction,
    ClassId::CGreaterAction, ClassId::CImplementsOpAction, ClassId::CIncrementAction, ClassId::CInitArrayAction,
    ClassId::CInitObjectAction, ClassId::CInstanceOfAction, ClassId::CLessAction, ClassId::CLess2Action,
    ClassId::CMBASCIIToCharAction, ClassId::CMBCharToASCIIAction, ClassId::CMBStringExtractAction,
    ClassId::CMBStringLengthAction, ClassId::CModuloAction, ClassId::CMultiplyAction, ClassId::CNewMethodAction,
    ClassId::CNewObjectAction, ClassId::CNextFrameAction, ClassId::CNotAction, ClassId::COrAction,
    ClassId::CPlayAction, ClassId::CPopAction, ClassId::CPreviousFrameAction, ClassId::CPushDuplicateAction,
    ClassId::CRandomNumberAction, ClassId::CReMoveSpriteAction, ClassId::CReturnAction, ClassId::CSetMemberAction,
    ClassId::CSetPropertyAction, ClassId::CSetTargetAction, ClassId::CSetTarget2Action, ClassId::CSetVariableAction,
    ClassId::CStackSwapAction, ClassId::CStartDragAction, ClassId::CStopAction, ClassId::CStopSoundsAction,
    ClassId::CStrictEqualsAction, ClassId::CStringAddAction, ClassId::CStringEqualsAction,
    ClassId::CStringExtractAction, ClassId::CStringGreaterAction, ClassId::CStringLengthAction,
    ClassId::CStringLessAction, ClassId::CSubtractAction, ClassId::CTargetPathAction, ClassId::CThrowAction,
    ClassId::CToggleQualityAction, ClassId::CToIntegerAction, ClassId::CToNumberAction, ClassId::CToStringAction,
    ClassId::CTraceAction, ClassId::CTypeOfAction, ClassId::CDefineFunctionAction, ClassId::CDefineFunction2Action,
    ClassId::CGetURLAction, ClassId::CGetURL2Action, ClassId::CGoToFrameAction, ClassId::CGoToFrame2Action,
    ClassId::CGoToLabelAction, ClassId::CIfAction, ClassId::CJumpAction, ClassId::CPushAction,
    ClassId::CStoreRegister2Action, ClassId::CTryAction, ClassId::CUnKnownAction, ClassId::CWaitForFrameAction,
    ClassId::CWaitForFrame2Action, ClassId::CWithAction, ClassId::CRegisterParamS, ClassId::CRegisterParam,
    ClassId::CPushObject, ClassId::CPushProperty, ClassId::CPopX, ClassId::CPopY, ClassId::CPopXScale,
    ClassId::CPopYScale, ClassId::CPopCurrentFrame, ClassId::CPopTotalFrames, ClassId::CPopAplha,
    ClassId::CPopVisibility, ClassId::CPopWidth, ClassId::CPopHeight, ClassId::CPopRotation, ClassId::CPopTarget,
    ClassId::CPopLoadedFrames, ClassId::CPopName, ClassId::CPopDropTarget, ClassId::CPopURL,
    ClassId::CPopHighQuality, ClassId::CPopShowFocusRectangle, ClassId::CPopSoundBufferTime, ClassId::CPopQuality,
    ClassId::CPopXMouse, ClassId::CPopYMouse, ClassId::CPopWthIt, ClassId::CPONull, ClassId::CPONone,
    ClassId::CPOString, ClassId::CPOStoreRegister, ClassId::CPOBoolean, ClassId::CPODouble, ClassId::CPOU32,
    ClassId::CPODictionaryU8, ClassId::CPODictionaryU16, ClassId::CPOFloat, ClassId::CPushArrayItems,
    ClassId::CDoActionTag, ClassId::CDoInitActionsTag, ClassId::CActionsItem,
};
// clang-format on

// Classes whose constructor or the factory forces a style.
// clang-format off
const std::map<int, int> kForcedStyle = {
    {ClassId::CDefineMorphShapeTag, 3}, {ClassId::CDefineShapeTag, 1},  {ClassId::CDefineShape2Tag, 2},
    {ClassId::CDefineShape3Tag, 3},     {ClassId::CPlaceObject3Tag, 4}, {ClassId::CDefineShape4Tag, 4},
    {ClassId::CDefineMorphShape2Tag, 4},
    // Every filter is built in the extended layout.
    {ClassId::CDropShadowFilter, 4}, {ClassId::CBlurFilter, 4}, {ClassId::CGlowFilter, 4},
    {ClassId::CBevelFilter, 4}, {ClassId::CGradientGlowFilter, 4}, {ClassId::CConvolutionFilter, 4},
    {ClassId::CColorMatrixFilter, 4}, {ClassId::CGradientBevelFilter, 4},
    // The button tags build their records in their own layouts.
    {ClassId::CDefineButtonTag, 5}, {ClassId::CDefineButton2Tag, 6},
    // Lossless bitmaps: colours without and with alpha.
    {ClassId::CDefineBitsLossLessTag, 1}, {ClassId::CDefineBitsLossLess2Tag, 3},
    // Texts: colours without and with alpha; glyph outlines always with.
    {ClassId::CDefineTextTag, 2}, {ClassId::CDefineText2Tag, 3}, {ClassId::CGlyphShapeTableItem, 3},
    // Morph solid fills and morph fill style lists start in style 3.
    {ClassId::CMorphColorItem, 3}, {ClassId::CMorphFillStylesItem, 3},
};
// clang-format on

TEST(ObjectModel, FactoryBuildsExactlyTheBuiltClasses) {
    // The loop starts at -2 and ends at ObjectsNamesCount itself, one past the last name index, so
    // negative ids and the id equal to the count are checked along with every gap in kBuilt.
    for (int id = -2; id <= ObjectsNamesCount; ++id) {
        SCOPED_TRACE(id);
        CSWFObject sentinel;
        // The slot starts at a stack sentinel so that a refused call writing anything to it, even
        // nullptr, would be caught.
        CSWFObject* slot = &sentinel;
        // No document is passed, and 200 is a style that no forced class uses, so any object
        // keeping its asked style shows 200.
        const bool built = NewInstance(id, slot, nullptr, 200);
        // An assertion, because a wrongly built or wrongly refused object would be misused by the
        // checks below.
        ASSERT_EQ(built, kBuilt.count(id) == 1);
        if (!built) {
            // A refusal must leave the slot exactly as it was.
            EXPECT_EQ(slot, &sentinel);
            continue;
        }
        // From here the built object belongs to the test and is deleted at the end of the
        // iteration.
        std::unique_ptr<CSWFObject> object(slot);
        // The object reports the id it was asked for, not that of a base or neighbouring class.
        EXPECT_EQ(object->GetClassID(), id);
        // Names are indexed by class id, so this also ties each id to its own slot in the table.
        EXPECT_STREQ(object->GetClassName(), ObjectsNames[id]);
        // With no document passed, the object has no owner.
        EXPECT_EQ(object->m_pOwner, nullptr);
        auto forced = kForcedStyle.find(id);
        // Example: asking style 200 for CDefineShape2Tag gives 2, while CRectItem, which is absent
        // from kForcedStyle, keeps 200.
        EXPECT_EQ(object->m_Style, forced == kForcedStyle.end() ? 200 : forced->second);
    }
}

TEST(ObjectModel, NamesTableKeepsTheSystemsSpelling) {
    // Index 0 holds the name used for no class.
    EXPECT_STREQ(ObjectsNames[0], "Unknown Object");
    EXPECT_STREQ(ObjectsNames[ClassId::CSWF], "CSWFClass");
    EXPECT_STREQ(ObjectsNames[ClassId::CUnKnownAction], "CUnknownAction");
    // These names are kept as the table spells them, which can differ from the class identifier,
    // as for CSWF and CUnKnownAction above.
    EXPECT_STREQ(ObjectsNames[ClassId::CGradientFilter], "CGradientCFilter");
    EXPECT_STREQ(ObjectsNames[ClassId::CPopAplha], "CPopAplha");
    EXPECT_STREQ(ObjectsNames[ClassId::CSWFTable], "CSWFTable");
    std::set<std::string> distinct(ObjectsNames, ObjectsNames + ObjectsNamesCount);
    // A set collapses duplicates, so equal sizes mean that every name in the table differs from
    // all the others.
    EXPECT_EQ(distinct.size(), static_cast<size_t>(ObjectsNamesCount));
}

TEST(ObjectModel, FactoryBuildsDocumentsThatParseActions) {
    CSWFObject* slot = nullptr;
    // Even when built with NoItemStyle, a document made by the factory parses actions.
    ASSERT_TRUE(NewInstance(ClassId::CSWF, slot, nullptr, NoItemStyle));
    std::unique_ptr<CSWFObject> document(slot);
    EXPECT_TRUE(static_cast<CSWF*>(document.get())->m_ParseActions);
    EXPECT_STREQ(document->GetClassName(), "CSWFClass");
}

TEST(ObjectModel, TagAndActionAreEmptyUntilTheirCodeIsSet) {
    CTag tag;
    // A default tag has no code and counts as empty.
    EXPECT_TRUE(tag.IsEmpty());
    tag.m_Code = 1;
    tag.m_LongHeader = true;
    // With a code set the tag is no longer empty.
    EXPECT_FALSE(tag.IsEmpty());
    // SetEmpty makes the tag empty again but leaves the long-header flag set, as the next two
    // checks show.
    tag.SetEmpty();
    EXPECT_TRUE(tag.IsEmpty());
    EXPECT_TRUE(tag.m_LongHeader);

    CAction action;
    EXPECT_TRUE(action.IsEmpty());
    // For an action too, a code such as 0x96 is enough to make it non-empty.
    action.m_Code = 0x96;
    EXPECT_FALSE(action.IsEmpty());
}

TEST(ObjectModel, MakeCopyKeepsFieldsAndReplacesTheSlot) {
    CTag source;
    source.m_Code = 26;
    source.m_LongHeader = true;

    CSWFObject* slot = nullptr;
    // A null slot receives a new object of the source's class, with its fields copied and with the
    // style passed in, 7, rather than the source's own.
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
    // The slot now holds a copy of the changed source, with code 9.
    EXPECT_EQ(static_cast<CTag*>(slot)->m_Code, 9);
    // The test owns the last copy and frees it here.
    delete slot;

    // Copying onto itself changes nothing.
    CSWFObject* self = &source;
    // Passing the source as its own slot is a no-op: the pointer is unchanged and the style stays
    // NoItemStyle instead of becoming 1.
    source.MakeCopy(nullptr, 1, self);
    EXPECT_EQ(self, &source);
    EXPECT_EQ(source.m_Style, NoItemStyle);
}

}  // namespace
