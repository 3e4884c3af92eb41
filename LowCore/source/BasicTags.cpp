/*
 * Holds a tag body that is not parsed as raw bytes. Reading sizes the dump to whatever remains of
 * the body, writing emits the dump, and copying duplicates it into the new tag.
 */
#include "BasicTags.h"

#include "SWFStream.h"

CUnKnownTag::CUnKnownTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pData(new CDumpItem(owner, NoItemStyle)) {}

CUnKnownTag::~CUnKnownTag() { delete m_pData; }

bool CUnKnownTag::ReadSWF(CSWFStream* stream) {
    // GetDataRest can be negative after an overrun. Clamping it to 0 keeps the uint32_t cast from
    // turning it into a huge reading size.
    m_pData->SetReadingSize(static_cast<uint32_t>(std::max<int64_t>(0, stream->GetDataRest())));
    return m_pData->ReadSWF(stream);
}

bool CUnKnownTag::WriteSWF(CSWFStream* stream) { return m_pData->WriteSWF(stream); }

void CUnKnownTag::SetData(const CDumpItem* data) { CopyIfGiven(data, m_pData, m_pOwner, m_Style); }

void CUnKnownTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CUnKnownTag>(copy)) target->SetData(m_pData);
}
