/*
 * Reads and writes the record list of a shape outline, and the shape-with-styles item that wraps
 * it. Reading takes the two 4-bit index widths, then the base list reads records one by one:
 * GetSWFItem decodes the type bits, and ItemReadSWF gives each style change record the widths in
 * force and takes back the widths a new-styles record brings. Writing first scans the records into
 * runs with IndicesByRun, so the header and each new-styles record carry the least widths their
 * runs need. It then writes the records through PostSWFItem and closes with PostEndRecord.
 * m_CurrentFillBits and m_CurrentLineBits carry the widths from record to record, and ReadSWF or
 * WriteSWF must set them before the first record.
 */
#include "ShapeItem.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "SWFStream.h"

namespace {

// The same 4-bit width field the style change record uses, so the list header and the widths after
// new styles agree.
constexpr uint8_t IndexBitsSize = CStyleChangeRecordItem::IndexWidthSize;

// The record classes of an outline, in the order of the kinds Add() takes.
constexpr int RecordClasses[] = {ClassId::CStyleChangeRecordItem, ClassId::CStraightedEdgeRecordItem,
                                 ClassId::CCurvedEdgeRecordItem};

// The record as a style change record, or null when it is an edge.
CStyleChangeRecordItem* AsStyleChange(CSWFItem* item) {
    const bool change = item != nullptr && item->GetClassID() == ClassId::CStyleChangeRecordItem;
    return change ? static_cast<CStyleChangeRecordItem*>(item) : nullptr;
}

uint8_t UnsignedWidth(uint32_t value) { return GetBitsCount(value, false); }

// The largest fill and line indices that a run of records uses. A run starts
// at the list's start or after a record with new styles, and takes in the
// indices of the next such record, which are written before its new widths.
struct RunIndices {
    uint32_t fill = 0;
    uint32_t line = 0;
};

std::vector<RunIndices> IndicesByRun(const CShapeItem& shape) {
    std::vector<RunIndices> runs(1);
    for (int i = 0; i < shape.GetSize(); ++i) {
        const CStyleChangeRecordItem* change = AsStyleChange(shape.GetAt(i));
        if (change == nullptr) continue;
        RunIndices& run = runs.back();
        if (change->m_StateFillStyle0) run.fill = std::max(run.fill, change->m_FillStyle0);
        if (change->m_StateFillStyle1) run.fill = std::max(run.fill, change->m_FillStyle1);
        if (change->m_StateLineStyle) run.line = std::max(run.line, change->m_LineStyle);
        if (change->HasNewStyles()) runs.emplace_back();
    }
    return runs;
}

}  // namespace

CShapeItem::CShapeItem(CSWFObject* owner, uint8_t style) : CSWFItemsUnCountable(owner, style) {
    m_ItemClassID = ClassId::CStyleChangeRecordItem;
}

bool CShapeItem::ReadSWF(CSWFStream* stream) {
    // The header widths become the widths in force, in which the first style change record reads
    // its indices.
    m_NumFillBits = stream->GetU(IndexBitsSize);
    m_NumLineBits = stream->GetU(IndexBitsSize);
    m_CurrentFillBits = static_cast<uint8_t>(m_NumFillBits);
    m_CurrentLineBits = static_cast<uint8_t>(m_NumLineBits);
    return CSWFItemsUnCountable::ReadSWF(stream);
}

bool CShapeItem::WriteSWF(CSWFStream* stream) {
    // Widths come from the indices the records use, not from the sizes of the style arrays;
    // runs[0] covers every record before the first record with new styles.
    const std::vector<RunIndices> runs = IndicesByRun(*this);
    const uint8_t fillBits = UnsignedWidth(runs[0].fill);
    const uint8_t lineBits = UnsignedWidth(runs[0].line);
    if (fillBits > CStyleChangeRecordItem::MaxIndexBits || lineBits > CStyleChangeRecordItem::MaxIndexBits)
        return RefuseWrite(std::max(fillBits, lineBits));
    // Stored back, so m_NumFillBits tells what was written and the first records write their
    // indices in these widths.
    m_NumFillBits = m_CurrentFillBits = fillBits;
    m_NumLineBits = m_CurrentLineBits = lineBits;
    if (!stream->WriteBits(fillBits, IndexBitsSize) || !stream->WriteBits(lineBits, IndexBitsSize)) return false;
    size_t run = 0;
    for (int i = 0; i < GetSize(); ++i) {
        CSWFItem* item = GetAt(i);
        if (item == nullptr) return false;
        auto* change = AsStyleChange(item);
        // Only the end record may be empty: an empty record in between would
        // end the shape there and lose every record after it.
        if (change != nullptr && change->IsEmpty()) continue;
        // run moves only on records with new styles, as IndicesByRun pushes a run only on those,
        // so runs[run] stays in range. The widths set here are the ones the record writes after
        // its arrays, and the ones the next run's indices use.
        if (change != nullptr && change->HasNewStyles()) {
            ++run;
            change->m_MinNewFillBits = UnsignedWidth(runs[run].fill);
            change->m_MinNewLineBits = UnsignedWidth(runs[run].line);
        }
        if (!PostSWFItem(stream, item)) return false;
    }
    return PostEndRecord(stream);
}

bool CShapeItem::PostEndRecord(CSWFStream* stream) {
    const CStyleChangeRecordItem* stored = AsStyleChange(m_pLastItem);
    // A stored end record is written as it is. When the list ends on anything else, a fresh empty
    // style change record ends the outline; it writes only five zero flags and aligns to the byte.
    if (m_pLastItem == nullptr || (stored != nullptr && stored->IsEmpty())) return PostLastItem(stream);
    CStyleChangeRecordItem end(m_pOwner, m_Style);
    return PostSWFItem(stream, &end);
}

bool CShapeItem::GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int) {
    // TypeFlag, then for an edge StraightFlag.
    int recordClass = ClassId::CStyleChangeRecordItem;
    // A TypeFlag of 0 means a style change record. A 1 is followed by the StraightFlag: 1 for a
    // straight edge, 0 for a curved one.
    if (stream->GetBool())
        recordClass = stream->GetBool() ? ClassId::CStraightedEdgeRecordItem : ClassId::CCurvedEdgeRecordItem;
    return CreateItem(slot, recordClass) && ItemReadSWF(stream, slot);
}

bool CShapeItem::PostSWFItem(CSWFStream* stream, CSWFItem* item) {
    switch (item->GetClassID()) {
        // These are the bits GetSWFItem reads: 0 for a style change, 10 for a curve, 11 for a
        // straight edge.
        case ClassId::CStyleChangeRecordItem: return stream->WriteBits(0, 1) && ItemWriteSWF(stream, item);
        case ClassId::CStraightedEdgeRecordItem: return PostStraightEdge(stream, item);
        case ClassId::CCurvedEdgeRecordItem: return stream->WriteBits(0b10, 2) && ItemWriteSWF(stream, item);
        default:
            // Nothing else has a record form in an outline.
            return item->RefuseWrite(item->GetClassID());
    }
}

bool CShapeItem::PostStraightEdge(CSWFStream* stream, CSWFItem* item) {
    const auto pieces = static_cast<CStraightedEdgeRecordItem*>(item)->Pieces();
    // An edge that fits keeps its own record. Otherwise each piece goes out as a temporary record
    // with its own type bits, so a reader sees several straight edges in a row.
    if (pieces.size() == 1) return stream->WriteBits(0b11, 2) && ItemWriteSWF(stream, item);
    for (const auto& piece : pieces) {
        CStraightedEdgeRecordItem part(m_pOwner, m_Style);
        part.m_DeltaX = piece.x;
        part.m_DeltaY = piece.y;
        if (!stream->WriteBits(0b11, 2) || !ItemWriteSWF(stream, &part)) return false;
    }
    return true;
}

bool CShapeItem::ItemReadSWF(CSWFStream* stream, CSWFItem* item) {
    // The widths are set on the record before it reads, since it reads its indices in them. After
    // new styles the record holds the widths it read, and these apply to every record after it.
    auto* change = AsStyleChange(item);
    if (change != nullptr) {
        change->m_NumFillBits = m_CurrentFillBits;
        change->m_NumLineBits = m_CurrentLineBits;
    }
    if (!CSWFItemsUnCountable::ItemReadSWF(stream, item)) return false;
    if (change != nullptr) {
        m_CurrentFillBits = change->m_NumFillBits;
        m_CurrentLineBits = change->m_NumLineBits;
    }
    return true;
}

bool CShapeItem::ItemWriteSWF(CSWFStream* stream, CSWFItem* item) {
    // Mirrors ItemReadSWF. After new styles the record's widths are its m_MinNew values, which
    // then become the widths in force.
    auto* change = AsStyleChange(item);
    if (change != nullptr) {
        change->m_NumFillBits = m_CurrentFillBits;
        change->m_NumLineBits = m_CurrentLineBits;
    }
    if (!CSWFItemsUnCountable::ItemWriteSWF(stream, item)) return false;
    if (change != nullptr) {
        m_CurrentFillBits = change->m_NumFillBits;
        m_CurrentLineBits = change->m_NumLineBits;
    }
    return true;
}

int CShapeItem::Add(int kind) {
    // Kinds outside RecordClasses give 0; so does a record that cannot be created.
    if (kind < 0 || kind >= static_cast<int>(std::size(RecordClasses))) return 0;
    CSWFItem* item = nullptr;
    if (!CreateItem(item, RecordClasses[kind])) return 0;
    return m_pItems->AddObject(item);
}

// Shapes with their styles.

CShapeWithStyleItem::CShapeWithStyleItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style),
      m_pFillStyles(new CFillStyleArrayItem(owner, style)),
      m_pLineStyles(new CLineStyleArrayItem(owner, style)),
      m_pShapeRecords(new CShapeItem(owner, style)) {}

CShapeWithStyleItem::~CShapeWithStyleItem() {
    delete m_pFillStyles;
    delete m_pLineStyles;
    delete m_pShapeRecords;
}

bool CShapeWithStyleItem::ReadSWF(CSWFStream* stream) {
    // Each part takes this item's current style before reading, as the style may differ from the
    // one the parts were built with.
    m_pFillStyles->SetItemStyle(m_Style);
    m_pLineStyles->SetItemStyle(m_Style);
    m_pShapeRecords->SetItemStyle(m_Style);
    // Stream order is fill styles, line styles, then the outline; the first failure skips the
    // rest.
    return m_pFillStyles->ReadSWF(stream) && m_pLineStyles->ReadSWF(stream) && m_pShapeRecords->ReadSWF(stream);
}

bool CShapeWithStyleItem::WriteSWF(CSWFStream* stream) {
    m_pFillStyles->SetItemStyle(m_Style);
    m_pLineStyles->SetItemStyle(m_Style);
    m_pShapeRecords->SetItemStyle(m_Style);
    return m_pFillStyles->WriteSWF(stream) && m_pLineStyles->WriteSWF(stream) && m_pShapeRecords->WriteSWF(stream);
}

void CShapeWithStyleItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    // The setters rebuild the target's parts from this item's parts, with the target's owner and
    // style.
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CShapeWithStyleItem>(copy)) {
        target->SetFillStyles(m_pFillStyles);
        target->SetLineStyles(m_pLineStyles);
        target->SetShapeRecords(m_pShapeRecords);
    }
}

void CShapeWithStyleItem::SetFillStyles(const CFillStyleArrayItem* styles) {
    CopyIfGiven(styles, m_pFillStyles, m_pOwner, m_Style);
}

void CShapeWithStyleItem::SetLineStyles(const CLineStyleArrayItem* styles) {
    CopyIfGiven(styles, m_pLineStyles, m_pOwner, m_Style);
}

void CShapeWithStyleItem::SetShapeRecords(const CShapeItem* records) {
    CopyIfGiven(records, m_pShapeRecords, m_pOwner, m_Style);
}
