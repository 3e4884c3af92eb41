/*
 * Reads, writes and copies DefineFunction2 parameters. Each CRegisterParam owns a name string made
 * in the constructor and deleted in the destructor. CRegisterParamS reads as many parameters as
 * the count set on it beforehand.
 */
#include "RegisterParams.h"

#include "SWFStream.h"

CRegisterParam::CRegisterParam(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pTrmString(new C0TrmStringItem(owner, NoItemStyle)) {}

CRegisterParam::~CRegisterParam() { delete m_pTrmString; }

void CRegisterParam::SetTrmString(const C0TrmStringItem* name) { CopyIfGiven(name, m_pTrmString, m_pOwner, m_Style); }

void CRegisterParam::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CRegisterParam>(copy)) {
        target->SetTrmString(m_pTrmString);
        target->m_Register = m_Register;
    }
}

bool CRegisterParam::ReadSWF(CSWFStream* stream) {
    // GetU8 returns no status, so a missing register byte is caught only by the overrun check
    // after the name.
    m_Register = stream->GetU8();
    // The name reads as empty once the body has run out: the overrun decides.
    return m_pTrmString->ReadSWF(stream) && stream->NotOverrun();
}

bool CRegisterParam::WriteSWF(CSWFStream* stream) {
    return stream->WriteU8(m_Register) && m_pTrmString->WriteSWF(stream);
}

CRegisterParamS::CRegisterParamS(CSWFObject* owner, uint8_t style) : CSWFItemsDefineCountable(owner, style) {
    m_ItemClassID = ClassId::CRegisterParam;
}

bool CRegisterParamS::GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int classId) {
    // Checking before the base creates an element stops a short body with ReadPastEnd, instead of
    // building a parameter from no bytes.
    if (stream->GetDataRest() <= 0) {
        Report(MessageCode::ReadPastEnd, 0, MessageLevel::Error);
        return false;
    }
    return CSWFItemsDefineCountable::GetSWFItem(stream, slot, classId);
}
