// The parameters of a DefineFunction2 action: each names the register that
// receives the argument and the argument's name.
#pragma once

#include "StringItems.h"

class CRegisterParam : public CSWFItem {
public:
    CRegisterParam(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CRegisterParam() override;
    int GetClassID() const override { return ClassId::CRegisterParam; }
    // U8 register, then the NUL-terminated name.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetTrmString(const C0TrmStringItem* name);

    C0TrmStringItem* m_pTrmString;
    uint8_t m_Register = 0;
};

// The DefineFunction2 action reads and writes the count itself and sets it
// (SetCount) before the list is read.
class CRegisterParamS : public CSWFItemsDefineCountable {
public:
    CRegisterParamS(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CRegisterParamS; }
    // A body that ends before the count is met fails the list; no parameter
    // is made up for the missing ones.
    bool GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int classId) override;
};
