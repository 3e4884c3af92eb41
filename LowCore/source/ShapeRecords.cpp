/*
 * Reads, writes and copies the three kinds of outline record. A style change record reads its
 * move-to and its indices in the widths the record list puts in m_NumFillBits and m_NumLineBits.
 * After new style arrays it leaves the widths it read there, for the list to take back. Writing
 * works the same way, with m_MinNewFillBits and m_MinNewLineBits set by the list beforehand. Each
 * WriteSWF here checks that its fields fit before writing any bit. Pieces() cuts a straight edge
 * that fits no single record, and the list writes the pieces.
 */
#include "ShapeRecords.h"

#include <algorithm>
#include <cstdlib>

#include "FieldWidth.h"
#include "SWFStream.h"

namespace {

// MoveBits is a 5-bit field.
constexpr uint8_t MoveBitsSize = 5;
// 31, the widest signed move-to field.
constexpr uint8_t MaxMoveBits = (1u << MoveBitsSize) - 1;
// An edge writes its width less 2 in a 4-bit field.
constexpr uint8_t EdgeBitsSize = 4;
constexpr uint8_t MinEdgeWidth = 2;
// 15 + 2 = 17 bits, the widest edge field.
constexpr uint8_t MaxEdgeWidth = (1u << EdgeBitsSize) - 1 + MinEdgeWidth;
constexpr uint8_t IndexBitsSize = CStyleChangeRecordItem::IndexWidthSize;
// The longest piece of a split straight edge along either axis.
constexpr int64_t MaxPieceDelta = (int64_t{1} << (MaxEdgeWidth - 1)) - 1;
// These tie the limits declared in the header to the field widths here, so changing one side alone
// no longer compiles.
static_assert(CCurvedEdgeRecordItem::MaxDelta == MaxPieceDelta);
static_assert(CStyleChangeRecordItem::MaxMoveCoordinate == (int64_t{1} << (MaxMoveBits - 1)) - 1);

// The field width of an edge's deltas, at least 2.
bool EdgeWidth(std::span<const int64_t> deltas, uint8_t* width) {
    // Fails when a delta needs more than 17 bits. A smaller width is raised to 2, because the
    // field stores the width less 2 and cannot hold less.
    if (!SignedFieldWidth(deltas, MaxEdgeWidth, width)) return false;
    *width = std::max(*width, MinEdgeWidth);
    return true;
}

// A field of 0 means 2 bits; a field of 15 means 17.
uint8_t ReadEdgeWidth(CSWFStream* stream) { return static_cast<uint8_t>(stream->GetU(EdgeBitsSize) + MinEdgeWidth); }

bool WriteSigned(CSWFStream* stream, int32_t value, uint8_t width) {
    // The signed value goes out as its two's-complement bit pattern; each caller has first checked
    // that it fits `width`.
    return stream->WriteBits(static_cast<uint32_t>(value), width);
}

// value * part / parts rounded half away from zero (|value| < 2^32, parts < 2^17).
int64_t RoundedShare(int64_t value, int64_t part, int64_t parts) {
    // The bounds keep value * part inside int64. Example: 7 * 1 / 2 = 3.5 gives (14 + 2) / 4 = 4,
    // and -7 gives -4.
    const int64_t scaled = value * part;
    const int64_t magnitude = (2 * std::llabs(scaled) + parts) / (2 * parts);
    return scaled < 0 ? -magnitude : magnitude;
}

}  // namespace

// Style change records.

CStyleChangeRecordItem::CStyleChangeRecordItem(CSWFObject* owner, uint8_t style) : CSWFItem(owner, style) {}

CStyleChangeRecordItem::~CStyleChangeRecordItem() {
    delete m_pFillStyles;
    delete m_pLineStyles;
}

bool CStyleChangeRecordItem::IsEmpty() const {
    // A record with new styles is never the end record, even when every flag is 0.
    if (HasNewStyles()) return false;
    return m_StateLineStyle == 0 && m_StateFillStyle1 == 0 && m_StateFillStyle0 == 0 && m_StateMoveTo == 0;
}

void CStyleChangeRecordItem::SetEmpty() {
    SetStateNewStyles(false);
    m_StateLineStyle = m_StateFillStyle1 = m_StateFillStyle0 = m_StateMoveTo = 0;
}

void CStyleChangeRecordItem::SetStateNewStyles(bool state) {
    // HasNewStyles needs both arrays; a true state builds only the array that is missing.
    if (state == HasNewStyles()) return;
    if (state) {
        if (m_pFillStyles == nullptr) m_pFillStyles = new CFillStyleArrayItem(m_pOwner, m_Style);
        if (m_pLineStyles == nullptr) m_pLineStyles = new CLineStyleArrayItem(m_pOwner, m_Style);
        return;
    }
    delete m_pFillStyles;
    delete m_pLineStyles;
    m_pFillStyles = nullptr;
    m_pLineStyles = nullptr;
}

void CStyleChangeRecordItem::SetFillStyles(const CFillStyleArrayItem* styles) {
    CopyIfGiven(styles, m_pFillStyles, m_pOwner, m_Style);
}

void CStyleChangeRecordItem::SetLineStyles(const CLineStyleArrayItem* styles) {
    CopyIfGiven(styles, m_pLineStyles, m_pOwner, m_Style);
}

bool CStyleChangeRecordItem::ReadSWF(CSWFStream* stream) {
    // The flags come in stream order: NewStyles, LineStyle, FillStyle1, FillStyle0, MoveTo.
    SetStateNewStyles(stream->GetBool());
    m_StateLineStyle = stream->GetBool();
    m_StateFillStyle1 = stream->GetBool();
    m_StateFillStyle0 = stream->GetBool();
    m_StateMoveTo = stream->GetBool();
    if (IsEmpty()) {
        // The end record closes the outline, so the stream is aligned to the byte after it.
        stream->FlushBits();
        return stream->NotOverrun();
    }
    if (m_StateMoveTo) {
        // One 5-bit width serves both coordinates.
        const uint8_t moveBits = static_cast<uint8_t>(stream->GetU(MoveBitsSize));
        m_MoveDeltaX = stream->GetS(moveBits);
        m_MoveDeltaY = stream->GetS(moveBits);
    }
    if (m_StateFillStyle0) m_FillStyle0 = stream->GetU(m_NumFillBits);
    if (m_StateFillStyle1) m_FillStyle1 = stream->GetU(m_NumFillBits);
    if (m_StateLineStyle) m_LineStyle = stream->GetU(m_NumLineBits);
    if (HasNewStyles()) {
        // The style arrays start on a byte boundary.
        stream->FlushBits();
        m_pFillStyles->SetItemStyle(m_Style);
        m_pLineStyles->SetItemStyle(m_Style);
        m_pFillStyles->ReadSWF(stream);
        m_pLineStyles->ReadSWF(stream);
        // These widths replace the ones the indices above were read in; the record list takes them
        // for the records that follow.
        m_NumFillBits = static_cast<uint8_t>(stream->GetU(IndexBitsSize));
        m_NumLineBits = static_cast<uint8_t>(stream->GetU(IndexBitsSize));
    }
    return stream->NotOverrun();
}

bool CStyleChangeRecordItem::WriteSWF(CSWFStream* stream) {
    const bool newStyles = HasNewStyles();
    const auto indexFits = [](uint8_t flag, uint32_t index, uint8_t width) {
        // A flag that is not set writes no field, so its index is not checked.
        return flag == 0 || (width <= MaxIndexBits && FitsUnsigned(index, width));
    };
    const int64_t move[] = {m_MoveDeltaX, m_MoveDeltaY};
    uint8_t moveBits = 0;
    uint8_t newFillBits = 0;
    uint8_t newLineBits = 0;
    if (newStyles) {
        newFillBits = m_MinNewFillBits;
        newLineBits = m_MinNewLineBits;
    }
    // Every field is checked before the first bit goes out, so a refusal leaves the stream as it
    // was.
    const bool fits = (m_StateMoveTo == 0 || SignedFieldWidth(move, MaxMoveBits, &moveBits)) &&
                      indexFits(m_StateFillStyle0, m_FillStyle0, m_NumFillBits) &&
                      indexFits(m_StateFillStyle1, m_FillStyle1, m_NumFillBits) &&
                      indexFits(m_StateLineStyle, m_LineStyle, m_NumLineBits) && newFillBits <= MaxIndexBits &&
                      newLineBits <= MaxIndexBits;
    if (!fits) return RefuseWrite();
    // A flag is set when not 0, as IsEmpty() sees it: writing 2 as 0 would
    // turn the record into the end of the shape.
    const bool flags = stream->WriteBits(newStyles, 1) && stream->WriteBits(m_StateLineStyle != 0, 1) &&
                       stream->WriteBits(m_StateFillStyle1 != 0, 1) && stream->WriteBits(m_StateFillStyle0 != 0, 1) &&
                       stream->WriteBits(m_StateMoveTo != 0, 1);
    if (!flags) return false;
    // Five zero flags make the end record, aligned to the byte as ReadSWF expects.
    if (IsEmpty()) {
        stream->FlushBits();
        return stream->NotOverrun();
    }
    if (m_StateMoveTo && !(stream->WriteBits(moveBits, MoveBitsSize) && WriteSigned(stream, m_MoveDeltaX, moveBits) &&
                           WriteSigned(stream, m_MoveDeltaY, moveBits)))
        return false;
    if (m_StateFillStyle0 && !stream->WriteBits(m_FillStyle0, m_NumFillBits)) return false;
    if (m_StateFillStyle1 && !stream->WriteBits(m_FillStyle1, m_NumFillBits)) return false;
    if (m_StateLineStyle && !stream->WriteBits(m_LineStyle, m_NumLineBits)) return false;
    if (newStyles) {
        stream->FlushBits();
        m_pFillStyles->SetItemStyle(m_Style);
        m_pLineStyles->SetItemStyle(m_Style);
        if (!m_pFillStyles->WriteSWF(stream) || !m_pLineStyles->WriteSWF(stream)) return false;
        // The widths change only after the arrays are written, so the indices above went out in
        // the old widths.
        m_NumFillBits = newFillBits;
        m_NumLineBits = newLineBits;
        if (!stream->WriteBits(m_NumFillBits, IndexBitsSize) || !stream->WriteBits(m_NumLineBits, IndexBitsSize))
            return false;
    }
    return stream->NotOverrun();
}

void CStyleChangeRecordItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CStyleChangeRecordItem>(copy);
    if (target == nullptr) return;
    target->m_MoveDeltaX = m_MoveDeltaX;
    target->m_MoveDeltaY = m_MoveDeltaY;
    target->m_FillStyle0 = m_FillStyle0;
    target->m_FillStyle1 = m_FillStyle1;
    target->m_LineStyle = m_LineStyle;
    // The target has new style arrays afterwards only when this record has them.
    if (HasNewStyles()) {
        target->SetFillStyles(m_pFillStyles);
        target->SetLineStyles(m_pLineStyles);
    } else {
        target->SetStateNewStyles(false);
    }
    target->m_NumFillBits = m_NumFillBits;
    target->m_NumLineBits = m_NumLineBits;
    target->m_StateLineStyle = m_StateLineStyle;
    target->m_StateFillStyle1 = m_StateFillStyle1;
    target->m_StateFillStyle0 = m_StateFillStyle0;
    target->m_StateMoveTo = m_StateMoveTo;
}

// Straight edges.

bool CStraightedEdgeRecordItem::ReadSWF(CSWFStream* stream) {
    const uint8_t width = ReadEdgeWidth(stream);
    // With GeneralLineFlag set, both deltas follow. Otherwise VertLineFlag picks a vertical or a
    // horizontal line, and the other delta is 0.
    if (stream->GetBool()) {
        m_DeltaX = stream->GetS(width);
        m_DeltaY = stream->GetS(width);
    } else if (stream->GetBool()) {
        m_DeltaX = 0;
        m_DeltaY = stream->GetS(width);
    } else {
        m_DeltaX = stream->GetS(width);
        m_DeltaY = 0;
    }
    return stream->NotOverrun();
}

bool CStraightedEdgeRecordItem::WriteSWF(CSWFStream* stream) {
    const int64_t deltas[] = {m_DeltaX, m_DeltaY};
    uint8_t width = 0;
    if (!EdgeWidth(deltas, &width)) return RefuseWrite();
    if (!stream->WriteBits(width - MinEdgeWidth, EdgeBitsSize)) return false;
    bool written = false;
    // The bits match ReadSWF: 1 for a general line, 00 for a horizontal one, 01 for a vertical
    // one.
    if (m_DeltaX != 0 && m_DeltaY != 0)  // general line
        written =
            stream->WriteBits(1, 1) && WriteSigned(stream, m_DeltaX, width) && WriteSigned(stream, m_DeltaY, width);
    else if (m_DeltaX != 0)  // horizontal line
        written = stream->WriteBits(0, 2) && WriteSigned(stream, m_DeltaX, width);
    else  // vertical line, also the edge of length 0
        written = stream->WriteBits(1, 2) && WriteSigned(stream, m_DeltaY, width);
    return written && stream->NotOverrun();
}

std::vector<CStraightedEdgeRecordItem::Delta> CStraightedEdgeRecordItem::Pieces() const {
    const int64_t deltas[] = {m_DeltaX, m_DeltaY};
    uint8_t width = 0;
    // An edge that fits comes back whole.
    if (EdgeWidth(deltas, &width)) return {{m_DeltaX, m_DeltaY}};
    const int64_t longest = std::max(std::llabs(deltas[0]), std::llabs(deltas[1]));
    // The ceiling of the longest axis over 65535. Example: (100001, 0) gives count 2. The first
    // point is 100001 * 1 / 2 = 50000.5, rounded to 50001, so the pieces are (50001, 0) and
    // (50000, 0).
    const int64_t count = (longest + MaxPieceDelta - 1) / MaxPieceDelta;
    // Each piece ends on the point of the edge nearest to its share of the
    // length, so the pieces follow the line and end exactly where it ends.
    std::vector<Delta> pieces;
    pieces.reserve(static_cast<size_t>(count));
    int64_t reachedX = 0;
    int64_t reachedY = 0;
    for (int64_t part = 1; part <= count; ++part) {
        const int64_t x = RoundedShare(deltas[0], part, count);
        const int64_t y = RoundedShare(deltas[1], part, count);
        // Each piece is the difference of two rounded points, so rounding errors do not add up,
        // and the last point is the whole delta.
        pieces.push_back({static_cast<int32_t>(x - reachedX), static_cast<int32_t>(y - reachedY)});
        reachedX = x;
        reachedY = y;
    }
    return pieces;
}

void CStraightedEdgeRecordItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CStraightedEdgeRecordItem>(copy)) {
        target->m_DeltaX = m_DeltaX;
        target->m_DeltaY = m_DeltaY;
    }
}

// Curved edges.

bool CCurvedEdgeRecordItem::ReadSWF(CSWFStream* stream) {
    // Control deltas, then anchor deltas, all in the one width.
    const uint8_t width = ReadEdgeWidth(stream);
    m_ControlDeltaX = stream->GetS(width);
    m_ControlDeltaY = stream->GetS(width);
    m_AnchorDeltaX = stream->GetS(width);
    m_AnchorDeltaY = stream->GetS(width);
    return stream->NotOverrun();
}

bool CCurvedEdgeRecordItem::WriteSWF(CSWFStream* stream) {
    // All four deltas share one width, the one the widest of them needs.
    const int64_t deltas[] = {m_ControlDeltaX, m_ControlDeltaY, m_AnchorDeltaX, m_AnchorDeltaY};
    uint8_t width = 0;
    if (!EdgeWidth(deltas, &width)) return RefuseWrite();
    if (!stream->WriteBits(width - MinEdgeWidth, EdgeBitsSize)) return false;
    for (const int64_t delta : deltas)
        if (!WriteSigned(stream, static_cast<int32_t>(delta), width)) return false;
    return stream->NotOverrun();
}

void CCurvedEdgeRecordItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CCurvedEdgeRecordItem>(copy)) {
        target->m_ControlDeltaX = m_ControlDeltaX;
        target->m_ControlDeltaY = m_ControlDeltaY;
        target->m_AnchorDeltaX = m_AnchorDeltaX;
        target->m_AnchorDeltaY = m_AnchorDeltaY;
    }
}
