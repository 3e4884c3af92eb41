// Script byte code of the later virtual machine, kept as bytes.
#pragma once

#include "DumpItem.h"
#include "StringItems.h"

class CDoAbcTag : public CTag {
public:
    CDoAbcTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDoAbcTag() override;
    int GetClassID() const override { return ClassId::CDoAbcTag; }
    // The whole body is the byte code.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetData(const CDumpItem* data);

    CDumpItem* m_pData;
};

// Flags and a name before the byte code.
class CDoAbc2Tag : public CDoAbcTag {
public:
    CDoAbc2Tag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDoAbc2Tag() override;
    int GetClassID() const override { return ClassId::CDoAbc2Tag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetName(const C0TrmStringItem* name);

    C0TrmStringItem* m_pName;
    uint32_t m_Flags = 0;
};
