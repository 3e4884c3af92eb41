// The one table that turns a class id into a new object. Classes are added
// here as they are built; an id whose class is not built returns false.
#include <array>
#include <utility>

#include "AbcTags.h"
#include "ActionTags.h"
#include "Actions.h"
#include "ActionsWithOperands.h"
#include "AssetTags.h"
#include "BasicTags.h"
#include "BitmapTags.h"
#include "BlockActions.h"
#include "Buttons.h"
#include "CXFormItem.h"
#include "ClipActions.h"
#include "ColorItem.h"
#include "ControlTags.h"
#include "DisplayList.h"
#include "Document.h"
#include "DumpItem.h"
#include "EditTextTag.h"
#include "Filters.h"
#include "FontInfoTags.h"
#include "FontTables.h"
#include "FontTags.h"
#include "LineStyles.h"
#include "MatrixItem.h"
#include "MorphShapes.h"
#include "NumberItems.h"
#include "PushValues.h"
#include "RectItem.h"
#include "RegisterParams.h"
#include "ScalingGridTag.h"
#include "ShapeTags.h"
#include "SoundTags.h"
#include "SpriteTag.h"
#include "StringItems.h"
#include "TextTags.h"
#include "VideoTags.h"

namespace {

using Maker = CSWFObject* (*)(CSWFObject* owner, uint8_t style);

// The default maker passes owner and the requested style straight to the (owner, style)
// constructor. A class registered through it must have such a constructor, or the table below
// fails to compile.
template <class T>
CSWFObject* Make(CSWFObject* owner, uint8_t style) {
    return new T(owner, style);
}

// For the classes whose layout variant the factory fixes, whatever is asked.
template <class T, uint8_t ForcedStyle>
CSWFObject* MakeStyled(CSWFObject* owner, uint8_t) {
    // The style argument is unnamed and ignored. The object always gets ForcedStyle, so a caller
    // cannot choose another layout variant through the factory.
    return new T(owner, ForcedStyle);
}

// The document class takes a third constructor argument, true here, which the two-argument Make
// cannot supply; the caller's owner and style are still passed on.
CSWFObject* MakeDocument(CSWFObject* owner, uint8_t style) { return new CSWF(owner, style, true); }

// Registers Family<id> for every id of `Ids`: the classes told apart only by
// their class ids (plain actions, property values).
template <template <int> class Family, const auto& Ids, size_t... I>
constexpr void AddFamily(std::array<Maker, ClassId::Count>& m, std::index_sequence<I...>) {
    ((m[static_cast<size_t>(Ids[I])] = &Make<Family<Ids[I]>>), ...);
}

// Built once at compile time by an immediately invoked constexpr lambda. Every slot holds a
// pointer to a maker function, and a slot no line assigns stays null. If one id were assigned
// twice, the later line would win, because the statements run in order.
constexpr std::array<Maker, ClassId::Count> Makers = [] {
    // Value-initialising makes every entry nullptr, which is what CanBuild tests for. Indexing
    // with an id at or past Count inside this constant evaluation is undefined behaviour, so the
    // compiler rejects it instead of writing out of bounds.
    std::array<Maker, ClassId::Count> m{};
    // Framework, lists, strings and dumps.
    m[ClassId::CSWFObject] = &Make<CSWFObject>;
    // CSWF is the only class here made through MakeDocument instead of Make.
    m[ClassId::CSWF] = &MakeDocument;
    // Base classes are registered like the rest, so asking for their ids builds a plain base
    // object and not a derived one.
    m[ClassId::CSWFItem] = &Make<CSWFItem>;
    m[ClassId::CHeaderItem] = &Make<CHeaderItem>;
    m[ClassId::CTag] = &Make<CTag>;
    m[ClassId::CAction] = &Make<CAction>;
    m[ClassId::CTagsItem] = &Make<CTagsItem>;
    m[ClassId::CSWFItems] = &Make<CSWFItems>;
    m[ClassId::CSWFItemsUnCountable] = &Make<CSWFItemsUnCountable>;
    m[ClassId::CSWFItemsCountable] = &Make<CSWFItemsCountable>;
    m[ClassId::CSWFItemsDefineCountable] = &Make<CSWFItemsDefineCountable>;
    m[ClassId::CSWFItemsAutoCountable] = &Make<CSWFItemsAutoCountable>;
    m[ClassId::CSWFItemsByteCount] = &Make<CSWFItemsByteCount>;
    m[ClassId::CSWFItemsWordCount] = &Make<CSWFItemsWordCount>;
    m[ClassId::CSWFItemsByteWordCount] = &Make<CSWFItemsByteWordCount>;
    m[ClassId::CSWFItemsEncodedU32Count] = &Make<CSWFItemsEncodedU32Count>;
    m[ClassId::CStringMainItem] = &Make<CStringMainItem>;
    m[ClassId::C0TrmStringItem] = &Make<C0TrmStringItem>;
    m[ClassId::C0TrmStringsItem] = &Make<C0TrmStringsItem>;
    m[ClassId::CPascalStringItem] = &Make<CPascalStringItem>;
    m[ClassId::CDumpItem] = &Make<CDumpItem>;
    m[ClassId::CZDumpItem] = &Make<CZDumpItem>;
    // Basic tags.
    m[ClassId::CEndTag] = &Make<CEndTag>;
    m[ClassId::CShowFrameTag] = &Make<CShowFrameTag>;
    m[ClassId::CUnKnownTag] = &Make<CUnKnownTag>;
    // Geometric records.
    m[ClassId::CRectItem] = &Make<CRectItem>;
    m[ClassId::CMatrixItem] = &Make<CMatrixItem>;
    m[ClassId::CCXFormItem] = &Make<CCXFormItem>;
    m[ClassId::CColorItem] = &Make<CColorItem>;
    // Filters, value records and the scaling grid.
    m[ClassId::CUInt8] = &Make<CUInt8>;
    m[ClassId::CFloat16] = &Make<CFloat16>;
    m[ClassId::CFloat] = &Make<CFloat>;
    m[ClassId::CDouble] = &Make<CDouble>;
    m[ClassId::CFilterListItem] = &Make<CFilterListItem>;
    m[ClassId::CFilterItem] = &Make<CFilterItem>;
    m[ClassId::CDropShadowFilter] = &Make<CDropShadowFilter>;
    m[ClassId::CBlurFilter] = &Make<CBlurFilter>;
    m[ClassId::CGlowFilter] = &Make<CGlowFilter>;
    m[ClassId::CBevelFilter] = &Make<CBevelFilter>;
    m[ClassId::CGradientGlowFilter] = &Make<CGradientGlowFilter>;
    m[ClassId::CConvolutionFilter] = &Make<CConvolutionFilter>;
    m[ClassId::CColorMatrixFilter] = &Make<CColorMatrixFilter>;
    m[ClassId::CGradientBevelFilter] = &Make<CGradientBevelFilter>;
    m[ClassId::CDefineScalingGridTag] = &Make<CDefineScalingGridTag>;
    // Sound and video.
    m[ClassId::CSoundParametersItem] = &Make<CSoundParametersItem>;
    m[ClassId::CPlayBackParametersItem] = &Make<CPlayBackParametersItem>;
    m[ClassId::CSoundDataItem] = &Make<CSoundDataItem>;
    m[ClassId::CAudioDataItem] = &Make<CAudioDataItem>;
    m[ClassId::CSoundEnvelopeItem] = &Make<CSoundEnvelopeItem>;
    m[ClassId::CSoundEnvelopeRecordsItem] = &Make<CSoundEnvelopeRecordsItem>;
    m[ClassId::CSoundInfoItem] = &Make<CSoundInfoItem>;
    m[ClassId::CDefineSoundTag] = &Make<CDefineSoundTag>;
    m[ClassId::CDefineSoundStreamHeadTag] = &Make<CDefineSoundStreamHeadTag>;
    m[ClassId::CSoundStreamHeadTag] = &Make<CSoundStreamHeadTag>;
    m[ClassId::CSoundStreamHead2Tag] = &Make<CSoundStreamHead2Tag>;
    m[ClassId::CSoundStreamBlockTag] = &Make<CSoundStreamBlockTag>;
    m[ClassId::CStartSoundTag] = &Make<CStartSoundTag>;
    m[ClassId::CStartSound2Tag] = &Make<CStartSound2Tag>;
    m[ClassId::CDefineVideoStreamTag] = &Make<CDefineVideoStreamTag>;
    m[ClassId::CVideoFrameTag] = &Make<CVideoFrameTag>;
    // Display list, clip actions and buttons (the button tags fix their own style).
    m[ClassId::CPlaceObjectTag] = &Make<CPlaceObjectTag>;
    m[ClassId::CPlaceObject2Tag] = &Make<CPlaceObject2Tag>;
    // PlaceObject3 is always built with style 4, whatever the caller asks for, while the two older
    // placement tags above take the caller's style.
    m[ClassId::CPlaceObject3Tag] = &MakeStyled<CPlaceObject3Tag, 4>;
    m[ClassId::CReMoveObjectTag] = &Make<CReMoveObjectTag>;
    m[ClassId::CReMoveObject2Tag] = &Make<CReMoveObject2Tag>;
    m[ClassId::CClipEventFlagsItem] = &Make<CClipEventFlagsItem>;
    m[ClassId::CClipActionsRecordItem] = &Make<CClipActionsRecordItem>;
    m[ClassId::CClipActionsRecordsItem] = &Make<CClipActionsRecordsItem>;
    m[ClassId::CClipActionsItem] = &Make<CClipActionsItem>;
    // The record and list classes of buttons keep the caller's style, so the caller picks between
    // the ButtonStyle and Button2Style layouts; only the two button tags ignore it inside their
    // constructors.
    m[ClassId::CButtonRecord] = &Make<CButtonRecord>;
    m[ClassId::CButtonRecordsItem] = &Make<CButtonRecordsItem>;
    m[ClassId::CButtonCondActionItem] = &Make<CButtonCondActionItem>;
    m[ClassId::CButtonCondActionsItem] = &Make<CButtonCondActionsItem>;
    // Plain Make is enough here because the constructor, not the factory, fixes the DefineButton
    // layout.
    m[ClassId::CDefineButtonTag] = &Make<CDefineButtonTag>;
    m[ClassId::CDefineButton2Tag] = &Make<CDefineButton2Tag>;
    m[ClassId::CDefineButtonCXFormTag] = &Make<CDefineButtonCXFormTag>;
    m[ClassId::CDefineButtonSoundTag] = &Make<CDefineButtonSoundTag>;
    // Control, script and container tags.
    m[ClassId::CFrameLabelTag] = &Make<CFrameLabelTag>;
    m[ClassId::CSetBackGroundColorTag] = &Make<CSetBackGroundColorTag>;
    m[ClassId::CSetTabIndex] = &Make<CSetTabIndex>;
    m[ClassId::CScriptLimitsTag] = &Make<CScriptLimitsTag>;
    m[ClassId::CFileAttributesTag] = &Make<CFileAttributesTag>;
    m[ClassId::CMetadataTag] = &Make<CMetadataTag>;
    m[ClassId::CIdNameRecordItem] = &Make<CIdNameRecordItem>;
    m[ClassId::CIdNameMapItem] = &Make<CIdNameMapItem>;
    m[ClassId::CSymbolClassTag] = &Make<CSymbolClassTag>;
    m[ClassId::CEU32IdNameRecordItem] = &Make<CEU32IdNameRecordItem>;
    m[ClassId::CEU32IdNameMapItem] = &Make<CEU32IdNameMapItem>;
    m[ClassId::CDefineSceneAndFrameLabelDataTag] = &Make<CDefineSceneAndFrameLabelDataTag>;
    m[ClassId::CAssetItem] = &Make<CAssetItem>;
    m[ClassId::CAssetsItem] = &Make<CAssetsItem>;
    m[ClassId::CAssetTag] = &Make<CAssetTag>;
    m[ClassId::CExportAssetsTag] = &Make<CExportAssetsTag>;
    m[ClassId::CImportAssetsTag] = &Make<CImportAssetsTag>;
    m[ClassId::CImportAssets2Tag] = &Make<CImportAssets2Tag>;
    m[ClassId::CProtectTag] = &Make<CProtectTag>;
    m[ClassId::CEnableDebuggerTag] = &Make<CEnableDebuggerTag>;
    m[ClassId::CEnableDebugger2Tag] = &Make<CEnableDebugger2Tag>;
    m[ClassId::CDoAbcTag] = &Make<CDoAbcTag>;
    m[ClassId::CDoAbc2Tag] = &Make<CDoAbc2Tag>;
    m[ClassId::CDefineBinaryDataTag] = &Make<CDefineBinaryDataTag>;
    m[ClassId::CFreeCharacterTag] = &Make<CFreeCharacterTag>;
    m[ClassId::CDefineSpriteTag] = &Make<CDefineSpriteTag>;
    // Bitmap tags (the lossless tags fix their own style).
    m[ClassId::CJPEGDataItem] = &Make<CJPEGDataItem>;
    m[ClassId::CJPEGDataWithTableItem] = &Make<CJPEGDataWithTableItem>;
    m[ClassId::CJPEGTablesTag] = &Make<CJPEGTablesTag>;
    m[ClassId::CDefineBitsTag] = &Make<CDefineBitsTag>;
    m[ClassId::CDefineBitsJPEG2Tag] = &Make<CDefineBitsJPEG2Tag>;
    m[ClassId::CDefineBitsJPEG3Tag] = &Make<CDefineBitsJPEG3Tag>;
    m[ClassId::CDefineBitsJPEG4Tag] = &Make<CDefineBitsJPEG4Tag>;
    m[ClassId::CBitsLossLessItem] = &Make<CBitsLossLessItem>;
    m[ClassId::CBitsLossLessTag] = &Make<CBitsLossLessTag>;
    m[ClassId::CDefineBitsLossLessTag] = &Make<CDefineBitsLossLessTag>;
    m[ClassId::CDefineBitsLossLess2Tag] = &Make<CDefineBitsLossLess2Tag>;
    // Fonts, texts, font information and rendering hints (the text tags and
    // the glyph table fix their own style).
    m[ClassId::CDefineFontTag] = &Make<CDefineFontTag>;
    m[ClassId::CDefineFont2Tag] = &Make<CDefineFont2Tag>;
    m[ClassId::CDefineFont3Tag] = &Make<CDefineFont3Tag>;
    m[ClassId::CDefineFont4Tag] = &Make<CDefineFont4Tag>;
    m[ClassId::CGlyphShapeTableItem] = &Make<CGlyphShapeTableItem>;
    m[ClassId::CRectTableItem] = &Make<CRectTableItem>;
    m[ClassId::CFontCodeTableItem] = &Make<CFontCodeTableItem>;
    m[ClassId::CFontTableAdvancedItem] = &Make<CFontTableAdvancedItem>;
    m[ClassId::CKerningRecordItem] = &Make<CKerningRecordItem>;
    m[ClassId::CKerningRecordsItem] = &Make<CKerningRecordsItem>;
    m[ClassId::CTextTag] = &Make<CTextTag>;
    m[ClassId::CDefineTextTag] = &Make<CDefineTextTag>;
    m[ClassId::CDefineText2Tag] = &Make<CDefineText2Tag>;
    m[ClassId::CTextRecordsItem] = &Make<CTextRecordsItem>;
    m[ClassId::CTextRecordType1Item] = &Make<CTextRecordType1Item>;
    m[ClassId::CTextRecordType0Item] = &Make<CTextRecordType0Item>;
    m[ClassId::CGlyphEntryItem] = &Make<CGlyphEntryItem>;
    m[ClassId::CDefineEditTextTag] = &Make<CDefineEditTextTag>;
    m[ClassId::CFontInfoTag] = &Make<CFontInfoTag>;
    m[ClassId::CDefineFontInfoTag] = &Make<CDefineFontInfoTag>;
    m[ClassId::CDefineFontInfo2Tag] = &Make<CDefineFontInfo2Tag>;
    m[ClassId::CDefineFontAlignZonesTag] = &Make<CDefineFontAlignZonesTag>;
    m[ClassId::CZoneDataItem] = &Make<CZoneDataItem>;
    m[ClassId::CZoneRecordItem] = &Make<CZoneRecordItem>;
    m[ClassId::CZoneTableItem] = &Make<CZoneTableItem>;
    m[ClassId::CCSMTextSettings] = &Make<CCSMTextSettings>;
    m[ClassId::CDefineFontNameTag] = &Make<CDefineFontNameTag>;
    // Fill and line styles, shapes and morph shapes (the shape and morph
    // shape tags fix their own style).
    m[ClassId::CGradRecordItem] = &Make<CGradRecordItem>;
    m[ClassId::CGradientItem] = &Make<CGradientItem>;
    m[ClassId::CFocalGradientItem] = &Make<CFocalGradientItem>;
    m[ClassId::CFillGradientItem] = &Make<CFillGradientItem>;
    m[ClassId::CLinearGradientItem] = &Make<CLinearGradientItem>;
    m[ClassId::CRadialGradientItem] = &Make<CRadialGradientItem>;
    m[ClassId::CFocalRadialGradientItem] = &Make<CFocalRadialGradientItem>;
    m[ClassId::CFillBitMapItem] = &Make<CFillBitMapItem>;
    m[ClassId::CTiledBitMapItem] = &Make<CTiledBitMapItem>;
    m[ClassId::CClippedBitMapItem] = &Make<CClippedBitMapItem>;
    m[ClassId::CNoSmoothTiledBitMapItem] = &Make<CNoSmoothTiledBitMapItem>;
    m[ClassId::CNoSmoothClippedBitMapItem] = &Make<CNoSmoothClippedBitMapItem>;
    m[ClassId::CFillStyleItem] = &Make<CFillStyleItem>;
    m[ClassId::CFillStyleArrayItem] = &Make<CFillStyleArrayItem>;
    m[ClassId::CLineStyleItem] = &Make<CLineStyleItem>;
    m[ClassId::CLineStyle2Item] = &Make<CLineStyle2Item>;
    m[ClassId::CLineStyleArrayItem] = &Make<CLineStyleArrayItem>;
    m[ClassId::CStyleChangeRecordItem] = &Make<CStyleChangeRecordItem>;
    m[ClassId::CStraightedEdgeRecordItem] = &Make<CStraightedEdgeRecordItem>;
    m[ClassId::CCurvedEdgeRecordItem] = &Make<CCurvedEdgeRecordItem>;
    m[ClassId::CShapeItem] = &Make<CShapeItem>;
    m[ClassId::CShapeWithStyleItem] = &Make<CShapeWithStyleItem>;
    m[ClassId::CShapeTag] = &Make<CShapeTag>;
    m[ClassId::CDefineShapeTag] = &Make<CDefineShapeTag>;
    m[ClassId::CDefineShape2Tag] = &Make<CDefineShape2Tag>;
    m[ClassId::CDefineShape3Tag] = &Make<CDefineShape3Tag>;
    m[ClassId::CDefineShape4Tag] = &Make<CDefineShape4Tag>;
    m[ClassId::CMorphColorItem] = &Make<CMorphColorItem>;
    m[ClassId::CMorphGradRecordItem] = &Make<CMorphGradRecordItem>;
    m[ClassId::CMorphGradientItem] = &Make<CMorphGradientItem>;
    m[ClassId::CMorphFocalGradientItem] = &Make<CMorphFocalGradientItem>;
    m[ClassId::CMorphFillGradientItem] = &Make<CMorphFillGradientItem>;
    m[ClassId::CMorphLinearGradientItem] = &Make<CMorphLinearGradientItem>;
    m[ClassId::CMorphRadialGradientItem] = &Make<CMorphRadialGradientItem>;
    m[ClassId::CMorphFocalRadialGradientItem] = &Make<CMorphFocalRadialGradientItem>;
    m[ClassId::CMorphFillBitMapItem] = &Make<CMorphFillBitMapItem>;
    m[ClassId::CMorphTiledBitMapItem] = &Make<CMorphTiledBitMapItem>;
    m[ClassId::CMorphClippedBitMapItem] = &Make<CMorphClippedBitMapItem>;
    m[ClassId::CMorphNoSmoothTiledBitMapItem] = &Make<CMorphNoSmoothTiledBitMapItem>;
    m[ClassId::CMorphNoSmoothClippedBitMapItem] = &Make<CMorphNoSmoothClippedBitMapItem>;
    m[ClassId::CMorphFillStyleItem] = &Make<CMorphFillStyleItem>;
    m[ClassId::CMorphFillStylesItem] = &Make<CMorphFillStylesItem>;
    m[ClassId::CMorphLineStyleItem] = &Make<CMorphLineStyleItem>;
    m[ClassId::CMorphLineStyle2Item] = &Make<CMorphLineStyle2Item>;
    m[ClassId::CMorphLineStylesItem] = &Make<CMorphLineStylesItem>;
    // The first morph shape tag is always built with style 3, while the second on the next line
    // gets whatever style the caller passes.
    m[ClassId::CDefineMorphShapeTag] = &MakeStyled<CDefineMorphShapeTag, 3>;
    m[ClassId::CDefineMorphShape2Tag] = &Make<CDefineMorphShape2Tag>;
    // Actions, push values, register parameters and the script tags.
    AddFamily<CPlainAction, PlainActionIds>(m, std::make_index_sequence<PlainActionIds.size()>{});
    m[ClassId::CGoToFrameAction] = &Make<CGoToFrameAction>;
    m[ClassId::CGetURLAction] = &Make<CGetURLAction>;
    m[ClassId::CStoreRegister2Action] = &Make<CStoreRegister2Action>;
    m[ClassId::CConstantPoolAction] = &Make<CConstantPoolAction>;
    m[ClassId::CWaitForFrameAction] = &Make<CWaitForFrameAction>;
    m[ClassId::CSetTargetAction] = &Make<CSetTargetAction>;
    m[ClassId::CGoToLabelAction] = &Make<CGoToLabelAction>;
    m[ClassId::CWaitForFrame2Action] = &Make<CWaitForFrame2Action>;
    m[ClassId::CGetURL2Action] = &Make<CGetURL2Action>;
    m[ClassId::CGoToFrame2Action] = &Make<CGoToFrame2Action>;
    m[ClassId::CPushAction] = &Make<CPushAction>;
    m[ClassId::CUnKnownAction] = &Make<CUnKnownAction>;
    m[ClassId::CJumpAction] = &Make<CJumpAction>;
    m[ClassId::CIfAction] = &Make<CIfAction>;
    m[ClassId::CWithAction] = &Make<CWithAction>;
    m[ClassId::CDefineFunctionAction] = &Make<CDefineFunctionAction>;
    m[ClassId::CDefineFunction2Action] = &Make<CDefineFunction2Action>;
    m[ClassId::CTryAction] = &Make<CTryAction>;
    m[ClassId::CRegisterParamS] = &Make<CRegisterParamS>;
    m[ClassId::CRegisterParam] = &Make<CRegisterParam>;
    m[ClassId::CPushObject] = &Make<CPushObject>;
    m[ClassId::CPushProperty] = &Make<CPushProperty>;
    // The same expansion for PropertyPopIds with the CPropertyPop template.
    AddFamily<CPropertyPop, PropertyPopIds>(m, std::make_index_sequence<PropertyPopIds.size()>{});
    // These two ids use CStringPropertyPop instead of CPropertyPop. Because they are assigned
    // after the family expansion, they replace any entry that expansion might have written for the
    // same id.
    m[ClassId::CPopName] = &Make<CStringPropertyPop<ClassId::CPopName>>;
    m[ClassId::CPopURL] = &Make<CStringPropertyPop<ClassId::CPopURL>>;
    m[ClassId::CPONull] = &Make<CPONull>;
    m[ClassId::CPONone] = &Make<CPONone>;
    m[ClassId::CPOString] = &Make<CPOString>;
    m[ClassId::CPOStoreRegister] = &Make<CPOStoreRegister>;
    m[ClassId::CPOBoolean] = &Make<CPOBoolean>;
    m[ClassId::CPODouble] = &Make<CPODouble>;
    m[ClassId::CPOU32] = &Make<CPOU32>;
    m[ClassId::CPODictionaryU8] = &Make<CPODictionaryU8>;
    m[ClassId::CPODictionaryU16] = &Make<CPODictionaryU16>;
    m[ClassId::CPOFloat] = &Make<CPOFloat>;
    m[ClassId::CPushArrayItems] = &Make<CPushArrayItems>;
    m[ClassId::CActionsItem] = &Make<CActionsItem>;
    m[ClassId::CDoActionTag] = &Make<CDoActionTag>;
    m[ClassId::CDoInitActionsTag] = &Make<CDoInitActionsTag>;
    // The finished array becomes the value of Makers. Any error in the lambda shows up as a
    // compile error rather than at run time.
    return m;
}();

}  // namespace

// An id is buildable only when it is inside the table and its slot holds a maker. Negative ids,
// ClassId::Count itself and ids no line registered all give false.
bool CanBuild(int classId) {
    // The range test must come first: the && stops before the table is read, and a negative id
    // cast to size_t would otherwise index far past the end.
    return classId >= 0 && classId < ClassId::Count && Makers[static_cast<size_t>(classId)] != nullptr;
}

// On false, slot is not touched. On true, slot receives a new object made with new, and any
// pointer it held before is overwritten here. The caller owns the new object.
bool NewInstance(int classId, CSWFObject*& slot, CSWFObject* owner, uint8_t style) {
    if (!CanBuild(classId)) return false;
    // Owner and style reach the maker unchanged; the makers registered through MakeStyled drop the
    // style at this point.
    slot = Makers[static_cast<size_t>(classId)](owner, style);
    // Plain new reports allocation failure by throwing, so reaching this line means slot points to
    // a constructed object.
    return true;
}
