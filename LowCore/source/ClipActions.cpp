/*
 * Reads, writes and copies the clip-event scripts attached to a placed sprite. CClipActionsItem
 * reads a reserved U16, then the union of all events, then the record list. Each
 * CClipActionsRecordItem reads its own events, a U32 size, an optional key code and a script,
 * taking the key code and script from a sub-stream bounded by that size. Events are held twice: as
 * 19 bool members and as the integer m_Flags. The EventBits table links each bool to its bit, and
 * ApplyFlags and ApplyEvents copy one form into the other. The owning document's version picks the
 * 16-bit or 32-bit form.
 */
#include "ClipActions.h"

#include <algorithm>
#include <array>

#include "ActionsItem.h"
#include "Document.h"
#include "SWFStream.h"

namespace {

// SetFlags32 drops every bit outside this mask, so 0x80001 keeps only the Load event and becomes
// 0x1.
constexpr uint32_t UsedEvents = 0x7FFFF;  // bits 0-18
constexpr uint32_t NarrowEvents = 0xFFFF;
// The first movie version whose event bits take 32 bits.
constexpr uint8_t FirstWideVersion = 6;

// A pointer-to-member to one event bool, paired with that event's bit number, so GetFlags and
// ApplyEvents can handle all events in one loop.
struct EventBit {
    bool CClipEventFlagsItem::*flag;
    uint8_t bit;
};

// Each bit from 0 to 18 appears exactly once. The order of entries has no effect on the result.
constexpr std::array<EventBit, 19> EventBits = {{
    {&CClipEventFlagsItem::m_ClipEventConstruct, 18},
    {&CClipEventFlagsItem::m_ClipEventKeyPress, 17},
    {&CClipEventFlagsItem::m_ClipEventDragOut, 16},
    {&CClipEventFlagsItem::m_ClipEventDragOver, 15},
    {&CClipEventFlagsItem::m_ClipEventRollOut, 14},
    {&CClipEventFlagsItem::m_ClipEventRollOver, 13},
    {&CClipEventFlagsItem::m_ClipEventReleaseOutside, 12},
    {&CClipEventFlagsItem::m_ClipEventRelease, 11},
    {&CClipEventFlagsItem::m_ClipEventPress, 10},
    {&CClipEventFlagsItem::m_ClipEventInitialize, 9},
    {&CClipEventFlagsItem::m_ClipEventData, 8},
    {&CClipEventFlagsItem::m_ClipEventKeyUp, 7},
    {&CClipEventFlagsItem::m_ClipEventKeyDown, 6},
    {&CClipEventFlagsItem::m_ClipEventMouseUp, 5},
    {&CClipEventFlagsItem::m_ClipEventMouseDown, 4},
    {&CClipEventFlagsItem::m_ClipEventMouseMove, 3},
    {&CClipEventFlagsItem::m_ClipEventUnload, 2},
    {&CClipEventFlagsItem::m_ClipEventEnterFrame, 1},
    {&CClipEventFlagsItem::m_ClipEventLoad, 0},
}};

}  // namespace

// Event flags.

uint32_t CClipEventFlagsItem::GetFlags() const {
    // Built only from the bools; m_Flags is not read. For example, Load and KeyPress give 1 | 1 <<
    // 17 = 0x20001.
    uint32_t flags = 0;
    for (const EventBit& e : EventBits)
        if (this->*e.flag) flags |= uint32_t{1} << e.bit;
    return flags;
}

void CClipEventFlagsItem::ApplyEvents() {
    // Sets each of the 19 bools from its bit. Bits above 18 in m_Flags are ignored.
    for (const EventBit& e : EventBits) this->*e.flag = ((m_Flags >> e.bit) & 1u) != 0;
}

void CClipEventFlagsItem::SetFlags16(uint16_t flags) {
    // Rebuilds m_Flags from the bools first, so the comparison below sees any bool edited directly
    // rather than a stale integer.
    ApplyFlags();
    // Only the low 16 bits are compared. For example, with Construct and Load set (0x40001),
    // SetFlags16(0x1) returns here and Construct stays set. SetFlags16(0x2) stores 0x2, which
    // clears Construct.
    if ((m_Flags & NarrowEvents) == flags) return;
    m_Flags = flags;
    ApplyEvents();
}

void CClipEventFlagsItem::SetFlags32(uint32_t flags) {
    ApplyFlags();
    // Both sides are masked, so a difference only in bits 19-31 counts as equal and changes
    // nothing.
    if ((m_Flags & UsedEvents) == (flags & UsedEvents)) return;
    m_Flags = flags & UsedEvents;
    ApplyEvents();
}

bool CClipEventFlagsItem::UsesWideFlags() const {
    // An item with no owner, or whose owner is not a CSWF document, uses the 16-bit form.
    if (m_pOwner == nullptr || m_pOwner->GetClassID() != ClassId::CSWF) return false;
    return static_cast<const CSWF*>(m_pOwner)->m_pHeader->m_Version >= FirstWideVersion;
}

bool CClipEventFlagsItem::ReadSWF(CSWFStream* stream) {
    if (UsesWideFlags())
        SetFlags32(stream->GetU32());
    else
        SetFlags16(stream->GetU16());
    // Keeps the bools in step with m_Flags on the early-return paths of SetFlags16 and SetFlags32
    // as well.
    ApplyEvents();
    // The Get calls give no status of their own, so whether the read ran past the data is checked
    // here.
    return stream->NotOverrun();
}

bool CClipEventFlagsItem::WriteSWF(CSWFStream* stream) {
    // The bools are the source of truth and may have been changed since the last sync, so m_Flags
    // is rebuilt before it is written.
    ApplyFlags();
    if (UsesWideFlags()) return stream->WriteU32(m_Flags) && stream->NotOverrun();
    if ((m_Flags & ~NarrowEvents) != 0) return RefuseWrite(m_Flags);
    return stream->WriteU16(static_cast<uint16_t>(m_Flags)) && stream->NotOverrun();
}

void CClipEventFlagsItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    // The flags go through SetFlags32 so that the target's m_Flags and its bools are both set. In
    // the 16-bit form no bits are lost, since GetFlags never exceeds bit 18.
    if (auto* target = CopyTarget<CClipEventFlagsItem>(copy)) target->SetFlags32(GetFlags());
}

// Clip action record.

CClipActionsRecordItem::CClipActionsRecordItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style),
      m_pEventFlags(new CClipEventFlagsItem(owner, NoItemStyle)),
      m_pActions(new CActionsItem(owner, NoItemStyle)) {}

// Both sub-items are created in the constructor and owned here. Setters copy into them rather than
// replacing the pointers.
CClipActionsRecordItem::~CClipActionsRecordItem() {
    delete m_pEventFlags;
    delete m_pActions;
}

// Only the events decide emptiness. A record with no events is read and written as the list
// terminator, even if it holds a script.
bool CClipActionsRecordItem::IsEmpty() const { return m_pEventFlags->IsEmpty(); }

void CClipActionsRecordItem::SetEmpty() {
    m_pEventFlags->SetEmpty();
    m_pActions->SetEmpty();
}

void CClipActionsRecordItem::SetEventFlags(const CClipEventFlagsItem* flags) {
    CopyIfGiven(flags, m_pEventFlags, m_pOwner, m_Style);
}

void CClipActionsRecordItem::SetActions(const CActionsItem* actions) {
    CopyIfGiven(actions, m_pActions, m_pOwner, m_Style);
}

bool CClipActionsRecordItem::ReadSWF(CSWFStream* stream) {
    if (!m_pEventFlags->ReadSWF(stream)) return false;
    // The terminator is just the zero event bits; no size or script follows it.
    if (IsEmpty()) return true;
    uint32_t size = 0;
    if (!stream->ReadU32(&size)) return false;
    if (size == 0) return true;
    // The script is read from a view of the record's bytes, which never
    // reaches beyond the data, whatever the size says.
    const uint32_t rest = static_cast<uint32_t>(std::max<int64_t>(0, stream->GetDataRest()));
    // For example, a size of 100 with 40 bytes left gives a view of 40 bytes. The outer stream
    // still skips 100, and the read fails below.
    const uint32_t viewed = std::min(size, rest);
    CSWFStream record;
    // The sub-stream shares the outer stream's message sink, so reports from the script go to the
    // same place.
    record.m_pMessages = stream->m_pMessages;
    record.Assign(stream->GetCurrent(), viewed);
    // The outer stream always advances by the declared size, however many bytes the key code and
    // script consume, so the next record starts where the size says.
    stream->SetPosition(uint64_t{stream->GetPosition()} + size);
    if (viewed < size) return false;
    // When the KeyPress event is set, the key code is the record's first byte. A size of 1 with
    // KeyPress set yields just the key code, and the check below returns true.
    if (m_pEventFlags->m_ClipEventKeyPress) m_KeyCode = record.GetU8();
    // A record holding only its key code has no script, as one of size 0.
    if (record.GetDataRest() == 0) return true;
    return m_pActions->ReadSWF(&record);
}

bool CClipActionsRecordItem::WriteSWF(CSWFStream* stream) {
    if (!m_pEventFlags->WriteSWF(stream)) return false;
    if (IsEmpty()) return true;
    // The key code and script are built in a temporary stream first, so their total length is
    // known before the U32 size is written.
    CSWFStream record;
    record.m_pMessages = stream->m_pMessages;
    // The key code is written only when KeyPress is set, mirroring ReadSWF.
    if (m_pEventFlags->m_ClipEventKeyPress && !record.WriteU8(m_KeyCode)) return false;
    if (!m_pActions->WriteSWF(&record)) return false;
    return stream->WriteU32(record.GetSize()) && stream->WriteBuf(record.GetData(), record.GetSize());
}

void CClipActionsRecordItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CClipActionsRecordItem>(copy)) {
        // The key code is copied directly; the flags and script are copied through the setters
        // into the target's own sub-items.
        target->m_KeyCode = m_KeyCode;
        target->SetEventFlags(m_pEventFlags);
        target->SetActions(m_pActions);
    }
}

CClipActionsRecordsItem::CClipActionsRecordsItem(CSWFObject* owner, uint8_t style)
    : CWholeRecordsList<CSWFItemsUnCountable>(owner, style) {
    // Entries of this list are created with the class id of CClipActionsRecordItem.
    m_ItemClassID = ClassId::CClipActionsRecordItem;
}

// Clip actions.

CClipActionsItem::CClipActionsItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style),
      m_pAllEventFlags(new CClipEventFlagsItem(owner, NoItemStyle)),
      m_pClipActionsRecords(new CClipActionsRecordsItem(owner, NoItemStyle)) {}

// Both sub-items are created in the constructor and owned here.
CClipActionsItem::~CClipActionsItem() {
    delete m_pAllEventFlags;
    delete m_pClipActionsRecords;
}

void CClipActionsItem::SetAllEventFlags(const CClipEventFlagsItem* flags) {
    CopyIfGiven(flags, m_pAllEventFlags, m_pOwner, m_Style);
}

void CClipActionsItem::SetClipActionsRecords(const CClipActionsRecordsItem* records) {
    CopyIfGiven(records, m_pClipActionsRecords, m_pOwner, m_Style);
}

bool CClipActionsItem::ReadSWF(CSWFStream* stream) {
    const uint16_t reserved = stream->GetU16();
    // A non-zero reserved value is only reported, as a hint; reading carries on.
    if (reserved != 0) Report(MessageCode::InvalidReserved, reserved, MessageLevel::Hint);
    // The union of events comes first, then the records. Reading stops at the first failure.
    return m_pAllEventFlags->ReadSWF(stream) && m_pClipActionsRecords->ReadSWF(stream);
}

bool CClipActionsItem::WriteSWF(CSWFStream* stream) {
    // The same order as ReadSWF.
    return stream->WriteU16(0) && m_pAllEventFlags->WriteSWF(stream) && m_pClipActionsRecords->WriteSWF(stream);
}

void CClipActionsItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CClipActionsItem>(copy)) {
        target->SetAllEventFlags(m_pAllEventFlags);
        target->SetClipActionsRecords(m_pClipActionsRecords);
    }
}
