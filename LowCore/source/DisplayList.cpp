/*
 * Reads, writes and copies the tags that change a display list: PlaceObject, PlaceObject2,
 * PlaceObject3, RemoveObject and RemoveObject2. Each optional part of a placement is a child
 * pointer the tag owns, and a non-null pointer is the flag written for that part. PlaceObject3
 * builds on PlaceObject2's helpers. ApplyFlagByte turns the first flag byte into flags and
 * children, and ReadPlacement and WritePlacement handle the shared run from character id to clip
 * depth. PlaceObject3 adds its class name before that run and its own fields after it. Reads check
 * for a body cut short once, through NotOverrun; writes stop at the first write that fails.
 */
#include "DisplayList.h"

#include "ClipActions.h"
#include "Filters.h"
#include "OptionalChild.h"
#include "SWFStream.h"

namespace {

// Bits of PlaceObject2's flag byte.
constexpr uint8_t HasClipActionsBit = 0x80;
constexpr uint8_t HasClipDepthBit = 0x40;
constexpr uint8_t HasNameBit = 0x20;
constexpr uint8_t HasRatioBit = 0x10;
constexpr uint8_t HasColorTransformBit = 0x08;
constexpr uint8_t HasMatrixBit = 0x04;
constexpr uint8_t HasCharacterBit = 0x02;
constexpr uint8_t MoveBit = 0x01;

// Bits of PlaceObject3's second flag byte, below its reserved top bit.
constexpr uint8_t ReservedBits = 1;
constexpr uint8_t OpaqueBackgroundBit = 0x40;
constexpr uint8_t HasVisibleBit = 0x20;
constexpr uint8_t HasImageBit = 0x10;
constexpr uint8_t HasClassNameBit = 0x08;
constexpr uint8_t HasCacheAsBitmapBit = 0x04;
constexpr uint8_t HasBlendModeBit = 0x02;
constexpr uint8_t HasFilterListBit = 0x01;

// Background colours carry alpha.
constexpr uint8_t RGBAStyle = 4;

// Gives the mask when the flag is set and 0 otherwise, so flag bytes are built by OR-ing terms;
// for example Bit(true, 0x04) | Bit(false, 0x02) gives 0x04.
uint8_t Bit(bool set, uint8_t bit) { return set ? bit : 0; }
}  // namespace

// PlaceObject.

CPlaceObjectTag::CPlaceObjectTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pMatrix(new CMatrixItem(owner, NoItemStyle)) {}

// Either pointer may be null when the part is absent, and deleting null does nothing.
CPlaceObjectTag::~CPlaceObjectTag() {
    delete m_pMatrix;
    delete m_pColorTransform;
}

void CPlaceObjectTag::SetHasColorTransform(bool has) { SetPresence(m_pColorTransform, has, m_pOwner, m_Style); }

void CPlaceObjectTag::SetColorTransform(const CCXFormItem* transform) {
    CopyInto(transform, m_pColorTransform, m_pOwner, m_Style);
}

// Creates the transform if it is missing. A transform made here and left unchanged is still
// skipped by WriteSWF, because it is empty.
CCXFormItem* CPlaceObjectTag::GetColorTransform() {
    SetHasColorTransform(true);
    return m_pColorTransform;
}

// The matrix is always present. The colour transform is optional and is signalled only by bytes
// left in the body, not by a flag.
bool CPlaceObjectTag::ReadSWF(CSWFStream* stream) {
    m_CharacterID = stream->GetU16();
    m_Depth = stream->GetU16();
    if (!m_pMatrix->ReadSWF(stream)) return false;
    SetHasColorTransform(false);
    // No bytes left means no transform. The overrun check still catches a character, depth or
    // matrix that was cut short.
    if (stream->GetDataRest() <= 0) return stream->NotOverrun();
    SetHasColorTransform(true);
    const bool read = m_pColorTransform->ReadSWF(stream);
    // A failed read or an identity transform is dropped, so only a non-identity transform
    // survives. A failed read still returns false.
    if (!read || m_pColorTransform->IsEmpty()) SetHasColorTransform(false);
    return read;
}

bool CPlaceObjectTag::WriteSWF(CSWFStream* stream) {
    if (!stream->WriteU16(m_CharacterID) || !stream->WriteU16(m_Depth) || !m_pMatrix->WriteSWF(stream)) return false;
    if (m_pColorTransform == nullptr) return stream->NotOverrun();
    // PlaceObject's transform never carries alpha, whatever the item held before, for example
    // after being copied from a PlaceObject2.
    m_pColorTransform->m_HasAlpha = false;
    // An empty transform writes nothing, matching ReadSWF, which reads none when no bytes are
    // left.
    if (m_pColorTransform->IsEmpty()) return stream->NotOverrun();
    return m_pColorTransform->WriteSWF(stream);
}

// CTag::MakeCopy prepares the copy. CopyTarget gives null when the copy is not this type, and then
// nothing more is copied. A null source transform deletes the target's transform.
void CPlaceObjectTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CPlaceObjectTag>(copy);
    if (target == nullptr) return;
    target->m_CharacterID = m_CharacterID;
    target->m_Depth = m_Depth;
    CopyInto(m_pMatrix, target->m_pMatrix, target->m_pOwner, NoItemStyle);
    target->SetColorTransform(m_pColorTransform);
}

// PlaceObject2.

CPlaceObject2Tag::~CPlaceObject2Tag() {
    delete m_pMatrix;
    delete m_pColorTransform;
    delete m_pName;
    delete m_pClipActions;
}

// The matrix is made with NoItemStyle, while the colour transform and clip actions use the tag's
// own style.
void CPlaceObject2Tag::SetHasMatrix(bool has) { SetPresence(m_pMatrix, has, m_pOwner, NoItemStyle); }

void CPlaceObject2Tag::SetMatrix(const CMatrixItem* matrix) { CopyInto(matrix, m_pMatrix, m_pOwner, m_Style); }

// PlaceObject2 transforms always carry alpha, so a transform made here is marked for alpha at
// once.
void CPlaceObject2Tag::SetHasColorTransform(bool has) {
    SetPresence(m_pColorTransform, has, m_pOwner, m_Style);
    if (m_pColorTransform != nullptr) m_pColorTransform->m_HasAlpha = true;
}

void CPlaceObject2Tag::SetColorTransform(const CCXFormItem* transform) {
    CopyInto(transform, m_pColorTransform, m_pOwner, m_Style);
}

void CPlaceObject2Tag::SetHasName(bool has) { SetPresence(m_pName, has, m_pOwner, NoItemStyle); }

void CPlaceObject2Tag::SetName(const C0TrmStringItem* name) { CopyIfGiven(name, m_pName, m_pOwner, m_Style); }

void CPlaceObject2Tag::SetHasClipActions(bool has) { SetPresence(m_pClipActions, has, m_pOwner, NoItemStyle); }

void CPlaceObject2Tag::SetClipActions(const CClipActionsItem* actions) {
    CopyInto(actions, m_pClipActions, m_pOwner, m_Style);
}

// Every part missing from the byte is deleted, so reading into a used tag leaves no stale
// children. For example, flags 0x06 keep a matrix and set the character flag, and delete any
// transform, name or clip actions.
void CPlaceObject2Tag::ApplyFlagByte(uint8_t flags) {
    SetHasClipActions((flags & HasClipActionsBit) != 0);
    m_PlaceFlagHasClipDepth = (flags & HasClipDepthBit) != 0;
    SetHasName((flags & HasNameBit) != 0);
    m_PlaceFlagHasRatio = (flags & HasRatioBit) != 0;
    SetHasColorTransform((flags & HasColorTransformBit) != 0);
    SetHasMatrix((flags & HasMatrixBit) != 0);
    m_PlaceFlagHasCharacter = (flags & HasCharacterBit) != 0;
    m_PlaceFlagMove = (flags & MoveBit) != 0;
}

// Four bits come from the children's presence, so the byte always matches what WritePlacement
// writes. For example, a matrix, a name and the character flag give 0x04 | 0x20 | 0x02 = 0x26.
uint8_t CPlaceObject2Tag::GetFlagByte() const {
    return Bit(m_pClipActions != nullptr, HasClipActionsBit) | Bit(m_PlaceFlagHasClipDepth, HasClipDepthBit) |
           Bit(m_pName != nullptr, HasNameBit) | Bit(m_PlaceFlagHasRatio, HasRatioBit) |
           Bit(m_pColorTransform != nullptr, HasColorTransformBit) | Bit(m_pMatrix != nullptr, HasMatrixBit) |
           Bit(m_PlaceFlagHasCharacter, HasCharacterBit) | Bit(m_PlaceFlagMove, MoveBit);
}

// Fields follow the format's order: character, matrix, colour transform, ratio, name, clip depth.
// A short body is caught by the final NotOverrun, not field by field.
bool CPlaceObject2Tag::ReadPlacement(CSWFStream* stream) {
    if (m_PlaceFlagHasCharacter) m_CharacterID = stream->GetU16();
    if (m_pMatrix != nullptr && !m_pMatrix->ReadSWF(stream)) return false;
    // The transform item reads with or without alpha, so alpha is set before each read.
    if (m_pColorTransform != nullptr) {
        m_pColorTransform->m_HasAlpha = true;
        if (!m_pColorTransform->ReadSWF(stream)) return false;
    }
    if (m_PlaceFlagHasRatio) m_Ratio = stream->GetU16();
    if (m_pName != nullptr && !ReadAnnouncedString(m_pName, stream)) return false;
    if (m_PlaceFlagHasClipDepth) m_ClipDepth = stream->GetU16();
    return stream->NotOverrun();
}

// Mirrors ReadPlacement field for field. Any change to the order must be made in both.
bool CPlaceObject2Tag::WritePlacement(CSWFStream* stream) {
    if (m_PlaceFlagHasCharacter && !stream->WriteU16(m_CharacterID)) return false;
    if (m_pMatrix != nullptr && !m_pMatrix->WriteSWF(stream)) return false;
    if (m_pColorTransform != nullptr) {
        m_pColorTransform->m_HasAlpha = true;
        if (!m_pColorTransform->WriteSWF(stream)) return false;
    }
    if (m_PlaceFlagHasRatio && !stream->WriteU16(m_Ratio)) return false;
    if (m_pName != nullptr && !m_pName->WriteSWF(stream)) return false;
    if (m_PlaceFlagHasClipDepth && !stream->WriteU16(m_ClipDepth)) return false;
    return stream->NotOverrun();
}

bool CPlaceObject2Tag::ReadSWF(CSWFStream* stream) {
    // The flag byte comes first because it decides which children exist before anything else is
    // read.
    ApplyFlagByte(stream->GetU8());
    m_Depth = stream->GetU16();
    if (!ReadPlacement(stream)) return false;
    // Clip actions close the body and come after the whole placement run.
    if (m_pClipActions != nullptr && !m_pClipActions->ReadSWF(stream)) return false;
    // A body cut short is no placement, whatever part of it could be read.
    return stream->NotOverrun();
}

bool CPlaceObject2Tag::WriteSWF(CSWFStream* stream) {
    // The flag byte is built from the current flags and children, so the written flags always
    // match the parts that follow.
    if (!stream->WriteU8(GetFlagByte()) || !stream->WriteU16(m_Depth) || !WritePlacement(stream)) return false;
    return m_pClipActions == nullptr || m_pClipActions->WriteSWF(stream);
}

void CPlaceObject2Tag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CPlaceObject2Tag>(copy);
    if (target == nullptr) return;
    target->m_PlaceFlagHasCharacter = m_PlaceFlagHasCharacter;
    target->m_PlaceFlagHasClipDepth = m_PlaceFlagHasClipDepth;
    target->m_PlaceFlagHasRatio = m_PlaceFlagHasRatio;
    target->m_PlaceFlagMove = m_PlaceFlagMove;
    target->m_Depth = m_Depth;
    target->m_Ratio = m_Ratio;
    target->m_ClipDepth = m_ClipDepth;
    target->m_CharacterID = m_CharacterID;
    target->SetMatrix(m_pMatrix);
    // SetName with null changes nothing, so the name's presence is first made to match the source.
    // This deletes a stale name in the target or makes one to copy into.
    target->SetHasName(m_pName != nullptr);
    target->SetName(m_pName);
    target->SetColorTransform(m_pColorTransform);
    target->SetClipActions(m_pClipActions);
}

// PlaceObject3.

CPlaceObject3Tag::~CPlaceObject3Tag() {
    delete m_pFilterList;
    delete m_pBackgroundColor;
    delete m_pClassName;
}

void CPlaceObject3Tag::SetHasClassName(bool has) { SetPresence(m_pClassName, has, m_pOwner, m_Style); }

void CPlaceObject3Tag::SetPlaceClassName(const C0TrmStringItem* name) {
    CopyInto(name, m_pClassName, m_pOwner, m_Style);
}

void CPlaceObject3Tag::SetHasFilterList(bool has) { SetPresence(m_pFilterList, has, m_pOwner, m_Style); }

void CPlaceObject3Tag::SetFilterList(const CFilterListItem* filters) {
    CopyInto(filters, m_pFilterList, m_pOwner, m_Style);
}

// The background colour is always made in RGBA style.
void CPlaceObject3Tag::SetHasBackgroundColor(bool has) { SetPresence(m_pBackgroundColor, has, m_pOwner, RGBAStyle); }

void CPlaceObject3Tag::SetBackgroundColor(const CColorItem* color) {
    CopyInto(color, m_pBackgroundColor, m_pOwner, RGBAStyle);
}

// The first byte goes through the shared decoder. The second byte is then read bit by bit: the
// reserved top bit, then seven flags from 0x40 down to 0x01, in the order of the constants above.
bool CPlaceObject3Tag::ReadSWF(CSWFStream* stream) {
    ApplyFlagByte(stream->GetU8());
    m_Reserved = 0;
    CheckReserved(this, stream, ReservedBits, &m_Reserved, 0);
    SetHasBackgroundColor(stream->GetBool());
    m_PlaceFlagHasVisible = stream->GetBool();
    m_PlaceFlagHasImage = stream->GetBool();
    SetHasClassName(stream->GetBool());
    m_PlaceFlagHasCacheAsBitmap = stream->GetBool();
    m_PlaceFlagHasBlendMode = stream->GetBool();
    SetHasFilterList(stream->GetBool());
    m_Depth = stream->GetU16();
    // The class name comes before the placement run, unlike the instance name, which sits inside
    // it.
    if (m_pClassName != nullptr && !ReadAnnouncedString(m_pClassName, stream)) return false;
    if (!ReadPlacement(stream)) return false;
    if (m_pFilterList != nullptr && !m_pFilterList->ReadSWF(stream)) return false;
    // These three single bytes follow in the order blend mode, cache-as-bitmap, visible, each only
    // when its flag is set.
    if (m_PlaceFlagHasBlendMode) m_BlendMode = stream->GetU8();
    if (m_PlaceFlagHasCacheAsBitmap) m_BitmapCache = stream->GetU8();
    if (m_PlaceFlagHasVisible) m_Visible = stream->GetU8();
    if (m_pBackgroundColor != nullptr) {
        m_pBackgroundColor->m_HasAlpha = true;
        if (!m_pBackgroundColor->ReadSWF(stream)) return false;
    }
    if (m_pClipActions != nullptr && !m_pClipActions->ReadSWF(stream)) return false;
    return stream->NotOverrun();
}

bool CPlaceObject3Tag::WriteSWF(CSWFStream* stream) {
    // The reserved value must fit its one bit. For example, 1 becomes the top bit 0x80, while 2
    // refuses the write.
    if (!FitsUnsigned(m_Reserved, ReservedBits)) return RefuseWrite();
    // For example, a background colour and a filter list with no other flags give 0x40 | 0x01 =
    // 0x41.
    const uint8_t second = static_cast<uint8_t>(
        m_Reserved << 7 | Bit(m_pBackgroundColor != nullptr, OpaqueBackgroundBit) |
        Bit(m_PlaceFlagHasVisible, HasVisibleBit) | Bit(m_PlaceFlagHasImage, HasImageBit) |
        Bit(m_pClassName != nullptr, HasClassNameBit) | Bit(m_PlaceFlagHasCacheAsBitmap, HasCacheAsBitmapBit) |
        Bit(m_PlaceFlagHasBlendMode, HasBlendModeBit) | Bit(m_pFilterList != nullptr, HasFilterListBit));
    if (!stream->WriteU8(GetFlagByte()) || !stream->WriteU8(second) || !stream->WriteU16(m_Depth)) return false;
    if (m_pClassName != nullptr && !m_pClassName->WriteSWF(stream)) return false;
    if (!WritePlacement(stream)) return false;
    if (m_pFilterList != nullptr && !m_pFilterList->WriteSWF(stream)) return false;
    if (m_PlaceFlagHasBlendMode && !stream->WriteU8(m_BlendMode)) return false;
    if (m_PlaceFlagHasCacheAsBitmap && !stream->WriteU8(m_BitmapCache)) return false;
    if (m_PlaceFlagHasVisible && !stream->WriteU8(m_Visible)) return false;
    if (m_pBackgroundColor != nullptr) {
        m_pBackgroundColor->m_HasAlpha = true;
        if (!m_pBackgroundColor->WriteSWF(stream)) return false;
    }
    return m_pClipActions == nullptr || m_pClipActions->WriteSWF(stream);
}

void CPlaceObject3Tag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    // The PlaceObject2 part, including the flag-driven children, is copied first. Null sources in
    // the setters below delete the target's filters, background colour or class name.
    CPlaceObject2Tag::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CPlaceObject3Tag>(copy);
    if (target == nullptr) return;
    target->m_Reserved = m_Reserved;
    target->m_PlaceFlagHasImage = m_PlaceFlagHasImage;
    target->m_PlaceFlagHasCacheAsBitmap = m_PlaceFlagHasCacheAsBitmap;
    target->m_PlaceFlagHasBlendMode = m_PlaceFlagHasBlendMode;
    target->m_PlaceFlagHasVisible = m_PlaceFlagHasVisible;
    target->SetFilterList(m_pFilterList);
    target->m_BlendMode = m_BlendMode;
    target->m_BitmapCache = m_BitmapCache;
    target->m_Visible = m_Visible;
    target->SetBackgroundColor(m_pBackgroundColor);
    target->SetPlaceClassName(m_pClassName);
}

// RemoveObject and RemoveObject2.

bool CReMoveObjectTag::ReadSWF(CSWFStream* stream) {
    // The character id comes before the depth.
    m_CharacterID = stream->GetU16();
    m_Depth = stream->GetU16();
    return stream->NotOverrun();
}

bool CReMoveObjectTag::WriteSWF(CSWFStream* stream) {
    // The && chain stops at the first write that fails.
    return stream->WriteU16(m_CharacterID) && stream->WriteU16(m_Depth) && stream->NotOverrun();
}

void CReMoveObjectTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CReMoveObjectTag>(copy)) {
        target->m_CharacterID = m_CharacterID;
        target->m_Depth = m_Depth;
    }
}

bool CReMoveObject2Tag::ReadSWF(CSWFStream* stream) {
    // RemoveObject2 carries only the depth.
    m_Depth = stream->GetU16();
    return stream->NotOverrun();
}

bool CReMoveObject2Tag::WriteSWF(CSWFStream* stream) { return stream->WriteU16(m_Depth) && stream->NotOverrun(); }

void CReMoveObject2Tag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CReMoveObject2Tag>(copy)) target->m_Depth = m_Depth;
}
