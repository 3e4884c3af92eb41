/*
 * Reads, writes and copies the action records whose operands count bytes: the If and Jump offset,
 * the With block size, the code size of both function definitions and Try's three block sizes.
 * ForEachBranchField is the only place that maps a class ID to those fields. GetBranchFields,
 * SetBranchTargets and SetBranchSizes all walk it, so the k-th entry of a BranchFields always
 * lines up with the k-th field of an action of the same class. Each MakeCopy calls its base
 * MakeCopy first and fills its own fields only when CopyTarget returns a target of its type.
 */
#include "BlockActions.h"

#include <type_traits>

#include "ActionsWithOperands.h"
#include "SWFStream.h"

namespace {

// The returned item belongs to the action's owner; the constructors that call this delete it in
// their destructors.
C0TrmStringItem* NewString(const CSWFObject* action) { return new C0TrmStringItem(action->m_pOwner, NoItemStyle); }

// The eight flags of DefineFunction2 in record order, most significant bit first.
constexpr std::array<bool CDefineFunction2Action::*, 8> Function2Flags = {
    &CDefineFunction2Action::m_PreloadParentFlag,     &CDefineFunction2Action::m_PreloadRootFlag,
    &CDefineFunction2Action::m_SuppressSuperFlag,     &CDefineFunction2Action::m_PreloadSuperFlag,
    &CDefineFunction2Action::m_SuppressArgumentsFlag, &CDefineFunction2Action::m_PreloadArgumentsFlag,
    &CDefineFunction2Action::m_SuppressThisFlag,      &CDefineFunction2Action::m_PreloadThisFlag,
};

// Calls visit(size, index, valid) for each byte count of a branch-carrying
// action, in block order; nothing for other actions.
template <class Visit>
void ForEachBranchField(CAction* action, Visit&& visit) {
    // The visitor is called with the fields themselves, so their types differ by class: If and
    // Jump pass an int32_t offset and a uint32_t index, while the others pass uint16_t for both.
    // GetBranchFields reads signedness and width from those types.
    switch (action->GetClassID()) {
        case ClassId::CIfAction:
        case ClassId::CJumpAction: {
            // If and Jump share the CBranchAction layout, so one case serves both. The cast
            // depends on the class ID agreeing with the object's type.
            auto* branch = static_cast<CBranchAction*>(action);
            visit(branch->m_BranchOffset, branch->m_BranchIndex, branch->m_BranchIndexValid);
            break;
        }
        case ClassId::CWithAction: {
            auto* with = static_cast<CWithAction*>(action);
            visit(with->m_BlockSize, with->m_BlockSizeIndex, with->m_BlockSizeIndexValid);
            break;
        }
        case ClassId::CDefineFunctionAction: {
            auto* function = static_cast<CDefineFunctionAction*>(action);
            visit(function->m_CodeSize, function->m_CodeSizeIndex, function->m_CodeSizeIndexValid);
            break;
        }
        case ClassId::CDefineFunction2Action: {
            auto* function = static_cast<CDefineFunction2Action*>(action);
            visit(function->m_CodeSize, function->m_CodeSizeIndex, function->m_CodeSizeIndexValid);
            break;
        }
        // Try visits its fields in try, catch, finally order, which is why BranchFields has
        // exactly three slots.
        case ClassId::CTryAction: {
            auto* block = static_cast<CTryAction*>(action);
            visit(block->m_TrySize, block->m_TrySizeIndex, block->m_TrySizeIndexValid);
            visit(block->m_CatchSize, block->m_CatchSizeIndex, block->m_CatchSizeIndexValid);
            visit(block->m_FinallySize, block->m_FinallySizeIndex, block->m_FinallySizeIndexValid);
            break;
        }
        default: break;
    }
}

}  // namespace

// Every visit of one action rewrites signedSizes and indexBits with the same values. For example,
// Jump gives count 1, signed sizes and 32 index bits. Try gives count 3, unsigned sizes and 16
// bits. An action with no such fields keeps count 0 and the struct defaults.
BranchFields GetBranchFields(CAction* action) {
    BranchFields branches;
    ForEachBranchField(action, [&branches](auto size, auto index, bool valid) {
        // The size is taken by value here, so decltype yields the field's plain type, not a
        // reference.
        branches.signedSizes = std::is_signed_v<decltype(size)>;
        branches.indexBits = static_cast<uint8_t>(sizeof(index) * 8);
        // count never exceeds 3, because Try visits the most fields.
        branches.fields[branches.count++] = {size, index, valid};
    });
    return branches;
}

// The branches argument must have come from an action of the same class. Otherwise k can run past
// count and read slots that were never filled.
void SetBranchTargets(CAction* action, const BranchFields& branches) {
    int k = 0;
    // The lambda binds references, so the assignments land in the action's own fields.
    ForEachBranchField(action, [&](auto&, auto& index, bool& valid) {
        // Kept to the width of the field; the caller has checked what it lost.
        index = static_cast<std::remove_reference_t<decltype(index)>>(branches.fields[k].index);
        valid = branches.fields[k].valid;
        ++k;
    });
}

// There are two passes: every size is checked before any is stored, so a rejected call leaves the
// action unchanged.
bool SetBranchSizes(CAction* action, const BranchFields& branches) {
    for (int k = 0; k < branches.count; ++k) {
        const int64_t size = branches.fields[k].size;
        // If and Jump are checked against the signed 16-bit range and the rest against the
        // unsigned one. For example, 40000 fails for Jump but passes for With, and -1 fails for
        // With.
        if (branches.signedSizes ? !FitsSigned(size, 16) : !FitsUnsigned(size, 16)) return false;
    }
    int k = 0;
    ForEachBranchField(action, [&](auto& size, auto&, bool&) {
        // The check above guarantees the cast to the 16-bit or 32-bit field drops nothing that the
        // record could hold.
        size = static_cast<std::remove_reference_t<decltype(size)>>(branches.fields[k++].size);
    });
    return true;
}

// GetS16 does not report failure itself; the stream's overrun state is tested once afterwards. The
// index fields are left untouched here.
bool CBranchAction::ReadSWF(CSWFStream* stream) {
    m_BranchOffset = stream->GetS16();
    return stream->NotOverrun();
}

bool CBranchAction::WriteSWF(CSWFStream* stream) {
    // The offset is held in 32 bits so a recomputed value can exceed the field. The range test
    // comes first so it is never cast and written wrapped.
    return FitsSigned(m_BranchOffset, 16) && stream->WriteS16(static_cast<int16_t>(m_BranchOffset));
}

// The index and its flag are copied too, so the copy reaches the same position in its own list.
void CBranchAction::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CBranchAction>(copy)) {
        target->m_BranchOffset = m_BranchOffset;
        target->m_BranchIndex = m_BranchIndex;
        target->m_BranchIndexValid = m_BranchIndexValid;
    }
}

// A With record is only the 16-bit block size; the block's actions follow in the list.
bool CWithAction::ReadSWF(CSWFStream* stream) { return stream->ReadU16(&m_BlockSize); }
bool CWithAction::WriteSWF(CSWFStream* stream) { return stream->WriteU16(m_BlockSize); }

void CWithAction::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CWithAction>(copy)) {
        target->m_BlockSize = m_BlockSize;
        target->m_BlockSizeIndex = m_BlockSizeIndex;
        target->m_BlockSizeIndexValid = m_BlockSizeIndexValid;
    }
}

// The name and the parameter list are created up front and owned by the action. Later setters copy
// into them rather than replacing them.
CDefineFunctionAction::CDefineFunctionAction(CSWFObject* owner, uint8_t style)
    : CAction(owner, style), m_pName(NewString(this)), m_pParams(new C0TrmStringsItem(owner, NoItemStyle)) {}

CDefineFunctionAction::~CDefineFunctionAction() {
    delete m_pName;
    delete m_pParams;
}

bool CDefineFunctionAction::ReadSWF(CSWFStream* stream) {
    // The fields are read in record order: name, counted parameter names, code size. The && stops
    // at the first part that fails.
    return m_pName->ReadSWF(stream) && ReadCountedStrings(m_pParams, stream) && stream->ReadU16(&m_CodeSize);
}

bool CDefineFunctionAction::WriteSWF(CSWFStream* stream) {
    return m_pName->WriteSWF(stream) && m_pParams->WriteSWF(stream) && stream->WriteU16(m_CodeSize);
}

void CDefineFunctionAction::SetName(const C0TrmStringItem* name) { CopyIfGiven(name, m_pName, m_pOwner, m_Style); }

void CDefineFunctionAction::SetParams(const C0TrmStringsItem* params) {
    CopyIfGiven(params, m_pParams, m_pOwner, m_Style);
}

void CDefineFunctionAction::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineFunctionAction>(copy)) {
        // The setters run on the target, so the copied name and parameters take the target's owner
        // and style.
        target->SetName(m_pName);
        target->SetParams(m_pParams);
        target->m_CodeSize = m_CodeSize;
        target->m_CodeSizeIndex = m_CodeSizeIndex;
        target->m_CodeSizeIndexValid = m_CodeSizeIndexValid;
    }
}

CDefineFunction2Action::CDefineFunction2Action(CSWFObject* owner, uint8_t style)
    : CAction(owner, style), m_pName(NewString(this)), m_pParams(new CRegisterParamS(owner, NoItemStyle)) {}

CDefineFunction2Action::~CDefineFunction2Action() {
    delete m_pName;
    delete m_pParams;
}

bool CDefineFunction2Action::ReadSWF(CSWFStream* stream) {
    // An unreadable name shows in the overrun of what follows.
    m_pName->ReadSWF(stream);
    // These Get calls keep going past the end of the stream. The overrun is tested once, before
    // the count is used to size the parameter reads.
    m_NumParams = stream->GetU16();
    m_RegisterCount = stream->GetU8();
    // Each flag takes one bit. With the 7 reserved bits and the global flag, the header after the
    // register count fills exactly two bytes (8 + 7 + 1 = 16).
    for (auto flag : Function2Flags) this->*flag = stream->GetBool();
    CheckReserved(this, stream, 7, &m_Reserved, 0);
    m_PreloadGlobalFlag = stream->GetBool();
    // Clearing first means a failed header leaves no parameters from an earlier read.
    m_pParams->SetEmpty();
    bool params = false;
    if (stream->NotOverrun()) {
        m_pParams->SetCount(m_NumParams);
        params = m_pParams->ReadSWF(stream);
    }
    // The code size is read even when the parameters failed; the return value then reports the
    // failure.
    m_CodeSize = stream->GetU16();
    return params && stream->NotOverrun();
}

bool CDefineFunction2Action::WriteSWF(CSWFStream* stream) {
    const int params = m_pParams->GetSize();
    // Both range checks run before the name is written, so a refused record writes nothing.
    if (params > 0xFFFF || !FitsUnsigned(m_Reserved, 7) || !m_pName->WriteSWF(stream)) return false;
    // As a side effect, writing brings m_NumParams into line with the parameters actually held.
    m_NumParams = static_cast<uint16_t>(params);
    bool written = stream->WriteU16(m_NumParams) && stream->WriteU8(m_RegisterCount);
    // Once a write fails, written stays false and the remaining bit writes are skipped.
    for (auto flag : Function2Flags) written = written && stream->WriteBits(this->*flag, 1);
    return written && stream->WriteBits(m_Reserved, 7) && stream->WriteBits(m_PreloadGlobalFlag, 1) &&
           m_pParams->WriteSWF(stream) && stream->WriteU16(m_CodeSize);
}

void CDefineFunction2Action::SetName(const C0TrmStringItem* name) { CopyIfGiven(name, m_pName, m_pOwner, m_Style); }

void CDefineFunction2Action::SetParams(const CRegisterParamS* params) {
    CopyIfGiven(params, m_pParams, m_pOwner, m_Style);
}

void CDefineFunction2Action::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CDefineFunction2Action>(copy);
    if (target == nullptr) return;
    target->SetName(m_pName);
    // m_NumParams is copied as stored, but WriteSWF recomputes it from the parameters anyway.
    target->m_NumParams = m_NumParams;
    target->m_RegisterCount = m_RegisterCount;
    for (auto flag : Function2Flags) target->*flag = this->*flag;
    target->m_Reserved = m_Reserved;
    target->m_PreloadGlobalFlag = m_PreloadGlobalFlag;
    target->SetParams(m_pParams);
    target->m_CodeSize = m_CodeSize;
    target->m_CodeSizeIndex = m_CodeSizeIndex;
    target->m_CodeSizeIndexValid = m_CodeSizeIndexValid;
}

// Only the catch name is heap-allocated; the register is a plain byte.
CTryAction::CTryAction(CSWFObject* owner, uint8_t style) : CAction(owner, style), m_pCatchName(NewString(this)) {}

CTryAction::~CTryAction() { delete m_pCatchName; }

bool CTryAction::ReadSWF(CSWFStream* stream) {
    // The 5 reserved bits and three flags make one byte, followed by the three 16-bit sizes.
    CheckReserved(this, stream, 5, &m_Reserved, 0);
    m_CatchInRegisterFlag = stream->GetBool();
    m_FinallyBlockFlag = stream->GetBool();
    m_CatchBlockFlag = stream->GetBool();
    m_TrySize = stream->GetU16();
    m_CatchSize = stream->GetU16();
    m_FinallySize = stream->GetU16();
    // Only one of the register or the name is read, so the other keeps whatever value it had
    // before.
    if (m_CatchInRegisterFlag) {
        m_CatchRegister = stream->GetU8();
        return stream->NotOverrun();
    }
    // An unterminated name shows in the overrun.
    return ReadAnnouncedString(m_pCatchName, stream) && stream->NotOverrun();
}

bool CTryAction::WriteSWF(CSWFStream* stream) {
    // The reserved value is checked before anything is written, so a refused record writes no
    // bytes.
    if (!FitsUnsigned(m_Reserved, 5)) return false;
    const bool written = stream->WriteBits(m_Reserved, 5) && stream->WriteBits(m_CatchInRegisterFlag, 1) &&
                         stream->WriteBits(m_FinallyBlockFlag, 1) && stream->WriteBits(m_CatchBlockFlag, 1) &&
                         stream->WriteU16(m_TrySize) && stream->WriteU16(m_CatchSize) &&
                         stream->WriteU16(m_FinallySize);
    if (!written) return false;
    // m_CatchInRegisterFlag selects what is written, just as it selected what was read.
    return m_CatchInRegisterFlag ? stream->WriteU8(m_CatchRegister) : m_pCatchName->WriteSWF(stream);
}

void CTryAction::SetCatchName(const C0TrmStringItem* name) { CopyIfGiven(name, m_pCatchName, m_pOwner, m_Style); }

void CTryAction::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAction::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CTryAction>(copy);
    if (target == nullptr) return;
    // The register and the name are both copied whatever the flag says, so flipping the flag on
    // the copy finds the old value there.
    target->m_Reserved = m_Reserved;
    target->m_CatchInRegisterFlag = m_CatchInRegisterFlag;
    target->m_FinallyBlockFlag = m_FinallyBlockFlag;
    target->m_CatchBlockFlag = m_CatchBlockFlag;
    target->m_TrySize = m_TrySize;
    target->m_CatchSize = m_CatchSize;
    target->m_FinallySize = m_FinallySize;
    target->m_TrySizeIndex = m_TrySizeIndex;
    target->m_CatchSizeIndex = m_CatchSizeIndex;
    target->m_FinallySizeIndex = m_FinallySizeIndex;
    target->m_TrySizeIndexValid = m_TrySizeIndexValid;
    target->m_CatchSizeIndexValid = m_CatchSizeIndexValid;
    target->m_FinallySizeIndexValid = m_FinallySizeIndexValid;
    target->SetCatchName(m_pCatchName);
    target->m_CatchRegister = m_CatchRegister;
}
