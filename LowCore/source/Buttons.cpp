/*
 * Reads, writes and copies the button tags and the records inside them. The style fixed by each
 * tag's constructor, ButtonStyle or Button2Style, is passed to its state records. That style
 * decides whether a record carries a color transform, filters and a blend mode after its matrix.
 * DefineButton2 keeps condition records in CButtonCondActionsItem, each with its own script. That
 * list recomputes the 16-bit sizes linking the records on every write. The tag writes a zero
 * action offset and patches it once the state records' length is known. DefineButtonSound walks
 * its four state slots through the States member-pointer table.
 */
#include "Buttons.h"

#include "ActionsItem.h"
#include "Filters.h"
#include "OptionalChild.h"
#include "SWFStream.h"
#include "SoundTags.h"

namespace {

// The 2 reserved bits and six flags of a state record make one byte.
constexpr uint8_t RecordReservedBits = 2;
// The 7 reserved bits and TrackAsMenu make the flag byte after the button ID.
constexpr uint8_t Button2ReservedBits = 7;
// The key code sits between the eight transition flags and OverDownToIdle: 8 + 7 + 1 bits give the
// two condition bytes.
constexpr uint8_t KeyCodeBits = 7;
// The two bytes of conditions of a condition record.
constexpr uint32_t ConditionBytes = 2;
// DefineButton2's action offset field: after the id and the flag byte; the
// offset counts from the start of this field.
constexpr uint32_t ActionOffsetField = 3;

bool WriteFlag(CSWFStream* stream, bool flag) { return stream->WriteBits(flag ? 1 : 0, 1); }

}  // namespace

// Button record.

CButtonRecord::CButtonRecord(CSWFObject* owner, uint8_t style) : CSWFItem(owner, style) {
    // Only the DefineButton2 layout carries a color transform, so only that style creates one.
    SetHasColorTransform(style == Button2Style);
}

CButtonRecord::~CButtonRecord() {
    delete m_pMatrix;
    delete m_pColorTransform;
    delete m_pFilterList;
}

// The color transform's presence follows the style, so a record moved between layouts gains or
// loses it.
void CButtonRecord::SetItemStyle(uint8_t style) {
    m_Style = style;
    SetHasColorTransform(style == Button2Style);
}

bool CButtonRecord::IsEmpty() const {
    // Only the four state flags count. A record with none of them set is the list's end record,
    // even if its blend or filter flag is set.
    return !m_ButtonStateHitTest && !m_ButtonStateDown && !m_ButtonStateOver && !m_ButtonStateUp;
}

void CButtonRecord::SetEmpty() {
    // The character ID, depth and reserved bits are left alone; ReadSWF resets the reserved bits
    // itself.
    m_ButtonStateHitTest = m_ButtonStateDown = m_ButtonStateOver = m_ButtonStateUp = false;
    m_HasBlendMode = false;
    SetHasMatrix(false);
    SetHasColorTransform(false);
    SetHasFilterList(false);
}

void CButtonRecord::SetHasMatrix(bool has) { SetPresence(m_pMatrix, has, m_pOwner, NoItemStyle); }
void CButtonRecord::SetHasColorTransform(bool has) { SetPresence(m_pColorTransform, has, m_pOwner, m_Style); }
void CButtonRecord::SetHasFilterList(bool has) { SetPresence(m_pFilterList, has, m_pOwner, m_Style); }

void CButtonRecord::SetMatrix(const CMatrixItem* matrix) { CopyInto(matrix, m_pMatrix, m_pOwner, m_Style); }

void CButtonRecord::SetColorTransform(const CCXFormItem* transform) {
    CopyInto(transform, m_pColorTransform, m_pOwner, m_Style);
}

void CButtonRecord::SetFilterList(const CFilterListItem* filters) {
    CopyInto(filters, m_pFilterList, m_pOwner, m_Style);
}

// The matrix is created on demand, so WriteSWF can write one for a record that never had one.
CMatrixItem* CButtonRecord::GetMatrix() {
    SetHasMatrix(true);
    return m_pMatrix;
}

bool CButtonRecord::ReadSWF(CSWFStream* stream) {
    SetEmpty();
    m_Reserved = 0;
    // The reserved bits are cleared first so that CheckReserved starts from zero.
    CheckReserved(this, stream, RecordReservedBits, &m_Reserved, 0);
    m_HasBlendMode = stream->GetBool();
    SetHasFilterList(stream->GetBool());
    m_ButtonStateHitTest = stream->GetBool();
    m_ButtonStateDown = stream->GetBool();
    m_ButtonStateOver = stream->GetBool();
    m_ButtonStateUp = stream->GetBool();
    // For the end record only the flag byte exists in the stream.
    if (IsEmpty()) return stream->NotOverrun();
    m_CharacterID = stream->GetU16();
    m_PlaceDepth = stream->GetU16();
    SetHasMatrix(true);
    if (!m_pMatrix->ReadSWF(stream)) return false;
    // Filters and blend mode belong to the DefineButton2 layout only; in the
    // first layout their flag bits are kept but nothing follows them.
    if (m_Style != Button2Style) return stream->NotOverrun();
    SetHasColorTransform(true);
    // State records in this layout always carry alpha, so the flag is set before each read.
    m_pColorTransform->m_HasAlpha = true;
    if (!m_pColorTransform->ReadSWF(stream)) return false;
    // The filter list exists only when its flag bit created it above.
    if (m_pFilterList != nullptr && !m_pFilterList->ReadSWF(stream)) return false;
    if (m_HasBlendMode) m_BlendMode = stream->GetU8();
    return stream->NotOverrun();
}

bool CButtonRecord::WriteSWF(CSWFStream* stream) {
    if (!FitsUnsigned(m_Reserved, RecordReservedBits)) return RefuseWrite();
    // The filter flag written comes from whether a list exists, not from a stored bool.
    if (!stream->WriteBits(m_Reserved, RecordReservedBits) || !WriteFlag(stream, m_HasBlendMode) ||
        !WriteFlag(stream, m_pFilterList != nullptr) || !WriteFlag(stream, m_ButtonStateHitTest) ||
        !WriteFlag(stream, m_ButtonStateDown) || !WriteFlag(stream, m_ButtonStateOver) ||
        !WriteFlag(stream, m_ButtonStateUp))
        return false;
    if (IsEmpty()) return stream->NotOverrun();
    if (!stream->WriteU16(m_CharacterID) || !stream->WriteU16(m_PlaceDepth) || !GetMatrix()->WriteSWF(stream))
        return false;
    if (m_Style != Button2Style) return stream->NotOverrun();
    // This makes sure a record built in code without a color transform still writes the field the
    // layout needs.
    SetHasColorTransform(true);
    m_pColorTransform->m_HasAlpha = true;
    if (!m_pColorTransform->WriteSWF(stream)) return false;
    if (m_pFilterList != nullptr && !m_pFilterList->WriteSWF(stream)) return false;
    if (m_HasBlendMode && !stream->WriteU8(m_BlendMode)) return false;
    return stream->NotOverrun();
}

void CButtonRecord::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CButtonRecord>(copy);
    if (target == nullptr) return;
    target->m_Reserved = m_Reserved;
    target->m_ButtonStateHitTest = m_ButtonStateHitTest;
    target->m_ButtonStateDown = m_ButtonStateDown;
    target->m_ButtonStateOver = m_ButtonStateOver;
    target->m_ButtonStateUp = m_ButtonStateUp;
    // The end record of a list writes its blend and filter flags too, so
    // they travel with every record.
    target->SetFilterList(m_pFilterList);
    target->m_HasBlendMode = m_HasBlendMode;
    if (IsEmpty()) {
        // An end record carries no placement, so the target drops its matrix and transform and
        // keeps its old ID and depth.
        target->SetHasMatrix(false);
        target->SetHasColorTransform(false);
        return;
    }
    target->m_CharacterID = m_CharacterID;
    target->m_PlaceDepth = m_PlaceDepth;
    // A record that shows something has a matrix, identity when it had none.
    if (m_pMatrix != nullptr)
        target->SetMatrix(m_pMatrix);
    else
        target->SetHasMatrix(true);
    target->SetColorTransform(m_pColorTransform);
    if (m_HasBlendMode) target->m_BlendMode = m_BlendMode;
}

CButtonRecordsItem::CButtonRecordsItem(CSWFObject* owner, uint8_t style)
    : CWholeRecordsList<CSWFItemsUnCountable>(owner, style) {
    // The class ID decides which record type the list creates for each entry.
    m_ItemClassID = ClassId::CButtonRecord;
}

// Condition record.

CButtonCondActionItem::CButtonCondActionItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pActions(new CActionsItem(owner, NoItemStyle)) {}

CButtonCondActionItem::~CButtonCondActionItem() { delete m_pActions; }

bool CButtonCondActionItem::IsEmpty() const {
    // A record is empty only when the key code is zero and all nine transition flags are clear.
    return m_CondKeyPress == 0 && !m_CondOverDownToIdle && !m_CondIdleToOverDown && !m_CondOutDownToIdle &&
           !m_CondOutDownToOverDown && !m_CondOverDownToOutDown && !m_CondOverDownToOverUp && !m_CondOverUpToOverDown &&
           !m_CondOverUpToIdle && !m_CondIdleToOverUp;
}

void CButtonCondActionItem::SetEmpty() {
    m_CondKeyPress = 0;
    m_CondOverDownToIdle = m_CondIdleToOverDown = m_CondOutDownToIdle = m_CondOutDownToOverDown = false;
    m_CondOverDownToOutDown = m_CondOverDownToOverUp = m_CondOverUpToOverDown = m_CondOverUpToIdle = false;
    m_CondIdleToOverUp = false;
}

void CButtonCondActionItem::SetActions(const CActionsItem* actions) {
    CopyIfGiven(actions, m_pActions, m_pOwner, m_Style);
}

bool CButtonCondActionItem::ReadSWF(CSWFStream* stream) {
    // The bits are read in stream order: the eight transition flags, then the 7-bit key code, then
    // OverDownToIdle last.
    m_CondIdleToOverDown = stream->GetBool();
    m_CondOutDownToIdle = stream->GetBool();
    m_CondOutDownToOverDown = stream->GetBool();
    m_CondOverDownToOutDown = stream->GetBool();
    m_CondOverDownToOverUp = stream->GetBool();
    m_CondOverUpToOverDown = stream->GetBool();
    m_CondOverUpToIdle = stream->GetBool();
    m_CondIdleToOverUp = stream->GetBool();
    m_CondKeyPress = static_cast<uint8_t>(stream->GetU(KeyCodeBits));
    m_CondOverDownToIdle = stream->GetBool();
    if (!stream->NotOverrun()) return false;
    // An empty condition with nothing after it reads no script. This two-byte read is what lets
    // the list recognise its closing record.
    if (IsEmpty() && stream->GetDataRest() == 0) return true;
    return m_pActions->ReadSWF(stream);
}

bool CButtonCondActionItem::WriteSWF(CSWFStream* stream) {
    // The key code is checked before any bit is written, so a refused record writes nothing.
    if (!FitsUnsigned(m_CondKeyPress, KeyCodeBits)) return RefuseWrite();
    const bool conditions = WriteFlag(stream, m_CondIdleToOverDown) && WriteFlag(stream, m_CondOutDownToIdle) &&
                            WriteFlag(stream, m_CondOutDownToOverDown) && WriteFlag(stream, m_CondOverDownToOutDown) &&
                            WriteFlag(stream, m_CondOverDownToOverUp) && WriteFlag(stream, m_CondOverUpToOverDown) &&
                            WriteFlag(stream, m_CondOverUpToIdle) && WriteFlag(stream, m_CondIdleToOverUp) &&
                            stream->WriteBits(m_CondKeyPress, KeyCodeBits) && WriteFlag(stream, m_CondOverDownToIdle);
    // The script is written for every record, including an empty one.
    return conditions && m_pActions->WriteSWF(stream);
}

void CButtonCondActionItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CButtonCondActionItem>(copy);
    if (target == nullptr) return;
    target->m_CondKeyPress = m_CondKeyPress;
    target->m_CondOverDownToIdle = m_CondOverDownToIdle;
    target->m_CondIdleToOverDown = m_CondIdleToOverDown;
    target->m_CondOutDownToIdle = m_CondOutDownToIdle;
    target->m_CondOutDownToOverDown = m_CondOutDownToOverDown;
    target->m_CondOverDownToOutDown = m_CondOverDownToOutDown;
    target->m_CondOverDownToOverUp = m_CondOverDownToOverUp;
    target->m_CondOverUpToOverDown = m_CondOverUpToOverDown;
    target->m_CondOverUpToIdle = m_CondOverUpToIdle;
    target->m_CondIdleToOverUp = m_CondIdleToOverUp;
    target->SetActions(m_pActions);
}

// Condition records.

CButtonCondActionsItem::CButtonCondActionsItem(CSWFObject* owner, uint8_t style) : CSWFItemsUnCountable(owner, style) {
    m_ItemClassID = ClassId::CButtonCondActionItem;
}

bool CButtonCondActionsItem::ReadSWF(CSWFStream* stream) {
    // The list is rebuilt from scratch, so entries and the closing record from an earlier read are
    // dropped.
    DepthGuard depth(this);
    m_pItems->ClearList();
    SetLastItem(nullptr);
    bool whole = true;
    while (stream->GetDataRest() > 0) {
        CSWFItem* record = nullptr;
        // A record that cannot be created aborts the whole read.
        if (!CreateItem(record, m_ItemClassID)) return false;
        // The size field is not needed: each record ends where its script
        // ends, and the sizes are recomputed on writing.
        stream->GetU16();
        const uint32_t start = stream->GetPosition();
        const bool read = ItemReadSWF(stream, record);
        // A record without conditions and without a script can only be the
        // last bytes of the body: it closes the list.
        if (read && record->IsEmpty() && stream->GetPosition() - start == ConditionBytes) {
            // The closing record is kept apart as the last item and is not appended to the list.
            m_pLastItem = record;
            break;
        }
        Append(record);
        // A record that failed to read is still appended, and reading goes on; the failure shows
        // only in the result.
        whole = whole && read;
    }
    // A record read in part cannot be written back as it was.
    return CheckDataLow(this, stream) && whole;
}

bool CButtonCondActionsItem::WriteSWF(CSWFStream* stream) {
    // Trailing null entries are trimmed so that the size-0 marker falls on the last record
    // actually written.
    int last = GetSize() - 1;
    while (last >= 0 && GetAt(last) == nullptr) --last;
    for (int i = 0; i <= last; ++i) {
        CSWFItem* record = GetAt(i);
        if (record == nullptr) continue;
        // Each record goes to a scratch stream first so its length is known before its size field
        // is written. Messages go to the caller's sink.
        CSWFStream bytes;
        bytes.m_pMessages = stream->m_pMessages;
        if (!ItemWriteSWF(&bytes, record)) return false;
        // The size leads from this record's size field to the next record;
        // the last record has none to lead to.
        const uint32_t size = i < last ? bytes.GetSize() + 2 : 0;
        // A record over 65533 bytes would push the size past 16 bits, so the write is refused on
        // that record.
        if (!FitsUnsigned(size, 16)) return record->RefuseWrite();
        if (!stream->WriteU16(static_cast<uint16_t>(size)) || !stream->WriteBuf(bytes.GetData(), bytes.GetSize()))
            return false;
    }
    return stream->NotOverrun();
}

// DefineButton.

CDefineButtonTag::CDefineButtonTag(CSWFObject* owner, uint8_t)
    : CTag(owner, ButtonStyle),
      m_pCharacters(new CButtonRecordsItem(owner, ButtonStyle)),
      m_pActions(new CActionsItem(owner, NoItemStyle)) {}

CDefineButtonTag::~CDefineButtonTag() {
    delete m_pCharacters;
    delete m_pActions;
}

void CDefineButtonTag::SetCharacters(const CButtonRecordsItem* characters) {
    CopyIfGiven(characters, m_pCharacters, m_pOwner, m_Style);
}

void CDefineButtonTag::SetActions(const CActionsItem* actions) {
    CopyIfGiven(actions, m_pActions, m_pOwner, NoItemStyle);
}

bool CDefineButtonTag::ReadSWF(CSWFStream* stream) {
    m_CharacterID = stream->GetU16();
    // The style is set again before each read so the records use the first layout whatever style
    // they held before.
    m_pCharacters->SetItemStyle(m_Style);
    // The script takes the rest of the body after the state records.
    return m_pCharacters->ReadSWF(stream) && m_pActions->ReadSWF(stream);
}

bool CDefineButtonTag::WriteSWF(CSWFStream* stream) {
    // The style is set again before writing so the records use the first layout.
    m_pCharacters->SetItemStyle(m_Style);
    return stream->WriteU16(m_CharacterID) && m_pCharacters->WriteSWF(stream) && m_pActions->WriteSWF(stream);
}

void CDefineButtonTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CDefineButtonTag>(copy);
    if (target == nullptr) return;
    target->m_CharacterID = m_CharacterID;
    target->SetCharacters(m_pCharacters);
    target->SetActions(m_pActions);
}

// DefineButton2.

CDefineButton2Tag::CDefineButton2Tag(CSWFObject* owner, uint8_t)
    : CTag(owner, Button2Style),
      m_pCharacters(new CButtonRecordsItem(owner, Button2Style)),
      m_pActions(new CButtonCondActionsItem(owner, Button2Style)) {}

CDefineButton2Tag::~CDefineButton2Tag() {
    delete m_pCharacters;
    delete m_pActions;
}

void CDefineButton2Tag::SetCharacters(const CButtonRecordsItem* characters) {
    CopyIfGiven(characters, m_pCharacters, m_pOwner, m_Style);
}

void CDefineButton2Tag::SetActions(const CButtonCondActionsItem* actions) {
    CopyIfGiven(actions, m_pActions, m_pOwner, m_Style);
}

bool CDefineButton2Tag::ReadSWF(CSWFStream* stream) {
    const uint32_t start = stream->GetPosition();
    m_CharacterID = stream->GetU16();
    m_Reserved = 0;
    CheckReserved(this, stream, Button2ReservedBits, &m_Reserved, 0);
    m_TrackAsMenu = stream->GetBool();
    // An offset of 0 means there are no condition records; the list is emptied either way.
    const uint16_t actionOffset = stream->GetU16();
    m_pCharacters->SetItemStyle(m_Style);
    if (!m_pCharacters->ReadSWF(stream)) return false;
    bool read = true;
    m_pActions->SetEmpty();
    if (actionOffset != 0) {
        // The offset counts from the offset field, which sits 3 bytes after the tag start. For
        // example, start 100 and offset 40 put the conditions at 143.
        const uint64_t conditions = uint64_t{start} + ActionOffsetField + actionOffset;
        // Conditions that overlap the state records would read the same bytes twice.
        if (conditions < stream->GetPosition()) return false;
        // An offset past the end of the state records skips the bytes in between.
        stream->SetPosition(conditions);
        read = m_pActions->ReadSWF(stream);
    }
    // Leftover bytes only raise a warning; they do not change the result.
    if (stream->GetDataRest() > 0) Report(MessageCode::RestTooLarge, 0, MessageLevel::Warning);
    return read;
}

bool CDefineButton2Tag::WriteSWF(CSWFStream* stream) {
    if (!FitsUnsigned(m_Reserved, Button2ReservedBits)) return RefuseWrite();
    const uint32_t start = stream->GetPosition();
    if (!stream->WriteU16(m_CharacterID) || !stream->WriteBits(m_Reserved, Button2ReservedBits) ||
        !WriteFlag(stream, m_TrackAsMenu) || !stream->WriteU16(0))
        return false;
    m_pCharacters->SetItemStyle(m_Style);
    if (!m_pCharacters->WriteSWF(stream)) return false;
    // With no conditions the placeholder stays 0, which reading takes as no condition records.
    if (m_pActions->IsEmpty()) return true;
    const uint32_t end = stream->GetPosition();
    // For example, start 100 and state records ending at 150 give 150 - 100 - 3 = 47, written at
    // position 103.
    const uint32_t actionOffset = end - start - ActionOffsetField;
    if (!FitsUnsigned(actionOffset, 16)) return RefuseWrite();
    stream->SetPosition(uint64_t{start} + ActionOffsetField);
    const bool patched = stream->WriteU16(static_cast<uint16_t>(actionOffset));
    // The stream is moved back to the end so the conditions follow the state records.
    stream->SetPosition(end);
    return patched && m_pActions->WriteSWF(stream);
}

void CDefineButton2Tag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CDefineButton2Tag>(copy);
    if (target == nullptr) return;
    target->m_CharacterID = m_CharacterID;
    target->m_TrackAsMenu = m_TrackAsMenu;
    target->m_Reserved = m_Reserved;
    target->SetCharacters(m_pCharacters);
    target->SetActions(m_pActions);
}

// DefineButtonCxform.

CDefineButtonCXFormTag::CDefineButtonCXFormTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pButtonColorTransform(new CCXFormItem(owner, NoItemStyle)) {}

CDefineButtonCXFormTag::~CDefineButtonCXFormTag() { delete m_pButtonColorTransform; }

void CDefineButtonCXFormTag::SetButtonColorTransform(const CCXFormItem* transform) {
    CopyIfGiven(transform, m_pButtonColorTransform, m_pOwner, m_Style);
}

bool CDefineButtonCXFormTag::ReadSWF(CSWFStream* stream) {
    m_CharacterID = stream->GetU16();
    // This tag's transform carries no alpha, unlike the transforms in DefineButton2 records.
    m_pButtonColorTransform->m_HasAlpha = false;
    return m_pButtonColorTransform->ReadSWF(stream);
}

bool CDefineButtonCXFormTag::WriteSWF(CSWFStream* stream) {
    m_pButtonColorTransform->m_HasAlpha = false;
    return stream->WriteU16(m_CharacterID) && m_pButtonColorTransform->WriteSWF(stream);
}

void CDefineButtonCXFormTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineButtonCXFormTag>(copy)) {
        target->m_CharacterID = m_CharacterID;
        target->SetButtonColorTransform(m_pButtonColorTransform);
    }
}

// DefineButtonSound.

const std::array<CDefineButtonSoundTag::State, 4> CDefineButtonSoundTag::States = {{
    {&CDefineButtonSoundTag::m_ButtonSoundChar0, &CDefineButtonSoundTag::m_pButtonSoundInfo0},
    {&CDefineButtonSoundTag::m_ButtonSoundChar1, &CDefineButtonSoundTag::m_pButtonSoundInfo1},
    {&CDefineButtonSoundTag::m_ButtonSoundChar2, &CDefineButtonSoundTag::m_pButtonSoundInfo2},
    {&CDefineButtonSoundTag::m_ButtonSoundChar3, &CDefineButtonSoundTag::m_pButtonSoundInfo3},
}};

// All four sound info items are created up front, whether or not their state has a sound.
CDefineButtonSoundTag::CDefineButtonSoundTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style),
      m_pButtonSoundInfo0(new CSoundInfoItem(owner, style)),
      m_pButtonSoundInfo1(new CSoundInfoItem(owner, style)),
      m_pButtonSoundInfo2(new CSoundInfoItem(owner, style)),
      m_pButtonSoundInfo3(new CSoundInfoItem(owner, style)) {}

CDefineButtonSoundTag::~CDefineButtonSoundTag() {
    // Each slot is deleted through the same table that pairs it with its sound ID.
    for (const State& state : States) delete (this->*state.info);
}

// The slot is taken by reference so the one helper serves all four pointers and the copy in
// MakeCopy.
void CDefineButtonSoundTag::SetButtonSoundInfo(CSoundInfoItem*& slot, const CSoundInfoItem* info) {
    CopyIfGiven(info, slot, m_pOwner, m_Style);
}

void CDefineButtonSoundTag::SetButtonSoundInfo0(const CSoundInfoItem* info) {
    SetButtonSoundInfo(m_pButtonSoundInfo0, info);
}
void CDefineButtonSoundTag::SetButtonSoundInfo1(const CSoundInfoItem* info) {
    SetButtonSoundInfo(m_pButtonSoundInfo1, info);
}
void CDefineButtonSoundTag::SetButtonSoundInfo2(const CSoundInfoItem* info) {
    SetButtonSoundInfo(m_pButtonSoundInfo2, info);
}
void CDefineButtonSoundTag::SetButtonSoundInfo3(const CSoundInfoItem* info) {
    SetButtonSoundInfo(m_pButtonSoundInfo3, info);
}

bool CDefineButtonSoundTag::ReadSWF(CSWFStream* stream) {
    m_CharacterID = stream->GetU16();
    for (const State& state : States) {
        // Each state is a 16-bit sound ID, followed by sound information only when the ID is
        // nonzero.
        this->*state.sound = stream->GetU16();
        // The sound information's own result does not decide: the stream's does.
        if (this->*state.sound != 0) (this->*state.info)->ReadSWF(stream);
    }
    return stream->NotOverrun();
}

bool CDefineButtonSoundTag::WriteSWF(CSWFStream* stream) {
    if (!stream->WriteU16(m_CharacterID)) return false;
    for (const State& state : States) {
        if (!stream->WriteU16(this->*state.sound)) return false;
        // The write follows the same rule as the read: an ID of 0 writes no sound information.
        if (this->*state.sound != 0 && !(this->*state.info)->WriteSWF(stream)) return false;
    }
    return stream->NotOverrun();
}

void CDefineButtonSoundTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CDefineButtonSoundTag>(copy);
    if (target == nullptr) return;
    target->m_CharacterID = m_CharacterID;
    for (const State& state : States) {
        target->*state.sound = this->*state.sound;
        // The information is copied even for an ID of 0, so it comes back if an ID is set on the
        // copy later.
        target->SetButtonSoundInfo(target->*state.info, this->*state.info);
    }
}
