/*
 * Reads, writes and copies the two tags that carry byte code for the later virtual machine as an
 * opaque block. CDoAbcTag holds only the body bytes. CDoAbc2Tag puts a U32 flags word and a
 * terminated name before them. It handles that prefix itself and then defers to the base for the
 * bytes, so the order in the body is flags, name, bytes. Each tag owns its children, creating them
 * in its constructor and deleting them in its destructor.
 */
#include "AbcTags.h"

#include "BodyRest.h"

CDoAbcTag::CDoAbcTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pData(new CDumpItem(owner, NoItemStyle)) {}

CDoAbcTag::~CDoAbcTag() { delete m_pData; }

void CDoAbcTag::SetData(const CDumpItem* data) { CopyIfGiven(data, m_pData, m_pOwner, m_Style); }

bool CDoAbcTag::ReadSWF(CSWFStream* stream) { return ReadBodyRest(m_pData, stream); }

bool CDoAbcTag::WriteSWF(CSWFStream* stream) { return m_pData->WriteSWF(stream); }

void CDoAbcTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    // The base call builds the copy. The byte data is copied only onto a target CopyTarget accepts
    // as this class.
    if (auto* target = CopyTarget<CDoAbcTag>(copy)) target->SetData(m_pData);
}

CDoAbc2Tag::CDoAbc2Tag(CSWFObject* owner, uint8_t style)
    : CDoAbcTag(owner, style), m_pName(new C0TrmStringItem(owner, NoItemStyle)) {}

CDoAbc2Tag::~CDoAbc2Tag() { delete m_pName; }

void CDoAbc2Tag::SetName(const C0TrmStringItem* name) { CopyIfGiven(name, m_pName, m_pOwner, m_Style); }

// A name without its terminator fails the tag: written back, it would gain one.
bool CDoAbc2Tag::ReadSWF(CSWFStream* stream) {
    m_Flags = stream->GetU32();
    return m_pName->ReadSWF(stream) && CDoAbcTag::ReadSWF(stream);
}

bool CDoAbc2Tag::WriteSWF(CSWFStream* stream) {
    return stream->WriteU32(m_Flags) && m_pName->WriteSWF(stream) && CDoAbcTag::WriteSWF(stream);
}

void CDoAbc2Tag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CDoAbcTag::MakeCopy(owner, style, copy);
    // The base MakeCopy has already copied the byte data, so only the flags and name remain.
    if (auto* target = CopyTarget<CDoAbc2Tag>(copy)) {
        target->m_Flags = m_Flags;
        target->SetName(m_pName);
    }
}
