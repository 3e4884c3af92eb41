// The actions whose record carries operands, apart from those whose
// operands reach through the script (BlockActions.h): frame and URL
// navigation, registers, the constant pool, Push, and CUnKnownAction, which
// keeps the body of an action code no class knows as bytes.
//
// Each action reads its operands from the record body the action list hands
// over and writes them into a scratch body the list frames afterwards.
#pragma once

#include "DumpItem.h"
#include "PushValues.h"
#include "StringItems.h"

class CGoToFrameAction : public CAction {
public:
    using CAction::CAction;
    int GetClassID() const override { return ClassId::CGoToFrameAction; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint16_t m_Frame = 0;
};

class CGetURLAction : public CAction {
public:
    CGetURLAction(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CGetURLAction() override;
    int GetClassID() const override { return ClassId::CGetURLAction; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetURL(const C0TrmStringItem* url);
    void SetTarget(const C0TrmStringItem* target);

    C0TrmStringItem* m_pURL;
    C0TrmStringItem* m_pTarget;
};

// The StoreRegister record: copies the top of the stack into a register.
class CStoreRegister2Action : public CAction {
public:
    using CAction::CAction;
    int GetClassID() const override { return ClassId::CStoreRegister2Action; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint8_t m_Register = 0;
};

// The strings Push refers to by index. Bytes that follow the strings inside
// the record (some protectors hide data there) are kept and written back.
class CConstantPoolAction : public CAction {
public:
    CConstantPoolAction(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CConstantPoolAction() override;
    int GetClassID() const override { return ClassId::CConstantPoolAction; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetConstantPool(const C0TrmStringsItem* pool);
    void SetDumpProtect(const CDumpItem* dump);

    C0TrmStringsItem* m_pConstantPool;
    CDumpItem* m_pDumpProtect;
};

class CWaitForFrameAction : public CAction {
public:
    using CAction::CAction;
    int GetClassID() const override { return ClassId::CWaitForFrameAction; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint16_t m_Frame = 0;
    // Counts actions, not bytes: kept as read whatever happens around it.
    uint8_t m_SkipCount = 0;
};

class CSetTargetAction : public CAction {
public:
    CSetTargetAction(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CSetTargetAction() override;
    int GetClassID() const override { return ClassId::CSetTargetAction; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetTargetName(const C0TrmStringItem* name);

    C0TrmStringItem* m_pTargetName;
};

class CGoToLabelAction : public CAction {
public:
    CGoToLabelAction(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CGoToLabelAction() override;
    int GetClassID() const override { return ClassId::CGoToLabelAction; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetLabelName(const C0TrmStringItem* name);

    C0TrmStringItem* m_pLabelName;
};

class CWaitForFrame2Action : public CAction {
public:
    using CAction::CAction;
    int GetClassID() const override { return ClassId::CWaitForFrame2Action; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint8_t m_SkipCount = 0;
};

class CGetURL2Action : public CAction {
public:
    using CAction::CAction;
    int GetClassID() const override { return ClassId::CGetURL2Action; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // Kept whole, reserved bits included: send-variables method in the top
    // two bits, load-target and load-variables at the bottom.
    uint8_t m_Flags = 0;
};

class CGoToFrame2Action : public CAction {
public:
    using CAction::CAction;
    int GetClassID() const override { return ClassId::CGoToFrame2Action; }
    bool ReadSWF(CSWFStream* stream) override;
    // The scene bias is written only while its flag is set.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint32_t m_Reserved = 0;  // 6 bits, kept as read
    bool m_SceneBiasFlag = false;
    bool m_PlayFlag = false;
    uint16_t m_SceneBias = 0;
};

class CPushAction : public CAction {
public:
    CPushAction(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CPushAction() override;
    int GetClassID() const override { return ClassId::CPushAction; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetData(const CPushArrayItems* values);

    CPushArrayItems* m_pData;
};

class CUnKnownAction : public CAction {
public:
    CUnKnownAction(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CUnKnownAction() override;
    int GetClassID() const override { return ClassId::CUnKnownAction; }
    // Takes the whole body.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetData(const CDumpItem* data);

    CDumpItem* m_pData;
};

// Reads a U16 count and that many NUL-terminated strings into `strings`
// (ConstantPool, function parameters). When the body ends before the count
// is met the read fails and `strings` holds only what was read: no string
// is made up for the missing ones.
bool ReadCountedStrings(C0TrmStringsItem* strings, CSWFStream* body);
