/*
 * Turns a script's action records into action objects and back, holding branch byte counts as
 * action indices in between. A read makes two passes over the same bytes. ScanRecords first frames
 * every record without parsing it, filling m_ActionStarts. Then the base list read calls
 * GetSWFItem for each record, whose ItemReadSWF converts byte counts to indices against that
 * table. A write rebuilds m_ActionStarts with MeasureRecords and turns indices back into counts
 * just before each record is written. m_SurplusBytes carries bytes found beyond an action's
 * operands from a read to a later write or copy.
 */
#include "ActionsItem.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ActionsWithOperands.h"
#include "BlockActions.h"
#include "SWFStream.h"

namespace {

// The records whose code is below this carry neither length nor body.
constexpr uint8_t FirstCodeWithBody = 0x80;
// The largest body a record's U16 length field can count.
constexpr uint32_t MaxBodySize = 0xFFFF;
// The End record is its code byte alone, since its code is below FirstCodeWithBody.
constexpr int64_t EndRecordSize = 1;

// clang-format off
constexpr std::array<std::pair<uint8_t, int>, 100> CodeClasses = {{
    {0x00, ClassId::CEndAction},           {0x04, ClassId::CNextFrameAction},
    {0x05, ClassId::CPreviousFrameAction}, {0x06, ClassId::CPlayAction},
    {0x07, ClassId::CStopAction},          {0x08, ClassId::CToggleQualityAction},
    {0x09, ClassId::CStopSoundsAction},    {0x0A, ClassId::CAddAction},
    {0x0B, ClassId::CSubtractAction},      {0x0C, ClassId::CMultiplyAction},
    {0x0D, ClassId::CDivideAction},        {0x0E, ClassId::CEqualsAction},
    {0x0F, ClassId::CLessAction},          {0x10, ClassId::CAndAction},
    {0x11, ClassId::COrAction},            {0x12, ClassId::CNotAction},
    {0x13, ClassId::CStringEqualsAction},  {0x14, ClassId::CStringLengthAction},
    {0x15, ClassId::CStringExtractAction}, {0x17, ClassId::CPopAction},
    {0x18, ClassId::CToIntegerAction},     {0x1C, ClassId::CGetVariableAction},
    {0x1D, ClassId::CSetVariableAction},   {0x20, ClassId::CSetTarget2Action},
    {0x21, ClassId::CStringAddAction},     {0x22, ClassId::CGetPropertyAction},
    {0x23, ClassId::CSetPropertyAction},   {0x24, ClassId::CCloneSpriteAction},
    {0x25, ClassId::CReMoveSpriteAction},  {0x26, ClassId::CTraceAction},
    {0x27, ClassId::CStartDragAction},     {0x28, ClassId::CEndDragAction},
    {0x29, ClassId::CStringLessAction},    {0x2A, ClassId::CThrowAction},
    {0x2B, ClassId::CCastOpAction},        {0x2C, ClassId::CImplementsOpAction},
    {0x30, ClassId::CRandomNumberAction},  {0x31, ClassId::CMBStringLengthAction},
    {0x32, ClassId::CCharToASCIIAction},   {0x33, ClassId::CASCIIToCharAction},
    {0x34, ClassId::CGetTimeAction},       {0x35, ClassId::CMBStringExtractAction},
    {0x36, ClassId::CMBCharToASCIIAction}, {0x37, ClassId::CMBASCIIToCharAction},
    {0x3A, ClassId::CDeleteAction},        {0x3B, ClassId::CDelete2Action},
    {0x3C, ClassId::CDefineLocalAction},   {0x3D, ClassId::CCallFunctionAction},
    {0x3E, ClassId::CReturnAction},        {0x3F, ClassId::CModuloAction},
    {0x40, ClassId::CNewObjectAction},     {0x41, ClassId::CDefineLocal2Action},
    {0x42, ClassId::CInitArrayAction},     {0x43, ClassId::CInitObjectAction},
    {0x44, ClassId::CTypeOfAction},        {0x45, ClassId::CTargetPathAction},
    {0x46, ClassId::CEnumerateAction},     {0x47, ClassId::CAdd2Action},
    {0x48, ClassId::CLess2Action},         {0x49, ClassId::CEquals2Action},
    {0x4A, ClassId::CToNumberAction},      {0x4B, ClassId::CToStringAction},
    {0x4C, ClassId::CPushDuplicateAction}, {0x4D, ClassId::CStackSwapAction},
    {0x4E, ClassId::CGetMemberAction},     {0x4F, ClassId::CSetMemberAction},
    {0x50, ClassId::CIncrementAction},     {0x51, ClassId::CDecrementAction},
    {0x52, ClassId::CCallMethodAction},    {0x53, ClassId::CNewMethodAction},
    {0x54, ClassId::CInstanceOfAction},    {0x55, ClassId::CEnumerate2Action},
    {0x60, ClassId::CBitAndAction},        {0x61, ClassId::CBitOrAction},
    {0x62, ClassId::CBitXorAction},        {0x63, ClassId::CBitLShiftAction},
    {0x64, ClassId::CBitRShiftAction},     {0x65, ClassId::CBitURShiftAction},
    {0x66, ClassId::CStrictEqualsAction},  {0x67, ClassId::CGreaterAction},
    {0x68, ClassId::CStringGreaterAction}, {0x69, ClassId::CExtendsAction},
    {0x81, ClassId::CGoToFrameAction},     {0x83, ClassId::CGetURLAction},
    {0x87, ClassId::CStoreRegister2Action}, {0x88, ClassId::CConstantPoolAction},
    {0x8A, ClassId::CWaitForFrameAction},  {0x8B, ClassId::CSetTargetAction},
    {0x8C, ClassId::CGoToLabelAction},     {0x8D, ClassId::CWaitForFrame2Action},
    {0x8E, ClassId::CDefineFunction2Action}, {0x8F, ClassId::CTryAction},
    {0x94, ClassId::CWithAction},          {0x96, ClassId::CPushAction},
    {0x99, ClassId::CJumpAction},          {0x9A, ClassId::CGetURL2Action},
    {0x9B, ClassId::CDefineFunctionAction}, {0x9D, ClassId::CIfAction},
    {0x9E, ClassId::CCallAction},          {0x9F, ClassId::CGoToFrame2Action},
}};
// clang-format on

constexpr std::array<int, 256> ActionClasses = [] {
    // One slot per code byte, built at compile time. Every slot starts as CUnKnownAction and the
    // listed pairs overwrite theirs, so 0x07 gives CStopAction while the unlisted 0x16 stays
    // CUnKnownAction.
    std::array<int, 256> classes{};
    classes.fill(ClassId::CUnKnownAction);
    for (const auto& [code, classId] : CodeClasses) classes[code] = classId;
    return classes;
}();

}  // namespace

CActionsItem::CActionsItem(CSWFObject* owner, uint8_t style) : CSWFItemsUnCountable(owner, style) {
    m_ItemClassID = ClassId::CAction;
}

int CActionsItem::GetActionClass(uint8_t code) {
    const int classId = ActionClasses[code];
    // A listed code whose class CanBuild refuses still gets a class, so its record is read as
    // bytes.
    return CanBuild(classId) ? classId : ClassId::CUnKnownAction;
}

bool CActionsItem::IsLastItem(const CSWFItem* item) const {
    return item == nullptr || item->GetClassID() == ClassId::CEndAction;
}

int CActionsItem::Add(int code) {
    // Codes beyond one byte are refused with 0. The action keeps the requested code even as a
    // CUnKnownAction, so it writes that code back.
    if (code < 0 || code > 0xFF) return 0;
    CSWFItem* item = nullptr;
    if (!CreateItem(item, GetActionClass(static_cast<uint8_t>(code)))) return 0;
    static_cast<CAction*>(item)->m_Code = static_cast<uint8_t>(code);
    return m_pItems->AddObject(item);
}

void CActionsItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItemsUnCountable::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CActionsItem>(copy);
    // m_SurplusBytes is keyed by this list's own action pointers. Each entry is therefore re-keyed
    // to the copy's action at the same position.
    if (target == nullptr || m_SurplusBytes.empty()) return;
    // The copy holds copies of the actions in the same order.
    for (int i = 0, j = 0; i < GetSize() && j < target->GetSize(); ++i) {
        const CSWFItem* action = GetAt(i);
        // A null slot is skipped without advancing j, so the pairing counts only non-null actions.
        if (action == nullptr) continue;
        if (const auto* surplus = SurplusOf(action)) target->m_SurplusBytes[target->GetAt(j)] = *surplus;
        ++j;
    }
}

const std::vector<uint8_t>* CActionsItem::SurplusOf(const CSWFItem* action) const {
    const auto found = m_SurplusBytes.find(action);
    return found != m_SurplusBytes.end() ? &found->second : nullptr;
}

// Byte offsets and target indices.

bool CActionsItem::ByteOffset(long from, long to, int64_t& offset) const {
    // The table has one entry more than the records, so indices 0 to N are valid, N being the End
    // record.
    const long records = static_cast<long>(m_ActionStarts.size()) - 1;
    if (from < 0 || from >= records || to < 0 || to >= records) return false;
    // The offset is counted from the end of `from`, which is the start of `from + 1`. With records
    // of 1, 5 and 1 bytes the starts are [0, 1, 6, 7, 8]. From 0 to 2 gives 6 - 1 = 5; from 2 to 0
    // gives 0 - 7 = -7.
    offset = m_ActionStarts[static_cast<size_t>(to)] - m_ActionStarts[static_cast<size_t>(from + 1)];
    return true;
}

long CActionsItem::GetBranchOffset(long from, long to) const {
    int64_t offset = 0;
    ByteOffset(from, to, offset);
    return offset;
}

long CActionsItem::GetIndexOffset(long from, long offset) const {
    const long records = static_cast<long>(m_ActionStarts.size()) - 1;
    if (from < 0 || from >= records) return 0;
    // The list's whole length, End record included.
    const int64_t length = m_ActionStarts.back();
    if (offset > length || offset < -length) return 0;
    const int64_t target = m_ActionStarts[static_cast<size_t>(from + 1)] + offset;
    const auto begin = m_ActionStarts.begin();
    // With starts [0, 1, 6, 7, 8] and from 2 (ending at byte 7), offset -3 targets byte 4.
    // upper_bound over starts 0 to 2 finds 6 at index 2, so the result is 1, the record spanning
    // bytes 1 to 5.
    if (offset < 0) {
        // The last record starting at or before the target byte.
        const auto after = std::upper_bound(begin, begin + from + 1, target);
        return after == begin ? 0 : static_cast<long>(after - begin) - 1;
    }
    // The first record starting at or after the target, the End record at the latest.
    const auto at = std::lower_bound(begin + from + 1, begin + records, target);
    return at == begin + records ? 0 : static_cast<long>(at - begin);
}

void CActionsItem::IndexBranches(CAction* action, long from) {
    BranchFields branches = GetBranchFields(action);
    if (branches.count == 0) return;
    // Keeps the index within the indexBits width of the field that stores it.
    const int64_t indexMask = (int64_t{1} << branches.indexBits) - 1;
    // Fields are consecutive blocks. Each target is counted from the action's end plus the sizes
    // of the fields before it.
    int64_t blockEnd = 0;
    for (int k = 0; k < branches.count; ++k) {
        BranchField& field = branches.fields[k];
        blockEnd += field.size;
        field.index = GetIndexOffset(from, blockEnd) & indexMask;
        int64_t reached = 0;
        // An index is accepted only if it leads back to exactly the counted byte. With the starts
        // above, a count of 3 from action 0 gives index 2, which reaches 5 bytes, not 3, so the
        // field is reported and marked invalid.
        field.valid = ByteOffset(from, field.index, reached) && reached == blockEnd;
        if (!field.valid) action->Report(MessageCode::BranchOffset, action->m_Code, MessageLevel::Warning);
    }
    SetBranchTargets(action, branches);
}

bool CActionsItem::HoldsBranchKeptAsRead() {
    const int64_t endIndex = GetSize();
    for (int i = 0; i < GetSize(); ++i) {
        auto* action = static_cast<CAction*>(GetAt(i));
        if (action == nullptr) continue;
        const BranchFields branches = GetBranchFields(action);
        for (int k = 0; k < branches.count; ++k) {
            const BranchField& field = branches.fields[k];
            // One such field anywhere makes the whole list write in read sizes. Index N is in
            // range, as it names End.
            if (!field.valid || field.index < 0 || field.index > endIndex) return true;
        }
    }
    return false;
}

bool CActionsItem::ResolveBranches(CAction* action, long index) {
    BranchFields branches = GetBranchFields(action);
    if (branches.count == 0) return true;
    int64_t blockEnd = 0;
    for (int k = 0; k < branches.count; ++k) {
        BranchField& field = branches.fields[k];
        // A count whose index may not be used keeps its size.
        int64_t reached = blockEnd + field.size;
        // A valid index outside the current table also falls back to the read size, because
        // ByteOffset then leaves `reached` as set.
        if (field.valid && !ByteOffset(index, field.index, reached))
            action->Report(MessageCode::BranchOffset, action->m_Code, MessageLevel::Warning);
        // Sizes are stored per field, relative to the end of the previous block, as IndexBranches
        // summed them.
        field.size = reached - blockEnd;
        blockEnd = reached;
    }
    if (SetBranchSizes(action, branches)) return true;
    return action->RefuseWrite();
}

// Reading.

void CActionsItem::ScanRecords(CSWFStream* stream) {
    m_ActionStarts.assign(1, 0);
    // A view of the bytes ahead, so the stream itself is left as it is.
    CSWFStream scan;
    scan.m_pMessages = stream->m_pMessages;
    if (const int64_t rest = stream->GetDataRest(); rest > 0)
        scan.Assign(stream->GetCurrent(), static_cast<uint32_t>(rest));
    for (;;) {
        const uint32_t start = scan.GetPosition();
        uint8_t code = 0;
        const bool framed = scan.GetNextAction(&code, nullptr);
        // The last entry is what the failed or End record took.
        m_ActionStarts.push_back(m_ActionStarts.back() + (scan.GetPosition() - start));
        // Stops at End (code 0) or at the first record that cannot be framed.
        if (!framed || code == 0) return;
    }
}

bool CActionsItem::ReadSWF(CSWFStream* stream) {
    // Surplus entries of an earlier read would otherwise reach a later write or copy.
    m_SurplusBytes.clear();
    // The table must exist before the base read, since each action's branches are indexed against
    // it as the action is read.
    ScanRecords(stream);
    return CSWFItemsUnCountable::ReadSWF(stream);
}

bool CActionsItem::GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int) {
    // A script that ends without End ends here, without reading past its data.
    if (stream->GetDataRest() == 0) return false;
    CSWFStream body;
    body.m_pMessages = stream->m_pMessages;
    uint8_t code = 0;
    // The record's body becomes a separate stream, so operand reads cannot run into the next
    // record.
    if (!stream->GetNextAction(&code, &body)) return false;
    if (!CreateItem(slot, GetActionClass(code))) return false;
    // The code is set before reading, so KeepRaw and unknown actions carry it.
    static_cast<CAction*>(slot)->m_Code = code;
    if (slot->GetClassID() == ClassId::CUnKnownAction) Report(MessageCode::UnknownAction, code, MessageLevel::Warning);
    // An action that could not be read whole is kept as the record it was.
    if (!ItemReadSWF(&body, slot)) KeepRaw(&body, slot);
    // True even when the operands failed, since the record was framed and kept.
    return true;
}

void CActionsItem::KeepRaw(CSWFStream* body, CSWFItem*& slot) {
    auto* raw = new CUnKnownAction(m_pOwner, m_Style);
    raw->m_Code = static_cast<CAction*>(slot)->m_Code;
    // Rewinds so the raw action holds the whole body, including operands already read.
    body->SetPosition(0);
    raw->ReadSWF(body);
    delete slot;
    slot = raw;
}

bool CActionsItem::ItemReadSWF(CSWFStream* body, CSWFItem* item) {
    if (!CSWFItemsUnCountable::ItemReadSWF(body, item)) return false;
    auto* action = static_cast<CAction*>(item);
    // Runs after the operands are read, because the byte counts are among them. GetSize() counts
    // the actions before this one, which is its index.
    IndexBranches(action, GetSize());
    if (const int64_t left = body->GetDataRest(); left > 0) {
        action->Report(MessageCode::RestTooLarge, left, MessageLevel::Warning);
        const uint8_t* rest = body->GetCurrent();
        m_SurplusBytes[action].assign(rest, rest + left);
    }
    return true;
}

// Writing.

void CActionsItem::MeasureRecords(bool keepReadSizes) {
    m_ActionStarts.assign(1, 0);
    for (int i = 0; i < GetSize(); ++i) {
        auto* action = static_cast<CAction*>(GetAt(i));
        int64_t size = 0;
        if (action != nullptr) {
            // The byte counts have fixed widths: the size does not depend on
            // the values they will get.
            CSWFStream body;
            action->WriteSWF(&body);
            const auto* surplus = keepReadSizes ? SurplusOf(action) : nullptr;
            size =
                action->m_Code < FirstCodeWithBody ? 1 : 3 + int64_t{body.GetSize()} + (surplus ? surplus->size() : 0);
        }
        m_ActionStarts.push_back(m_ActionStarts.back() + size);
    }
    m_ActionStarts.push_back(m_ActionStarts.back() + EndRecordSize);
}

bool CActionsItem::WriteSWF(CSWFStream* stream) {
    // Decided once and used both to measure and to write, so the measured sizes match the written
    // bytes.
    const bool keepReadSizes = HoldsBranchKeptAsRead();
    MeasureRecords(keepReadSizes);
    for (int i = 0; i < GetSize(); ++i) {
        auto* action = static_cast<CAction*>(GetAt(i));
        // Branch sizes are resolved just before each record, against the table measured from the
        // current actions. A null action stops the write.
        if (action == nullptr || !ResolveBranches(action, i)) return false;
        if (!WriteRecord(stream, action, keepReadSizes ? SurplusOf(action) : nullptr)) return false;
    }
    return PostLastItem(stream);
}

bool CActionsItem::PostSWFItem(CSWFStream* stream, CSWFItem* item) { return WriteRecord(stream, item, nullptr); }

bool CActionsItem::WriteRecord(CSWFStream* stream, CSWFItem* item, const std::vector<uint8_t>* surplus) {
    CSWFStream body;
    body.m_pMessages = stream->m_pMessages;
    if (!ItemWriteSWF(&body, item)) return false;
    const bool whole = surplus == nullptr || body.WriteBuf(surplus->data(), static_cast<uint32_t>(surplus->size()));
    const uint8_t code = static_cast<CAction*>(item)->m_Code;
    // A body longer than the length field counts, or behind a code that has
    // no length field, is never cut.
    const bool fits = code >= FirstCodeWithBody ? body.GetSize() <= MaxBodySize : body.GetSize() == 0;
    // For example, a code at or above 0x80 with a 70000-byte body exceeds 0xFFFF and goes to
    // RefuseWrite with that size.
    if (whole && fits && stream->AppendAction(code, &body)) return true;
    return item->RefuseWrite(body.GetSize());
}
