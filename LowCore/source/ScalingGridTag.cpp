/*
 * Reads, writes and copies a DefineScalingGrid tag. The tag is a 16-bit character id followed by
 * the grid rectangle. The tag owns that rectangle and deletes it with itself.
 */
#include "ScalingGridTag.h"

#include "SWFStream.h"

CDefineScalingGridTag::CDefineScalingGridTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pSplitter(new CRectItem(owner, style)) {}

CDefineScalingGridTag::~CDefineScalingGridTag() { delete m_pSplitter; }

void CDefineScalingGridTag::SetSplitter(const CRectItem* splitter) {
    CopyIfGiven(splitter, m_pSplitter, m_pOwner, m_Style);
}

bool CDefineScalingGridTag::ReadSWF(CSWFStream* stream) {
    m_CharacterID = stream->GetU16();
    // The id comes before the rectangle, and WriteSWF keeps the same order.
    return m_pSplitter->ReadSWF(stream);
}

bool CDefineScalingGridTag::WriteSWF(CSWFStream* stream) {
    return stream->WriteU16(m_CharacterID) && m_pSplitter->WriteSWF(stream);
}

void CDefineScalingGridTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineScalingGridTag>(copy)) {
        target->m_CharacterID = m_CharacterID;
        target->SetSplitter(m_pSplitter);
    }
}
