#include "TextTags.h"

#include <algorithm>

#include "ColorItem.h"
#include "FieldWidth.h"
#include "MatrixItem.h"
#include "RectItem.h"
#include "SWFStream.h"

namespace {

// Above this many entries the count byte is close to its limit; the sink is told.
constexpr int GlyphCountWarning = 250;

bool IsGlyphRecord(const CSWFItem* item) {
    return item != nullptr && item->GetClassID() == ClassId::CTextRecordType0Item;
}

}  // namespace

// Glyph entries.

bool CGlyphEntryItem::ReadSWF(CSWFStream* stream) {
    uint32_t index = 0;
    if (!stream->ReadBits(&index, m_GlyphBits)) {
        m_GlyphIndex = 1;
        return false;
    }
    m_GlyphIndex = index;
    int32_t advance = 0;
    if (!stream->ReadS(&advance, m_AdvanceBits)) {
        m_GlyphAdvance = 1;
        return false;
    }
    m_GlyphAdvance = advance;
    return stream->NotOverrun();
}

bool CGlyphEntryItem::WriteSWF(CSWFStream* stream) {
    if (m_GlyphBits > 32 || m_AdvanceBits > 32 || !FitsUnsigned(m_GlyphIndex, m_GlyphBits) ||
        !FitsSigned(m_GlyphAdvance, m_AdvanceBits))
        return RefuseWrite();
    return stream->WriteBits(m_GlyphIndex, m_GlyphBits) &&
           stream->WriteBits(static_cast<uint32_t>(m_GlyphAdvance), m_AdvanceBits) && stream->NotOverrun();
}

void CGlyphEntryItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CGlyphEntryItem>(copy)) {
        target->m_GlyphIndex = m_GlyphIndex;
        target->m_GlyphAdvance = m_GlyphAdvance;
        target->m_GlyphBits = m_GlyphBits;
        target->m_AdvanceBits = m_AdvanceBits;
    }
}

// Glyph records.

CTextRecordType0Item::CTextRecordType0Item(CSWFObject* owner, uint8_t style) : CSWFItemsByteCount(owner, style) {
    m_ItemClassID = ClassId::CGlyphEntryItem;
}

void CTextRecordType0Item::HandBitCounts(CSWFItem* entry) const {
    if (entry == nullptr || entry->GetClassID() != ClassId::CGlyphEntryItem) return;
    auto* glyph = static_cast<CGlyphEntryItem*>(entry);
    glyph->m_GlyphBits = m_GlyphBits;
    glyph->m_AdvanceBits = m_AdvanceBits;
}

bool CTextRecordType0Item::GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int classId) {
    if (!CreateItem(slot, classId)) return false;
    HandBitCounts(slot);
    return ItemReadSWF(stream, slot);
}

bool CTextRecordType0Item::PostSWFItem(CSWFStream* stream, CSWFItem* item) {
    HandBitCounts(item);
    return ItemWriteSWF(stream, item);
}

bool CTextRecordType0Item::ReadSWF(CSWFStream* stream) {
    const bool read = CSWFItemsByteCount::ReadSWF(stream);
    stream->FlushBits();
    return read && stream->NotOverrun();
}

bool CTextRecordType0Item::WriteSWF(CSWFStream* stream) {
    if (GetSize() > GlyphCountWarning) {
        if (CLowCoreInterface* sink = GetSink()) sink->AddString("tTextRecordType0Item is more 250");
    }
    const bool written = CSWFItemsByteCount::WriteSWF(stream);
    stream->FlushBits();
    return written;
}

void CTextRecordType0Item::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItemsByteCount::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CTextRecordType0Item>(copy)) {
        target->m_GlyphBits = m_GlyphBits;
        target->m_AdvanceBits = m_AdvanceBits;
    }
}

// Style records.

CTextRecordType1Item::~CTextRecordType1Item() { delete m_pTextColor; }

bool CTextRecordType1Item::ReadSWF(CSWFStream* stream) {
    m_TextRecordType = stream->GetBool();
    uint32_t reserved = 0;
    if (CheckReserved(this, stream, 3, &reserved, 0)) m_Reserved = reserved;
    m_StyleFlagsHasFont = stream->GetBool();
    SetStyleFlagHasColor(stream->GetBool());
    m_StyleFlagsHasYOffset = stream->GetBool();
    m_StyleFlagsHasXOffset = stream->GetBool();
    m_FontID = m_StyleFlagsHasFont ? stream->GetU16() : 0;
    if (m_pTextColor != nullptr) {
        m_pTextColor->SetItemStyle(m_Style);
        m_pTextColor->ReadSWF(stream);
    }
    if (m_StyleFlagsHasXOffset) m_XOffset = stream->GetS16();
    if (m_StyleFlagsHasYOffset) m_YOffset = stream->GetS16();
    if (m_StyleFlagsHasFont) m_TextHeight = stream->GetU16();
    stream->FlushBits();
    return stream->NotOverrun();
}

bool CTextRecordType1Item::WriteSWF(CSWFStream* stream) {
    if (!FitsUnsigned(m_Reserved, 3)) return RefuseWrite(m_Reserved);
    bool written =
        stream->WriteBits(m_TextRecordType ? 1 : 0, 1) && stream->WriteBits(m_Reserved, 3) &&
        stream->WriteBits(m_StyleFlagsHasFont ? 1 : 0, 1) && stream->WriteBits(m_pTextColor != nullptr ? 1 : 0, 1) &&
        stream->WriteBits(m_StyleFlagsHasYOffset ? 1 : 0, 1) && stream->WriteBits(m_StyleFlagsHasXOffset ? 1 : 0, 1);
    if (written && m_StyleFlagsHasFont) written = stream->WriteU16(m_FontID);
    if (written && m_pTextColor != nullptr) {
        m_pTextColor->SetItemStyle(m_Style);
        written = m_pTextColor->WriteSWF(stream);
    }
    if (written && m_StyleFlagsHasXOffset) written = stream->WriteS16(m_XOffset);
    if (written && m_StyleFlagsHasYOffset) written = stream->WriteS16(m_YOffset);
    if (written && m_StyleFlagsHasFont) written = stream->WriteU16(m_TextHeight);
    stream->FlushBits();
    return written && stream->NotOverrun();
}

void CTextRecordType1Item::SetItemStyle(uint8_t style) {
    CSWFItem::SetItemStyle(style);
    if (m_pTextColor != nullptr) m_pTextColor->SetItemStyle(style);
}

bool CTextRecordType1Item::IsEmpty() const {
    return !m_TextRecordType && m_Reserved == 0 && !m_StyleFlagsHasFont && !m_StyleFlagsHasYOffset &&
           !m_StyleFlagsHasXOffset && m_pTextColor == nullptr;
}

void CTextRecordType1Item::SetEmpty() {
    m_TextRecordType = false;
    m_Reserved = 0;
    m_StyleFlagsHasFont = m_StyleFlagsHasYOffset = m_StyleFlagsHasXOffset = false;
    SetStyleFlagHasColor(false);
}

void CTextRecordType1Item::SetStyleFlagHasColor(bool hasColor) {
    if ((m_pTextColor != nullptr) == hasColor) return;
    if (hasColor) {
        m_pTextColor = new CColorItem(m_pOwner, m_Style);
    } else {
        delete m_pTextColor;
        m_pTextColor = nullptr;
    }
}

void CTextRecordType1Item::SetTextColor(const CColorItem* color) {
    CopyIfGiven(color, m_pTextColor, m_pOwner, m_Style);
}

void CTextRecordType1Item::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CTextRecordType1Item>(copy);
    if (target == nullptr) return;
    target->m_FontID = m_FontID;
    target->m_StyleFlagsHasFont = m_StyleFlagsHasFont;
    target->m_StyleFlagsHasYOffset = m_StyleFlagsHasYOffset;
    target->m_StyleFlagsHasXOffset = m_StyleFlagsHasXOffset;
    target->SetTextColor(m_pTextColor);
    target->m_TextHeight = m_TextHeight;
    target->m_XOffset = m_XOffset;
    target->m_YOffset = m_YOffset;
    target->m_Reserved = m_Reserved;
    target->m_TextRecordType = m_TextRecordType;
}

// The record list.

CTextRecordsItem::CTextRecordsItem(CSWFObject* owner, uint8_t style) : CSWFItemsUnCountable(owner, style) {
    m_ItemClassID = ClassId::CTextRecordType1Item;
}

bool CTextRecordsItem::IsLastItem(const CSWFItem* item) const {
    return item != nullptr && item->GetClassID() == ClassId::CTextRecordType1Item && item->IsEmpty();
}

bool CTextRecordsItem::GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int) {
    const bool style = m_NextIsStyle != 0;
    m_NextIsStyle = style ? 0 : 1;
    if (!CreateItem(slot, style ? ClassId::CTextRecordType1Item : ClassId::CTextRecordType0Item)) {
        m_ElementFailed = true;
        return false;
    }
    if (!style) {
        auto* glyphs = static_cast<CTextRecordType0Item*>(slot);
        glyphs->m_GlyphBits = m_GlyphBits;
        glyphs->m_AdvanceBits = m_AdvanceBits;
    }
    const bool read = ItemReadSWF(stream, slot);
    if (!read) m_ElementFailed = true;
    return read;
}

bool CTextRecordsItem::ReadSWF(CSWFStream* stream) {
    m_GlyphBits = stream->GetU8();
    m_AdvanceBits = stream->GetU8();
    m_NextIsStyle = 1;
    m_ElementFailed = false;
    const bool read = CSWFItemsUnCountable::ReadSWF(stream);
    // The list goes on after a record it could not read; the text as a whole
    // is not whole then.
    return read && !m_ElementFailed && stream->NotOverrun();
}

void CTextRecordsItem::ComputeBitCounts() {
    uint32_t largestIndex = 0;
    int64_t smallestAdvance = 0;
    int64_t largestAdvance = 0;
    for (int i = 0; i < GetSize(); ++i) {
        if (!IsGlyphRecord(GetAt(i))) continue;
        const auto* glyphs = static_cast<const CTextRecordType0Item*>(GetAt(i));
        for (int k = 0; k < glyphs->GetSize(); ++k) {
            const CSWFItem* entry = glyphs->GetAt(k);
            if (entry == nullptr || entry->GetClassID() != ClassId::CGlyphEntryItem) continue;
            const auto* glyph = static_cast<const CGlyphEntryItem*>(entry);
            largestIndex = std::max(largestIndex, glyph->m_GlyphIndex);
            smallestAdvance = std::min<int64_t>(smallestAdvance, glyph->m_GlyphAdvance);
            largestAdvance = std::max<int64_t>(largestAdvance, glyph->m_GlyphAdvance);
        }
    }
    m_GlyphBits = GetBitsCount(largestIndex, false);
    // 32-bit advances always fit a field of at most 32 bits.
    const int64_t advances[] = {smallestAdvance, largestAdvance};
    uint8_t width = 32;
    SignedFieldWidth(advances, 32, &width);
    m_AdvanceBits = width;
}

bool CTextRecordsItem::WriteSWF(CSWFStream* stream) {
    ComputeBitCounts();
    return stream->WriteU8(m_GlyphBits) && stream->WriteU8(m_AdvanceBits) && CSWFItemsUnCountable::WriteSWF(stream);
}

bool CTextRecordsItem::PostSWFItem(CSWFStream* stream, CSWFItem* item) {
    if (IsGlyphRecord(item)) {
        auto* glyphs = static_cast<CTextRecordType0Item*>(item);
        glyphs->m_GlyphBits = m_GlyphBits;
        glyphs->m_AdvanceBits = m_AdvanceBits;
    }
    return ItemWriteSWF(stream, item);
}

void CTextRecordsItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItemsUnCountable::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CTextRecordsItem>(copy)) {
        target->m_GlyphBits = m_GlyphBits;
        target->m_AdvanceBits = m_AdvanceBits;
    }
}

// The text tags.

CTextTag::CTextTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style),
      m_pTextBounds(new CRectItem(owner, NoItemStyle)),
      m_pTextMatrix(new CMatrixItem(owner, NoItemStyle)),
      m_pTextRecords(new CTextRecordsItem(owner, style)) {}

CTextTag::~CTextTag() {
    delete m_pTextBounds;
    delete m_pTextMatrix;
    delete m_pTextRecords;
}

bool CTextTag::ReadSWF(CSWFStream* stream) {
    m_CharacterID = stream->GetU16();
    m_pTextRecords->SetItemStyle(m_Style);
    return m_pTextBounds->ReadSWF(stream) && m_pTextMatrix->ReadSWF(stream) && m_pTextRecords->ReadSWF(stream) &&
           stream->NotOverrun();
}

bool CTextTag::WriteSWF(CSWFStream* stream) {
    m_pTextRecords->SetItemStyle(m_Style);
    return stream->WriteU16(m_CharacterID) && m_pTextBounds->WriteSWF(stream) && m_pTextMatrix->WriteSWF(stream) &&
           m_pTextRecords->WriteSWF(stream);
}

void CTextTag::SetTextBounds(const CRectItem* bounds) { CopyIfGiven(bounds, m_pTextBounds, m_pOwner, m_Style); }

void CTextTag::SetTextMatrix(const CMatrixItem* matrix) { CopyIfGiven(matrix, m_pTextMatrix, m_pOwner, m_Style); }

void CTextTag::SetTextRecords(const CTextRecordsItem* records) {
    CopyIfGiven(records, m_pTextRecords, m_pOwner, m_Style);
}

void CTextTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CTextTag>(copy);
    if (target == nullptr) return;
    target->m_CharacterID = m_CharacterID;
    target->SetTextBounds(m_pTextBounds);
    target->SetTextMatrix(m_pTextMatrix);
    target->SetTextRecords(m_pTextRecords);
}
