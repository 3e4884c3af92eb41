/*
 * Reads, writes and copies the control tags: frame labels, background colour, tab index, script
 * limits, file attributes, metadata, symbol classes, scene and label data, protect, freed
 * characters and binary data. Each ReadSWF fills fields in stream order and most end with an
 * overrun check. Each WriteSWF writes the same order. MakeCopy calls the base copy, then copies
 * fields onto the target, passing owned sub-items through setters that use CopyIfGiven.
 * DocumentVersion gives the owning document's version, which decides whether a frame label's named
 * anchor is allowed.
 */
#include "ControlTags.h"

#include <optional>

#include "BodyRest.h"
#include "Document.h"
#include "SWFStream.h"

namespace {

// The SWF version of the document an object belongs to; none when it
// belongs to no document.
std::optional<uint8_t> DocumentVersion(const CSWFObject* object) {
    // The object itself must not be null. Only its owner is tested.
    const CSWFObject* owner = object->m_pOwner;
    if (owner == nullptr || owner->GetClassID() != ClassId::CSWF) return std::nullopt;
    return static_cast<const CSWF*>(owner)->m_pHeader->m_Version;
}

// Named anchors came with version 6.
constexpr uint8_t FirstVersionWithAnchors = 6;
}  // namespace

// Frame label.

CFrameLabelTag::CFrameLabelTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pData(new C0TrmStringItem(owner, NoItemStyle)) {}

// The label item is created in the constructor and owned here.
CFrameLabelTag::~CFrameLabelTag() { delete m_pData; }

void CFrameLabelTag::SetData(const C0TrmStringItem* label) { CopyIfGiven(label, m_pData, m_pOwner, m_Style); }

void CFrameLabelTag::SetHasNamedAnchorFlag(bool hasAnchor) {
    // Setting the value it already has does nothing, so the report below is issued only when the
    // flag changes to true.
    if (hasAnchor == m_HasNamedAnchorFlag) return;
    m_HasNamedAnchorFlag = hasAnchor;
    const std::optional<uint8_t> version = DocumentVersion(this);
    // The flag is set even when reported. For example, in a version 5 document, setting it to true
    // stores true and issues a message. Tags outside a document are never reported.
    if (hasAnchor && version && *version < FirstVersionWithAnchors)
        Report(MessageCode::InvalidParameter, 1, MessageLevel::Message, "HasNamedAnchorFlag");
}

bool CFrameLabelTag::ReadSWF(CSWFStream* stream) {
    if (!m_pData->ReadSWF(stream)) {
        // A failed label read leaves no anchor behind.
        SetHasNamedAnchorFlag(false);
        return false;
    }
    // Any bytes left after the label mark an anchor, but only one of them is read. For example,
    // two trailing bytes set the flag, and the second byte stays unread.
    SetHasNamedAnchorFlag(stream->GetDataRest() > 0);
    if (m_HasNamedAnchorFlag) m_NamedAnchor = stream->GetU8();
    return stream->NotOverrun();
}

bool CFrameLabelTag::WriteSWF(CSWFStream* stream) {
    if (!m_pData->WriteSWF(stream)) return false;
    // A tag outside any document keeps its anchor.
    const std::optional<uint8_t> version = DocumentVersion(this);
    // True when there is no document, or when its version is 6 or higher.
    const bool anchorKnown = !version || *version >= FirstVersionWithAnchors;
    // In a version 5 document, a set flag writes no anchor byte and still succeeds. The flag
    // itself is left as it is.
    return !m_HasNamedAnchorFlag || !anchorKnown || stream->WriteU8(m_NamedAnchor);
}

void CFrameLabelTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CFrameLabelTag>(copy)) {
        target->SetData(m_pData);
        // Set through the setter, so copying into a document older than version 6 can issue the
        // anchor report.
        target->SetHasNamedAnchorFlag(m_HasNamedAnchorFlag);
        target->m_NamedAnchor = m_NamedAnchor;
    }
}

// Background colour.

CSetBackGroundColorTag::CSetBackGroundColorTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pColor(new CColorItem(owner, NoItemStyle)) {}

CSetBackGroundColorTag::~CSetBackGroundColorTag() { delete m_pColor; }

void CSetBackGroundColorTag::SetColor(const CColorItem* color) { CopyIfGiven(color, m_pColor, m_pOwner, m_Style); }

bool CSetBackGroundColorTag::ReadSWF(CSWFStream* stream) {
    // Background colour is always read as RGB, whatever style the colour item has.
    m_pColor->m_HasAlpha = false;
    return m_pColor->ReadSWF(stream) && stream->NotOverrun();
}

bool CSetBackGroundColorTag::WriteSWF(CSWFStream* stream) {
    // The colour item is changed to RGB before writing, so the item stays without alpha
    // afterwards.
    m_pColor->m_HasAlpha = false;
    return m_pColor->WriteSWF(stream);
}

void CSetBackGroundColorTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CSetBackGroundColorTag>(copy)) target->SetColor(m_pColor);
}

// Tab index and script limits: two U16 each.

bool CSetTabIndex::ReadSWF(CSWFStream* stream) {
    // Depth comes before TabIndex, and WriteSWF uses the same order.
    m_Depth = stream->GetU16();
    m_TabIndex = stream->GetU16();
    return stream->NotOverrun();
}

// Success comes only from the two write calls; no overrun check follows.
bool CSetTabIndex::WriteSWF(CSWFStream* stream) { return stream->WriteU16(m_Depth) && stream->WriteU16(m_TabIndex); }

void CSetTabIndex::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CSetTabIndex>(copy)) {
        target->m_Depth = m_Depth;
        target->m_TabIndex = m_TabIndex;
    }
}

bool CScriptLimitsTag::ReadSWF(CSWFStream* stream) {
    // Recursion depth comes first, then the timeout, both U16.
    m_MaxRecursionDepth = stream->GetU16();
    m_ScriptTimeoutSeconds = stream->GetU16();
    return stream->NotOverrun();
}

bool CScriptLimitsTag::WriteSWF(CSWFStream* stream) {
    return stream->WriteU16(m_MaxRecursionDepth) && stream->WriteU16(m_ScriptTimeoutSeconds);
}

void CScriptLimitsTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CScriptLimitsTag>(copy)) {
        target->m_MaxRecursionDepth = m_MaxRecursionDepth;
        target->m_ScriptTimeoutSeconds = m_ScriptTimeoutSeconds;
    }
}

// File attributes.

namespace {
// 3 + 1 + 1 + 2 + 1 + 24 bits make up the whole 32-bit body of this tag.
constexpr uint8_t Reserved1Bits = 3;
constexpr uint8_t Reserved2Bits = 2;
constexpr uint8_t Reserved3Bits = 24;
}  // namespace

bool CFileAttributesTag::ReadSWF(CSWFStream* stream) {
    // Each reserved field is set to 0 before CheckReserved reads its bits into it.
    m_Reserved1 = m_Reserved2 = m_Reserved3 = 0;
    CheckReserved(this, stream, Reserved1Bits, &m_Reserved1, 0);
    // Bit order is 3 reserved bits, HasMetadata, ActionScript3, 2 reserved bits, UseNetwork, then
    // 24 reserved bits. WriteSWF uses the same order.
    m_HasMetadata = stream->GetBool();
    m_ActionScript3 = stream->GetBool();
    CheckReserved(this, stream, Reserved2Bits, &m_Reserved2, 0);
    m_UseNetwork = stream->GetBool();
    CheckReserved(this, stream, Reserved3Bits, &m_Reserved3, 0);
    return stream->NotOverrun();
}

bool CFileAttributesTag::WriteSWF(CSWFStream* stream) {
    // Refuses before writing anything when a reserved value is too wide. For example, m_Reserved1
    // = 8 does not fit in 3 bits, since the maximum is 7.
    if (!FitsUnsigned(m_Reserved1, Reserved1Bits) || !FitsUnsigned(m_Reserved2, Reserved2Bits) ||
        !FitsUnsigned(m_Reserved3, Reserved3Bits))
        return RefuseWrite();
    // Each bool is written as a single bit, 1 or 0.
    return stream->WriteBits(m_Reserved1, Reserved1Bits) && stream->WriteBits(m_HasMetadata ? 1 : 0, 1) &&
           stream->WriteBits(m_ActionScript3 ? 1 : 0, 1) && stream->WriteBits(m_Reserved2, Reserved2Bits) &&
           stream->WriteBits(m_UseNetwork ? 1 : 0, 1) && stream->WriteBits(m_Reserved3, Reserved3Bits);
}

void CFileAttributesTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CFileAttributesTag>(copy)) {
        target->m_Reserved1 = m_Reserved1;
        target->m_HasMetadata = m_HasMetadata;
        target->m_ActionScript3 = m_ActionScript3;
        target->m_Reserved2 = m_Reserved2;
        target->m_UseNetwork = m_UseNetwork;
        // The reserved values are copied too, so non-zero values read from a file are written back
        // unchanged.
        target->m_Reserved3 = m_Reserved3;
    }
}

// Metadata.

CMetadataTag::CMetadataTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pMetadata(new C0TrmStringItem(owner, style)) {}

// The metadata string is created in the constructor and owned here.
CMetadataTag::~CMetadataTag() { delete m_pMetadata; }

void CMetadataTag::SetMetadata(const C0TrmStringItem* metadata) {
    CopyIfGiven(metadata, m_pMetadata, m_pOwner, m_Style);
}

// The body is just the metadata string, followed by an overrun check.
bool CMetadataTag::ReadSWF(CSWFStream* stream) { return m_pMetadata->ReadSWF(stream) && stream->NotOverrun(); }

bool CMetadataTag::WriteSWF(CSWFStream* stream) { return m_pMetadata->WriteSWF(stream); }

void CMetadataTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CMetadataTag>(copy)) target->SetMetadata(m_pMetadata);
}

// Id and name records and their lists.

CIdNameRecordItem::CIdNameRecordItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pName(new C0TrmStringItem(owner, NoItemStyle)) {}

// The name item is created in the constructor and owned here.
CIdNameRecordItem::~CIdNameRecordItem() { delete m_pName; }

void CIdNameRecordItem::SetName(const C0TrmStringItem* name) { CopyIfGiven(name, m_pName, m_pOwner, m_Style); }

bool CIdNameRecordItem::ReadSWF(CSWFStream* stream) {
    // A U16 id comes first, then the name.
    m_ID = stream->GetU16();
    return m_pName->ReadSWF(stream) && stream->NotOverrun();
}

bool CIdNameRecordItem::WriteSWF(CSWFStream* stream) { return stream->WriteU16(m_ID) && m_pName->WriteSWF(stream); }

void CIdNameRecordItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CIdNameRecordItem>(copy)) {
        target->m_ID = m_ID;
        target->SetName(m_pName);
    }
}

CIdNameMapItem::CIdNameMapItem(CSWFObject* owner, uint8_t style) : CSWFItemsWordCount(owner, style) {
    // Each entry of this map is created as a CIdNameRecordItem.
    m_ItemClassID = ClassId::CIdNameRecordItem;
}

CEU32IdNameRecordItem::CEU32IdNameRecordItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pName(new C0TrmStringItem(owner, NoItemStyle)) {}

CEU32IdNameRecordItem::~CEU32IdNameRecordItem() { delete m_pName; }

void CEU32IdNameRecordItem::SetName(const C0TrmStringItem* name) { CopyIfGiven(name, m_pName, m_pOwner, m_Style); }

bool CEU32IdNameRecordItem::ReadSWF(CSWFStream* stream) {
    // The only difference from CIdNameRecordItem is that the id uses the encoded U32 form instead
    // of a fixed U16.
    m_ID = stream->GetEncodedU32();
    return m_pName->ReadSWF(stream) && stream->NotOverrun();
}

bool CEU32IdNameRecordItem::WriteSWF(CSWFStream* stream) {
    return stream->WriteEncodedU32(m_ID) && m_pName->WriteSWF(stream);
}

void CEU32IdNameRecordItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CEU32IdNameRecordItem>(copy)) {
        target->m_ID = m_ID;
        target->SetName(m_pName);
    }
}

CEU32IdNameMapItem::CEU32IdNameMapItem(CSWFObject* owner, uint8_t style) : CSWFItemsEncodedU32Count(owner, style) {
    // Each entry of this map is created as a CEU32IdNameRecordItem.
    m_ItemClassID = ClassId::CEU32IdNameRecordItem;
}

// Symbol classes.

CSymbolClassTag::CSymbolClassTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pMap(new CIdNameMapItem(owner, style)) {}

// The map is created in the constructor and owned here.
CSymbolClassTag::~CSymbolClassTag() { delete m_pMap; }

void CSymbolClassTag::SetMap(const CIdNameMapItem* map) { CopyIfGiven(map, m_pMap, m_pOwner, m_Style); }

bool CSymbolClassTag::ReadSWF(CSWFStream* stream) { return m_pMap->ReadSWF(stream) && stream->NotOverrun(); }

bool CSymbolClassTag::WriteSWF(CSWFStream* stream) { return m_pMap->WriteSWF(stream); }

void CSymbolClassTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CSymbolClassTag>(copy)) target->SetMap(m_pMap);
}

// Scene and frame-label data.

CDefineSceneAndFrameLabelDataTag::CDefineSceneAndFrameLabelDataTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style),
      m_pSceneNames(new CEU32IdNameMapItem(owner, style)),
      m_pFrameNames(new CEU32IdNameMapItem(owner, style)) {}

// Both maps are created in the constructor and owned here.
CDefineSceneAndFrameLabelDataTag::~CDefineSceneAndFrameLabelDataTag() {
    delete m_pSceneNames;
    delete m_pFrameNames;
}

void CDefineSceneAndFrameLabelDataTag::SetSceneNames(const CEU32IdNameMapItem* names) {
    CopyIfGiven(names, m_pSceneNames, m_pOwner, m_Style);
}

void CDefineSceneAndFrameLabelDataTag::SetFrameNames(const CEU32IdNameMapItem* names) {
    CopyIfGiven(names, m_pFrameNames, m_pOwner, m_Style);
}

bool CDefineSceneAndFrameLabelDataTag::ReadSWF(CSWFStream* stream) {
    // Scene names come first, then frame labels, both with the same record type.
    return m_pSceneNames->ReadSWF(stream) && m_pFrameNames->ReadSWF(stream) && stream->NotOverrun();
}

bool CDefineSceneAndFrameLabelDataTag::WriteSWF(CSWFStream* stream) {
    return m_pSceneNames->WriteSWF(stream) && m_pFrameNames->WriteSWF(stream);
}

void CDefineSceneAndFrameLabelDataTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineSceneAndFrameLabelDataTag>(copy)) {
        target->SetSceneNames(m_pSceneNames);
        target->SetFrameNames(m_pFrameNames);
    }
}

// Protect.

CProtectTag::CProtectTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pData(new CDumpItem(owner, NoItemStyle)) {}

// The data item is created in the constructor and owned here.
CProtectTag::~CProtectTag() { delete m_pData; }

void CProtectTag::SetData(const CDumpItem* data) { CopyIfGiven(data, m_pData, m_pOwner, m_Style); }

// Reading is handed entirely to ReadBodyRest with m_pData.
bool CProtectTag::ReadSWF(CSWFStream* stream) { return ReadBodyRest(m_pData, stream); }

bool CProtectTag::WriteSWF(CSWFStream* stream) { return m_pData->WriteSWF(stream); }

void CProtectTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CProtectTag>(copy)) target->SetData(m_pData);
}

// Free character.

bool CFreeCharacterTag::ReadSWF(CSWFStream* stream) {
    // Cleared first so that reading again does not append to earlier ids.
    m_CharacterIDs.clear();
    while (stream->GetDataRest() >= 2) m_CharacterIDs.push_back(stream->GetU16());
    return stream->NotOverrun();
}

bool CFreeCharacterTag::WriteSWF(CSWFStream* stream) {
    // Ids are written in list order. An empty list writes nothing and succeeds.
    for (const uint16_t id : m_CharacterIDs)
        if (!stream->WriteU16(id)) return false;
    return true;
}

void CFreeCharacterTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CFreeCharacterTag>(copy)) target->m_CharacterIDs = m_CharacterIDs;
}

// Binary data. The reserved field goes through the bit reader, so it is
// written back through the bit writer.

namespace {
constexpr uint8_t ReservedBits = 32;
}  // namespace

CDefineBinaryDataTag::CDefineBinaryDataTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pData(new CDumpItem(owner, style)) {}

// The data item is created in the constructor and owned here.
CDefineBinaryDataTag::~CDefineBinaryDataTag() { delete m_pData; }

void CDefineBinaryDataTag::SetData(const CDumpItem* data) { CopyIfGiven(data, m_pData, m_pOwner, m_Style); }

bool CDefineBinaryDataTag::ReadSWF(CSWFStream* stream) {
    m_CharacterID = stream->GetU16();
    // Set to 0 before CheckReserved reads the 32 reserved bits into it.
    m_Reserved = 0;
    CheckReserved(this, stream, ReservedBits, &m_Reserved, 0);
    // ReadBodyRest runs only when the id and reserved bits were read without an overrun.
    return stream->NotOverrun() && ReadBodyRest(m_pData, stream);
}

bool CDefineBinaryDataTag::WriteSWF(CSWFStream* stream) {
    return stream->WriteU16(m_CharacterID) && stream->WriteBits(m_Reserved, ReservedBits) && m_pData->WriteSWF(stream);
}

void CDefineBinaryDataTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineBinaryDataTag>(copy)) {
        target->m_CharacterID = m_CharacterID;
        // Copied so that a non-zero reserved value carries over into the copy.
        target->m_Reserved = m_Reserved;
        target->SetData(m_pData);
    }
}
