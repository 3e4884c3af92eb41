/*
 * Implements the generic element lists. CSWFItems owns its elements and supplies element creation,
 * per-element read and write under the list's style, and copying. CSWFItemsUnCountable reads until
 * an element is recognised as the last item or reading stops; it writes that item, or a fresh
 * empty one, after the elements. CSWFItemsCountable reads the count that GetSWFItemsCount
 * supplies; subclasses take that count from the stream as a byte, a word, a byte escaping to a
 * word, or an encoded U32, or from a preset m_Count.
 */
#include "SWFItems.h"

#include "SWFStream.h"

namespace {

// Where the stream's cursor stands, to learn whether a read consumed anything.
struct StreamMark {
    // Records the bit position as well, so a read of only a few bits still counts as progress.
    explicit StreamMark(const CSWFStream* s) : position(s->GetPosition()), bit(s->GetBitPos()) {}
    bool Moved(const CSWFStream* s) const { return s->GetPosition() != position || s->GetBitPos() != bit; }
    uint32_t position;
    uint8_t bit;
};

// True when there is no sink, or when the last message was the CantRead that ItemReadSWF reports
// for an element. Any other last message, such as CantCreate, means the failure was not the
// element's own read.
bool LastFailureWasElementRead(const CSWFObject* list) {
    const CLowCoreInterface* sink = list->GetSink();
    return sink == nullptr || sink->m_LastCode == MessageCode::CantRead;
}

}  // namespace

CSWFItems::CSWFItems(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pItems(std::make_unique<CObjectList>(true)) {}

void CSWFItems::SetItemStyle(uint8_t style) {
    m_Style = style;
    // Style changes reach every element already in the list.
    m_pItems->SetItemsStyle(style);
}

void CSWFItems::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CSWFItems>(copy);
    if (target == nullptr) return;
    target->m_ItemClassID = m_ItemClassID;
    // The target is cleared first, so copying into an existing list replaces it. Elements are
    // copied with the target's owner and style, and a null or uncopied element is skipped.
    target->m_pItems->ClearList();
    for (int i = 0; i < GetSize(); ++i) {
        CSWFObject* element = nullptr;
        if (const CSWFItem* source = GetAt(i)) source->MakeCopy(target->m_pOwner, target->m_Style, element);
        if (element != nullptr) target->m_pItems->AddObject(element);
    }
}

bool CSWFItems::CreateItem(CSWFItem*& slot, int classId) {
    CSWFObject* created = nullptr;
    // On failure the slot is left as it was, and the list reports Fatal.
    if (!NewInstance(classId, created, m_pOwner, m_Style)) {
        Report(MessageCode::CantCreate, classId, MessageLevel::Fatal);
        return false;
    }
    slot = static_cast<CSWFItem*>(created);
    return true;
}

bool CSWFItems::DestroyItem(CSWFItem*& slot) {
    delete slot;
    slot = nullptr;
    return true;
}

bool CSWFItems::ItemReadSWF(CSWFStream* stream, CSWFItem* item) {
    // The list's style is set on the element before each read and write, so the element follows
    // the list's encoding.
    item->SetItemStyle(m_Style);
    if (item->ReadSWF(stream)) return true;
    // This CantRead is the code that LastFailureWasElementRead looks for.
    item->Report(MessageCode::CantRead, 0, MessageLevel::Error);
    return false;
}

bool CSWFItems::ItemWriteSWF(CSWFStream* stream, CSWFItem* item) {
    item->SetItemStyle(m_Style);
    if (item->WriteSWF(stream)) return true;
    return item->RefuseWrite();
}

bool CSWFItems::GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int classId) {
    return CreateItem(slot, classId) && ItemReadSWF(stream, slot);
}

bool CSWFItems::PostSWFItem(CSWFStream* stream, CSWFItem* item) { return ItemWriteSWF(stream, item); }

// Returns 0 when the element cannot be created, otherwise what AddObject returns.
int CSWFItems::Add(int) {
    CSWFItem* item = nullptr;
    if (!CreateItem(item, m_ItemClassID)) return 0;
    return m_pItems->AddObject(item);
}

bool CSWFItems::WriteItems(CSWFStream* stream) {
    for (int i = 0; i < GetSize(); ++i) {
        CSWFItem* item = GetAt(i);
        // Stops at the first null element or failed write; the elements before it are already in
        // the stream.
        if (item == nullptr || !PostSWFItem(stream, item)) return false;
    }
    return true;
}

CSWFItemsUnCountable::~CSWFItemsUnCountable() { delete m_pLastItem; }

void CSWFItemsUnCountable::SetItemStyle(uint8_t style) {
    CSWFItems::SetItemStyle(style);
    if (m_pLastItem != nullptr) m_pLastItem->SetItemStyle(style);
}

void CSWFItemsUnCountable::SetLastItem(const CSWFItem* item) {
    // Guards against copying the held item onto itself.
    if (item == m_pLastItem) return;
    CopyInto(item, m_pLastItem, m_pOwner, m_Style);
}

void CSWFItemsUnCountable::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItems::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CSWFItemsUnCountable>(copy)) target->SetLastItem(m_pLastItem);
}

void CSWFItemsUnCountable::MakeTerminator() {
    CSWFItem* terminator = nullptr;
    if (!CreateItem(terminator, m_ItemClassID)) return;
    terminator->SetEmpty();
    delete m_pLastItem;
    m_pLastItem = terminator;
}

bool CSWFItemsUnCountable::ReadSWF(CSWFStream* stream) {
    DepthGuard depth(this);
    m_pItems->ClearList();
    while (CheckDataLow(this, stream)) {
        const StreamMark mark(stream);
        CSWFItem* item = nullptr;
        const bool read = GetSWFItem(stream, item, m_ItemClassID);
        // An element that was not created, whose failure was not its own
        // read, or that failed without consuming anything ends the list.
        if (item == nullptr || (!read && (!LastFailureWasElementRead(this) || !mark.Moved(stream)))) {
            // The report goes on the element when one exists, otherwise on the list.
            const CSWFObject* source = item != nullptr ? static_cast<CSWFObject*>(item) : this;
            source->Report(MessageCode::CantReadTag, 0, MessageLevel::Message);
            delete item;
            break;
        }
        // The recognised last item replaces any held one, and the list ends there without making a
        // terminator.
        if (IsLastItem(item)) {
            delete m_pLastItem;
            m_pLastItem = item;
            return true;
        }
        // A record that consumed nothing would be read again forever.
        if (!mark.Moved(stream)) {
            delete item;
            break;
        }
        Append(item);
    }
    // Reached whenever no last item was read. A default empty terminator is made so that WriteSWF
    // still ends the list. The read returns true even after a broken element.
    MakeTerminator();
    return true;
}

bool CSWFItemsUnCountable::PostLastItem(CSWFStream* stream) {
    if (m_pLastItem != nullptr) return PostSWFItem(stream, m_pLastItem);
    // Without a held last item, a temporary empty terminator is written and then deleted.
    CSWFItem* terminator = nullptr;
    if (!CreateItem(terminator, m_ItemClassID)) return false;
    terminator->SetEmpty();
    const bool written = PostSWFItem(stream, terminator);
    delete terminator;
    return written;
}

bool CSWFItemsUnCountable::WriteSWF(CSWFStream* stream) { return WriteItems(stream) && PostLastItem(stream); }

// The base count is zero, so a plain countable list reads nothing.
bool CSWFItemsCountable::GetSWFItemsCount(CSWFStream*, uint32_t& count) {
    count = 0;
    return true;
}

bool CSWFItemsCountable::SetSWFItemsCount(CSWFStream*, uint32_t) { return true; }

bool CSWFItemsCountable::ReadSWF(CSWFStream* stream) {
    DepthGuard depth(this);
    m_pItems->ClearList();
    uint32_t count = 0;
    if (!GetSWFItemsCount(stream, count)) return false;
    // Each pass must create an element. Otherwise the list fails, or, when the failure was not the
    // element's read, the list keeps what it has and returns true.
    while (static_cast<uint32_t>(GetSize()) < count) {
        if (!CheckDataLow(this, stream)) return false;
        const StreamMark mark(stream);
        CSWFItem* item = nullptr;
        const bool read = GetSWFItem(stream, item, m_ItemClassID);
        if (item == nullptr) return false;
        if (!read && !LastFailureWasElementRead(this)) {
            delete item;
            return true;
        }
        // A failed element is still appended, as far as it was read.
        Append(item);
        // Nothing consumed by a failed element, or nothing left to read: the
        // count cannot be met, and going on would only repeat the same read.
        if (!mark.Moved(stream) && (!read || stream->GetDataRest() <= 0)) {
            CheckDataLow(this, stream);
            return false;
        }
    }
    return true;
}

bool CSWFItemsCountable::WriteSWF(CSWFStream* stream) {
    if (!SetSWFItemsCount(stream, static_cast<uint32_t>(GetSize()))) return false;
    return WriteItems(stream);
}

void CSWFItemsDefineCountable::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItemsCountable::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CSWFItemsDefineCountable>(copy)) target->m_Count = GetCount();
}

// The count comes from m_Count, which must be set before reading; nothing is read from the stream.
bool CSWFItemsDefineCountable::GetSWFItemsCount(CSWFStream*, uint32_t& count) {
    count = m_Count;
    return true;
}

bool CSWFItemsAutoCountable::SetSWFItemsCount(CSWFStream* stream, uint32_t count) {
    if (WriteSWFItemsCount(stream, count)) return true;
    // A count that does not fit its field is never written wrapped.
    return RefuseWrite(count);
}

bool CSWFItemsByteCount::ReadSWFItemsCount(CSWFStream* stream, uint32_t& count) {
    uint8_t value = 0;
    const bool read = stream->ReadU8(&value);
    count = value;
    return read;
}

bool CSWFItemsByteCount::WriteSWFItemsCount(CSWFStream* stream, uint32_t count) {
    // A count above 255 is refused instead of truncated; for example, 300 leads to RefuseWrite.
    return count <= 0xFF && stream->WriteU8(static_cast<uint8_t>(count));
}

bool CSWFItemsWordCount::ReadSWFItemsCount(CSWFStream* stream, uint32_t& count) {
    uint16_t value = 0;
    const bool read = stream->ReadU16(&value);
    count = value;
    return read;
}

bool CSWFItemsWordCount::WriteSWFItemsCount(CSWFStream* stream, uint32_t count) {
    return count <= 0xFFFF && stream->WriteU16(static_cast<uint16_t>(count));
}

bool CSWFItemsByteWordCount::ReadSWFItemsCount(CSWFStream* stream, uint32_t& count) {
    count = stream->GetU8();
    // With style 1 the byte is the whole count, so 0xFF means 255. In other styles 0xFF escapes to
    // a following U16; the bytes FF 2C 01 read as 300.
    if (count != 0xFF || m_Style == 1) return true;
    return CSWFItemsWordCount::ReadSWFItemsCount(stream, count);
}

bool CSWFItemsByteWordCount::WriteSWFItemsCount(CSWFStream* stream, uint32_t count) {
    // Outside style 1, 255 and above go through the escape; 255 is written as FF FF 00. With style
    // 1, counts above 255 are refused.
    if (m_Style != 1 && count >= 0xFF)
        return stream->WriteU8(0xFF) && CSWFItemsWordCount::WriteSWFItemsCount(stream, count);
    return count <= 0xFF && stream->WriteU8(static_cast<uint8_t>(count));
}

bool CSWFItemsEncodedU32Count::ReadSWFItemsCount(CSWFStream* stream, uint32_t& count) {
    // Reading an encoded U32 gives no status, so an empty stream is caught by the rest measured
    // before the read and a short one by the overrun check.
    const int64_t before = stream->GetDataRest();
    count = stream->GetEncodedU32();
    return before > 0 && stream->NotOverrun();
}

bool CSWFItemsEncodedU32Count::WriteSWFItemsCount(CSWFStream* stream, uint32_t count) {
    return stream->WriteEncodedU32(count);
}
