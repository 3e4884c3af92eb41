// The actions whose operands count bytes through the script: the branch
// offset of If and Jump, and the block sizes of With, Try, DefineFunction
// and DefineFunction2, whose blocks are the actions that follow the record
// in the same list.
//
// Each byte count has a target index and a validity flag beside it. The
// action list (ActionsItem.h) turns the counts into the indices of the
// actions they reach when it reads a script, and back into bytes from the
// sizes the actions have when it writes it, so the branches stay right when
// actions change size in between. A branch built here rather than read has
// target index 0 and a set flag: whoever builds one sets the index.
#pragma once

#include <array>

#include "RegisterParams.h"
#include "StringItems.h"

// If and Jump, which share their record.
class CBranchAction : public CAction {
public:
    using CAction::CAction;
    int GetClassID() const override = 0;
    bool ReadSWF(CSWFStream* stream) override;
    // An offset beyond the signed 16-bit field fails the write.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    int32_t m_BranchOffset = 0;  // from the end of this record, as in the record
    uint32_t m_BranchIndex = 0;
    bool m_BranchIndexValid = true;
};

class CJumpAction final : public CBranchAction {
public:
    using CBranchAction::CBranchAction;
    int GetClassID() const override { return ClassId::CJumpAction; }
};

class CIfAction final : public CBranchAction {
public:
    using CBranchAction::CBranchAction;
    int GetClassID() const override { return ClassId::CIfAction; }
};

class CWithAction : public CAction {
public:
    using CAction::CAction;
    int GetClassID() const override { return ClassId::CWithAction; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint16_t m_BlockSize = 0;
    uint16_t m_BlockSizeIndex = 0;  // the first action after the block
    bool m_BlockSizeIndexValid = true;
};

class CDefineFunctionAction : public CAction {
public:
    CDefineFunctionAction(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineFunctionAction() override;
    int GetClassID() const override { return ClassId::CDefineFunctionAction; }
    // Name, parameter names, code size; stops at the first part that fails.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetName(const C0TrmStringItem* name);
    void SetParams(const C0TrmStringsItem* params);

    C0TrmStringItem* m_pName;
    C0TrmStringsItem* m_pParams;
    uint16_t m_CodeSize = 0;
    uint16_t m_CodeSizeIndex = 0;  // the first action after the body
    bool m_CodeSizeIndexValid = true;
};

class CDefineFunction2Action : public CAction {
public:
    CDefineFunction2Action(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineFunction2Action() override;
    int GetClassID() const override { return ClassId::CDefineFunction2Action; }
    bool ReadSWF(CSWFStream* stream) override;
    // The parameter count written is the number of parameters held.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetName(const C0TrmStringItem* name);
    void SetParams(const CRegisterParamS* params);

    C0TrmStringItem* m_pName;  // empty for an anonymous function
    uint16_t m_NumParams = 0;
    uint8_t m_RegisterCount = 0;
    bool m_PreloadParentFlag = false;
    bool m_PreloadRootFlag = false;
    bool m_SuppressSuperFlag = false;
    bool m_PreloadSuperFlag = false;
    bool m_SuppressArgumentsFlag = false;
    bool m_PreloadArgumentsFlag = false;
    bool m_SuppressThisFlag = false;
    bool m_PreloadThisFlag = false;
    uint32_t m_Reserved = 0;  // 7 bits, kept as read
    bool m_PreloadGlobalFlag = false;
    CRegisterParamS* m_pParams;
    uint16_t m_CodeSize = 0;
    uint16_t m_CodeSizeIndex = 0;  // the first action after the body
    bool m_CodeSizeIndexValid = true;
};

class CTryAction : public CAction {
public:
    CTryAction(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CTryAction() override;
    int GetClassID() const override { return ClassId::CTryAction; }
    // The catch register or the catch name follows the sizes, by its flag.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetCatchName(const C0TrmStringItem* name);

    uint32_t m_Reserved = 0;  // 5 bits, kept as read
    bool m_CatchInRegisterFlag = false;
    bool m_FinallyBlockFlag = false;
    bool m_CatchBlockFlag = false;
    uint16_t m_TrySize = 0;
    uint16_t m_CatchSize = 0;
    uint16_t m_FinallySize = 0;
    // The first actions after the try, the catch and the finally block; an
    // absent block ends where the one before it ends.
    uint16_t m_TrySizeIndex = 0;
    uint16_t m_CatchSizeIndex = 0;
    uint16_t m_FinallySizeIndex = 0;
    bool m_TrySizeIndexValid = true;
    bool m_CatchSizeIndexValid = true;
    bool m_FinallySizeIndexValid = true;
    C0TrmStringItem* m_pCatchName;
    uint8_t m_CatchRegister = 0;
};

// The byte counts of a branch-carrying action as the action list converts
// them. Try's three blocks follow one another: each size counts from the end
// of the block before it, the first from the end of the action.
struct BranchField {
    int64_t size = 0;
    int64_t index = 0;  // the action the count reaches
    bool valid = true;  // whether the index may be used
};

struct BranchFields {
    int count = 0;             // 0 for every other action
    bool signedSizes = false;  // If and Jump: an offset that may go back
    uint8_t indexBits = 16;    // width the indices are kept to
    std::array<BranchField, 3> fields{};
};

BranchFields GetBranchFields(CAction* action);
// Stores the indices and validity flags; the byte counts stay.
void SetBranchTargets(CAction* action, const BranchFields& branches);
// Stores the byte counts; false, and nothing stored, when a count does not
// fit its 16-bit field: it is never written wrapped.
bool SetBranchSizes(CAction* action, const BranchFields& branches);
