/*
 * Reads, writes and copies the operands of the actions whose records carry a body, one method set
 * per class. Read from a list, each ReadSWF gets a stream holding only its record's body. A false
 * return makes the list keep the whole record as a CUnKnownAction. Actions holding strings, string
 * lists or byte blocks create those children in the constructor and delete them in the destructor,
 * and setters replace their content through CopyIfGiven. Every MakeCopy here first lets CAction
 * build the copy, then fills in its own fields on the target CopyTarget returns.
 */
#include "ActionsWithOperands.h"

#include <algorithm>

#include "SWFStream.h"

namespace {

// A child built for an action: the action's owner, no layout variant.
C0TrmStringItem* NewString(const CSWFObject* action) { return new C0TrmStringItem(action->m_pOwner, NoItemStyle); }

}  // namespace

bool ReadCountedStrings(C0TrmStringsItem* strings, CSWFStream* body) {
    DepthGuard depth(strings);
    // Clearing first keeps a second read from appending to the strings of the first.
    strings->SetEmpty();
    uint16_t count = 0;
    // The U16 count comes first, and a body too short for it fails at once.
    if (!body->ReadU16(&count)) return false;
    for (uint32_t read = 0; read < count; ++read) {
        // Stops before a string with no byte left. With a count of 3 and data ending after the
        // first string, 2 missing strings are reported.
        if (body->GetDataRest() <= 0) {
            strings->Report(MessageCode::ReadPastEnd, count - read, MessageLevel::Error);
            return false;
        }
        CSWFItem* string = nullptr;
        const bool whole = strings->GetSWFItem(body, string, strings->m_ItemClassID);
        // A partly read string is still appended, so what was read stays in the list.
        if (string != nullptr) strings->Append(string);
        if (!whole) return false;
    }
    return true;
}

// The only operand is a U16 frame number.
bool CGoToFrameAction::ReadSWF(CSWFStream* stream) { return stream->ReadU16(&m_Frame); }
bool CGoToFrameAction::WriteSWF(CSWFStream* stream) { return stream->WriteU16(m_Frame); }
void CGoToFrameAction::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CGoToFrameAction>(copy)) target->m_Frame = m_Frame;
}

CGetURLAction::CGetURLAction(CSWFObject* owner, uint8_t style)
    : CAction(owner, style), m_pURL(NewString(this)), m_pTarget(NewString(this)) {}

CGetURLAction::~CGetURLAction() {
    delete m_pURL;
    delete m_pTarget;
}

// The URL comes first, then the target, each a terminated string.
bool CGetURLAction::ReadSWF(CSWFStream* stream) {
    return ReadAnnouncedString(m_pURL, stream) && ReadAnnouncedString(m_pTarget, stream);
}
bool CGetURLAction::WriteSWF(CSWFStream* stream) { return m_pURL->WriteSWF(stream) && m_pTarget->WriteSWF(stream); }

void CGetURLAction::SetURL(const C0TrmStringItem* url) { CopyIfGiven(url, m_pURL, m_pOwner, m_Style); }

void CGetURLAction::SetTarget(const C0TrmStringItem* target) { CopyIfGiven(target, m_pTarget, m_pOwner, m_Style); }

void CGetURLAction::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CGetURLAction>(copy)) {
        target->SetURL(m_pURL);
        target->SetTarget(m_pTarget);
    }
}

bool CStoreRegister2Action::ReadSWF(CSWFStream* stream) { return stream->ReadU8(&m_Register); }
bool CStoreRegister2Action::WriteSWF(CSWFStream* stream) { return stream->WriteU8(m_Register); }
void CStoreRegister2Action::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CStoreRegister2Action>(copy)) target->m_Register = m_Register;
}

CConstantPoolAction::CConstantPoolAction(CSWFObject* owner, uint8_t style)
    : CAction(owner, style),
      m_pConstantPool(new C0TrmStringsItem(owner, NoItemStyle)),
      m_pDumpProtect(new CDumpItem(owner, NoItemStyle)) {}

CConstantPoolAction::~CConstantPoolAction() {
    delete m_pConstantPool;
    delete m_pDumpProtect;
}

bool CConstantPoolAction::ReadSWF(CSWFStream* stream) {
    // Drops the extra bytes of a previous read, so a body without them leaves this empty.
    m_pDumpProtect->SetEmpty();
    const bool read = ReadCountedStrings(m_pConstantPool, stream);
    // Bytes after the counted strings are kept even when the pool read failed, and are written
    // back after the pool.
    if (const int64_t rest = stream->GetDataRest(); rest > 0) {
        m_pDumpProtect->SetReadingSize(static_cast<uint32_t>(rest));
        m_pDumpProtect->ReadSWF(stream);
    }
    // The result reflects the pool read alone; keeping the extra bytes never fails the action.
    return read;
}

bool CConstantPoolAction::WriteSWF(CSWFStream* stream) {
    if (!m_pConstantPool->WriteSWF(stream)) return false;
    // When nothing was kept, only the pool is written.
    return m_pDumpProtect->IsEmpty() || m_pDumpProtect->WriteSWF(stream);
}

void CConstantPoolAction::SetConstantPool(const C0TrmStringsItem* pool) {
    CopyIfGiven(pool, m_pConstantPool, m_pOwner, m_Style);
}

void CConstantPoolAction::SetDumpProtect(const CDumpItem* dump) {
    CopyIfGiven(dump, m_pDumpProtect, m_pOwner, m_Style);
}

void CConstantPoolAction::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CConstantPoolAction>(copy)) {
        target->SetConstantPool(m_pConstantPool);
        target->SetDumpProtect(m_pDumpProtect);
    }
}

bool CWaitForFrameAction::ReadSWF(CSWFStream* stream) {
    // Neither read returns a status; NotOverrun tells whether the three bytes were there.
    m_Frame = stream->GetU16();
    m_SkipCount = stream->GetU8();
    return stream->NotOverrun();
}

bool CWaitForFrameAction::WriteSWF(CSWFStream* stream) {
    // Writes the same two fields in the same order: U16 frame, then U8 skip count.
    return stream->WriteU16(m_Frame) && stream->WriteU8(m_SkipCount);
}

void CWaitForFrameAction::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CWaitForFrameAction>(copy)) {
        target->m_Frame = m_Frame;
        target->m_SkipCount = m_SkipCount;
    }
}

CSetTargetAction::CSetTargetAction(CSWFObject* owner, uint8_t style)
    : CAction(owner, style), m_pTargetName(NewString(this)) {}

CSetTargetAction::~CSetTargetAction() { delete m_pTargetName; }

// The operand is one string, read the same way as GetURLAction's strings.
bool CSetTargetAction::ReadSWF(CSWFStream* stream) { return ReadAnnouncedString(m_pTargetName, stream); }
bool CSetTargetAction::WriteSWF(CSWFStream* stream) { return m_pTargetName->WriteSWF(stream); }

void CSetTargetAction::SetTargetName(const C0TrmStringItem* name) {
    CopyIfGiven(name, m_pTargetName, m_pOwner, m_Style);
}

void CSetTargetAction::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CSetTargetAction>(copy)) target->SetTargetName(m_pTargetName);
}

CGoToLabelAction::CGoToLabelAction(CSWFObject* owner, uint8_t style)
    : CAction(owner, style), m_pLabelName(NewString(this)) {}

CGoToLabelAction::~CGoToLabelAction() { delete m_pLabelName; }

bool CGoToLabelAction::ReadSWF(CSWFStream* stream) { return ReadAnnouncedString(m_pLabelName, stream); }
// Only the label string is written; this action has no other operand.
bool CGoToLabelAction::WriteSWF(CSWFStream* stream) { return m_pLabelName->WriteSWF(stream); }

void CGoToLabelAction::SetLabelName(const C0TrmStringItem* name) { CopyIfGiven(name, m_pLabelName, m_pOwner, m_Style); }

void CGoToLabelAction::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CGoToLabelAction>(copy)) target->SetLabelName(m_pLabelName);
}

// The skip count is this action's only operand.
bool CWaitForFrame2Action::ReadSWF(CSWFStream* stream) { return stream->ReadU8(&m_SkipCount); }
bool CWaitForFrame2Action::WriteSWF(CSWFStream* stream) { return stream->WriteU8(m_SkipCount); }
void CWaitForFrame2Action::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CWaitForFrame2Action>(copy)) target->m_SkipCount = m_SkipCount;
}

// One byte of flags, kept whole.
bool CGetURL2Action::ReadSWF(CSWFStream* stream) { return stream->ReadU8(&m_Flags); }
bool CGetURL2Action::WriteSWF(CSWFStream* stream) { return stream->WriteU8(m_Flags); }
void CGetURL2Action::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CGetURL2Action>(copy)) target->m_Flags = m_Flags;
}

bool CGoToFrame2Action::ReadSWF(CSWFStream* stream) {
    // One byte holds 6 reserved bits, then the scene-bias flag, then the play flag. A U16 scene
    // bias follows only when its flag is set.
    CheckReserved(this, stream, 6, &m_Reserved, 0);
    m_SceneBiasFlag = stream->GetBool();
    m_PlayFlag = stream->GetBool();
    // Without the flag, m_SceneBias keeps whatever value it held before.
    if (m_SceneBiasFlag) m_SceneBias = stream->GetU16();
    return stream->NotOverrun();
}

bool CGoToFrame2Action::WriteSWF(CSWFStream* stream) {
    // The reserved value is checked before any bit is written, so a refusal leaves no partial byte
    // in the stream.
    if (!FitsUnsigned(m_Reserved, 6)) return false;
    if (!stream->WriteBits(m_Reserved, 6) || !stream->WriteBits(m_SceneBiasFlag, 1) ||
        !stream->WriteBits(m_PlayFlag, 1))
        return false;
    // A set flag adds two bytes after the flag byte.
    return !m_SceneBiasFlag || stream->WriteU16(m_SceneBias);
}

void CGoToFrame2Action::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CGoToFrame2Action>(copy)) {
        target->m_Reserved = m_Reserved;
        target->m_SceneBiasFlag = m_SceneBiasFlag;
        target->m_PlayFlag = m_PlayFlag;
        // The scene bias is copied even when its flag is clear.
        target->m_SceneBias = m_SceneBias;
    }
}

CPushAction::CPushAction(CSWFObject* owner, uint8_t style)
    : CAction(owner, style), m_pData(new CPushArrayItems(owner, NoItemStyle)) {}

CPushAction::~CPushAction() { delete m_pData; }

// The whole body is the pushed values, parsed by CPushArrayItems.
bool CPushAction::ReadSWF(CSWFStream* stream) { return m_pData->ReadSWF(stream); }
bool CPushAction::WriteSWF(CSWFStream* stream) { return m_pData->WriteSWF(stream); }

void CPushAction::SetData(const CPushArrayItems* values) { CopyIfGiven(values, m_pData, m_pOwner, m_Style); }

void CPushAction::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CPushAction>(copy)) target->SetData(m_pData);
}

CUnKnownAction::CUnKnownAction(CSWFObject* owner, uint8_t style)
    : CAction(owner, style), m_pData(new CDumpItem(owner, NoItemStyle)) {}

CUnKnownAction::~CUnKnownAction() { delete m_pData; }

bool CUnKnownAction::ReadSWF(CSWFStream* stream) {
    // Takes every byte left in the body. A negative rest, as after an overrun, is clamped to 0.
    m_pData->SetReadingSize(static_cast<uint32_t>(std::max<int64_t>(0, stream->GetDataRest())));
    // The read fails when the body had already run past its end.
    return m_pData->ReadSWF(stream) && stream->NotOverrun();
}

// Writes the held bytes unchanged, so the record goes back with the body it was read with.
bool CUnKnownAction::WriteSWF(CSWFStream* stream) { return m_pData->WriteSWF(stream); }

void CUnKnownAction::SetData(const CDumpItem* data) { CopyIfGiven(data, m_pData, m_pOwner, m_Style); }

void CUnKnownAction::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    // The target gets a copy of the byte block through SetData.
    if (auto* target = CopyTarget<CUnKnownAction>(copy)) target->SetData(m_pData);
}
