#include "TagsItem.h"

#include <algorithm>
#include <array>

#include "BasicTags.h"
#include "Document.h"
#include "SWFStream.h"

namespace {

struct TagClass {
    int classId = ClassId::CUnKnownTag;
    bool inSprites = false;
};

constexpr uint16_t HighestMappedCode = 90;

constexpr std::array<TagClass, HighestMappedCode + 1> TagClasses = [] {
    std::array<TagClass, HighestMappedCode + 1> t{};
    auto set = [&t](uint16_t code, int classId, bool inSprites = false) { t[code] = {classId, inSprites}; };
    set(0, ClassId::CEndTag, true);
    set(1, ClassId::CShowFrameTag, true);
    set(2, ClassId::CDefineShapeTag);
    set(3, ClassId::CFreeCharacterTag);
    set(4, ClassId::CPlaceObjectTag, true);
    set(5, ClassId::CReMoveObjectTag, true);
    set(6, ClassId::CDefineBitsTag);
    set(7, ClassId::CDefineButtonTag);
    set(8, ClassId::CJPEGTablesTag);
    set(9, ClassId::CSetBackGroundColorTag);
    set(10, ClassId::CDefineFontTag);
    set(11, ClassId::CDefineTextTag);
    set(12, ClassId::CDoActionTag, true);
    set(13, ClassId::CDefineFontInfoTag);
    set(14, ClassId::CDefineSoundTag);
    set(15, ClassId::CStartSoundTag, true);
    set(17, ClassId::CDefineButtonSoundTag);
    set(18, ClassId::CSoundStreamHeadTag, true);
    set(19, ClassId::CSoundStreamBlockTag, true);
    set(20, ClassId::CDefineBitsLossLessTag);
    set(21, ClassId::CDefineBitsJPEG2Tag);
    set(22, ClassId::CDefineShape2Tag);
    set(23, ClassId::CDefineButtonCXFormTag);
    set(24, ClassId::CProtectTag);
    set(26, ClassId::CPlaceObject2Tag, true);
    set(28, ClassId::CReMoveObject2Tag, true);
    set(32, ClassId::CDefineShape3Tag);
    set(33, ClassId::CDefineText2Tag);
    set(34, ClassId::CDefineButton2Tag);
    set(35, ClassId::CDefineBitsJPEG3Tag);
    set(36, ClassId::CDefineBitsLossLess2Tag);
    set(37, ClassId::CDefineEditTextTag);
    set(39, ClassId::CDefineSpriteTag);
    set(43, ClassId::CFrameLabelTag, true);
    set(45, ClassId::CSoundStreamHead2Tag, true);
    set(46, ClassId::CDefineMorphShapeTag);
    set(48, ClassId::CDefineFont2Tag);
    set(56, ClassId::CExportAssetsTag);
    set(57, ClassId::CImportAssetsTag);
    set(58, ClassId::CEnableDebuggerTag);
    set(59, ClassId::CDoInitActionsTag);
    set(60, ClassId::CDefineVideoStreamTag);
    set(61, ClassId::CVideoFrameTag, true);
    set(62, ClassId::CDefineFontInfo2Tag);
    set(64, ClassId::CEnableDebugger2Tag);
    set(65, ClassId::CScriptLimitsTag);
    set(66, ClassId::CSetTabIndex, true);
    set(69, ClassId::CFileAttributesTag);
    set(70, ClassId::CPlaceObject3Tag, true);
    set(71, ClassId::CImportAssets2Tag);
    set(72, ClassId::CDoAbcTag);
    set(73, ClassId::CDefineFontAlignZonesTag);
    set(74, ClassId::CCSMTextSettings);
    set(75, ClassId::CDefineFont3Tag);
    set(76, ClassId::CSymbolClassTag);
    set(77, ClassId::CMetadataTag);
    set(78, ClassId::CDefineScalingGridTag);
    set(82, ClassId::CDoAbc2Tag);
    set(83, ClassId::CDefineShape4Tag);
    set(84, ClassId::CDefineMorphShape2Tag);
    set(86, ClassId::CDefineSceneAndFrameLabelDataTag);
    set(87, ClassId::CDefineBinaryDataTag);
    set(88, ClassId::CDefineFontNameTag);
    set(89, ClassId::CStartSound2Tag, true);
    set(90, ClassId::CDefineBitsJPEG4Tag);
    return t;
}();

bool IsUnknown(const CSWFItem* item) { return item->GetClassID() == ClassId::CUnKnownTag; }

}  // namespace

CTagsItem::CTagsItem(CSWFObject* owner, uint8_t style) : CSWFItemsUnCountable(owner, style) {
    m_ItemClassID = ClassId::CTag;
}

int CTagsItem::MappedClass(uint16_t code) const {
    if (code > HighestMappedCode) return ClassId::CUnKnownTag;
    const TagClass& entry = TagClasses[code];
    if (m_SpriteMode != 0 && !entry.inSprites) return ClassId::CUnKnownTag;
    return CanBuild(entry.classId) ? entry.classId : ClassId::CUnKnownTag;
}

bool CTagsItem::KeepsScriptAsBytes(uint16_t code) const {
    return (code == 12 || code == 59) && m_pOwner != nullptr && m_pOwner->GetClassID() == ClassId::CSWF &&
           !static_cast<const CSWF*>(m_pOwner)->m_ParseActions;
}

int CTagsItem::GetTagClass(uint16_t code) const {
    const int mapped = MappedClass(code);
    return mapped != ClassId::CUnKnownTag && KeepsScriptAsBytes(code) ? ClassId::CUnKnownTag : mapped;
}

bool CTagsItem::IsLastItem(const CSWFItem* item) const {
    if (item == nullptr) return false;
    // An End tag kept as bytes (it had a body) still ends the list.
    return item->GetClassID() == ClassId::CEndTag || (IsUnknown(item) && static_cast<const CTag*>(item)->m_Code == 0);
}

uint32_t CTagsItem::CountFrames() const {
    uint32_t frames = 0;
    for (int i = 0; i < GetSize(); ++i) {
        const CSWFItem* item = GetAt(i);
        if (item == nullptr) continue;
        if (item->GetClassID() == ClassId::CShowFrameTag ||
            (IsUnknown(item) && static_cast<const CTag*>(item)->m_Code == 1))
            ++frames;
    }
    return frames;
}

bool CTagsItem::ReadSWF(CSWFStream* stream) {
    m_CutTagOffset = -1;
    m_EndTagRead = false;
    m_FrameCount = stream->GetU16();
    CSWFItemsUnCountable::ReadSWF(stream);
    const uint32_t frames = CountFrames();
    if (frames != m_FrameCount) {
        if (m_FrameCount > frames)
            Report(MessageCode::FewerFrames, int64_t{m_FrameCount} - frames, MessageLevel::Error);
        else
            Report(MessageCode::MoreFrames, int64_t{frames} - m_FrameCount, MessageLevel::Error);
        m_FrameCount = static_cast<uint16_t>(std::min<uint32_t>(frames, 0xFFFF));
    }
    return true;
}

bool CTagsItem::GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int) {
    // A fresh body for every tag, so nothing of the previous tag is seen.
    CSWFStream body;
    body.m_pMessages = stream->m_pMessages;
    uint16_t code = 0;
    bool longHeader = false;
    const uint32_t start = stream->GetPosition();
    if (!stream->GetNexTag(&code, &longHeader, &body)) {
        // A header read whole leaves the stream without shortage: it is the
        // body that runs past the end. (A header cut short is the end.)
        if (stream->NotOverrun()) m_CutTagOffset = start;
        CSWFStream empty;
        if (!CreateItem(slot, ClassId::CEndTag)) return false;
        return ItemReadSWF(&empty, slot);
    }
    if (!CreateItem(slot, GetTagClass(code))) return false;
    auto* tag = static_cast<CTag*>(slot);
    tag->m_Code = code;
    tag->m_LongHeader = longHeader;
    const bool read = ItemReadSWF(&body, slot);
    if (!read || body.GetDataRest() != 0) KeepRaw(&body, slot);
    m_EndTagRead = IsLastItem(slot);
    return read;
}

void CTagsItem::KeepRaw(CSWFStream* body, CSWFItem*& slot) {
    if (IsUnknown(slot)) return;
    auto* raw = new CUnKnownTag(m_pOwner, m_Style);
    raw->m_Code = static_cast<CTag*>(slot)->m_Code;
    raw->m_LongHeader = static_cast<CTag*>(slot)->m_LongHeader;
    body->SetPosition(0);
    raw->ReadSWF(body);
    delete slot;
    slot = raw;
}

bool CTagsItem::ItemReadSWF(CSWFStream* body, CSWFItem* tag) {
    // Only a code the list does not know is news; a script kept as bytes is
    // the document's own choice.
    const uint16_t code = static_cast<CTag*>(tag)->m_Code;
    if (IsUnknown(tag) && MappedClass(code) == ClassId::CUnKnownTag)
        Report(MessageCode::UnknownTag, code, MessageLevel::Warning);
    if (!CSWFItemsUnCountable::ItemReadSWF(body, tag)) return false;
    const int64_t left = body->GetDataRest();
    if (left > 0) tag->Report(MessageCode::RestTooLarge, left, MessageLevel::Warning);
    return true;
}

bool CTagsItem::PostSWFItem(CSWFStream* stream, CSWFItem* item) {
    CSWFStream body;
    body.m_pMessages = stream->m_pMessages;
    if (!ItemWriteSWF(&body, item)) return false;
    const auto* tag = static_cast<const CTag*>(item);
    if (stream->AppendTag(tag->m_Code, tag->m_LongHeader, &body)) return true;
    return item->RefuseWrite();
}

bool CTagsItem::WriteSWF(CSWFStream* stream) {
    // Players play every frame up to the End tag whatever the count says, so
    // a timeline of more frames than the field holds is stated as the most
    // it holds, as reading does.
    m_FrameCount = static_cast<uint16_t>(std::min<uint32_t>(CountFrames(), 0xFFFF));
    return stream->WriteU16(m_FrameCount) && CSWFItemsUnCountable::WriteSWF(stream);
}

void CTagsItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItemsUnCountable::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CTagsItem>(copy)) target->m_FrameCount = m_FrameCount;
}

int CTagsItem::Add(int code) {
    if (code < 0 || code > 0x3FF) return 0;
    CSWFItem* item = nullptr;
    if (!CreateItem(item, GetTagClass(static_cast<uint16_t>(code)))) return 0;
    static_cast<CTag*>(item)->m_Code = static_cast<uint16_t>(code);
    return m_pItems->AddObject(item);
}
