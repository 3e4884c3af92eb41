#include "FontTables.h"

#include <algorithm>
#include <limits>

#include "SWFStream.h"
#include "ShapeItem.h"

namespace {

// Glyph outlines carry the RGBA layout whatever their font says.
constexpr uint8_t GlyphStyle = 3;
// What reading glyphs that share outlines may cost beyond twice the bytes of
// the outlines.
constexpr uint64_t SharedOutlineAllowance = 65536;

// The byte size of `count` entries of `width` bytes, kept within what a dump
// can be asked to read (a read of more stops at the end of its input).
uint32_t TableBytes(uint32_t count, uint32_t width) {
    return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{count} * width, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

// Glyph outlines.

CGlyphShapeTableItem::CGlyphShapeTableItem(CSWFObject* owner, uint8_t) : CSWFItemsDefineCountable(owner, GlyphStyle) {
    m_ItemClassID = ClassId::CShapeItem;
}

void CGlyphShapeTableItem::SetItemStyle(uint8_t) { CSWFItemsDefineCountable::SetItemStyle(GlyphStyle); }

bool CGlyphShapeTableItem::ReadGlyphs(CSWFStream* stream, std::span<const uint32_t> starts, uint32_t end) {
    SetEmpty();
    if (end > stream->GetSize()) return false;
    if (starts.empty()) return true;
    // Outlines may be stored in any order and may be shared; each may use
    // the bytes up to the next outline that starts after it.
    std::vector<uint32_t> sorted(starts.begin(), starts.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.back() > end) return false;
    const auto limitOf = [&sorted, end](uint32_t start) {
        const auto next = std::upper_bound(sorted.begin(), sorted.end(), start);
        return next == sorted.end() ? end : *next;
    };
    // Shared outlines are read once for every glyph that names them; a table
    // that would make that cost far more than its bytes is refused.
    uint64_t covered = 0;
    for (const uint32_t start : starts) covered += limitOf(start) - start;
    if (covered > 2 * uint64_t{end - sorted.front()} + SharedOutlineAllowance) return false;
    uint32_t furthest = sorted.front();
    for (const uint32_t start : starts) {
        uint32_t used = 0;
        CSWFItem* glyph = ReadOutline(stream, start, limitOf(start), &used);
        furthest = std::max(furthest, start + used);
        if (glyph == nullptr) {
            stream->SetPosition(furthest);
            return false;
        }
        Append(glyph);
    }
    stream->SetPosition(furthest);
    return true;
}

CSWFItem* CGlyphShapeTableItem::ReadOutline(CSWFStream* stream, uint32_t start, uint32_t limit, uint32_t* used) {
    // The outline's bytes and one zero byte: some writers give an empty
    // glyph only its index widths, and the zero bits make its end record.
    const uint32_t size = limit - start;
    CSWFStream bytes;
    bytes.m_pMessages = stream->m_pMessages;
    if (!bytes.WriteBuf(stream->GetData() + start, size) || !bytes.WriteU8(0)) return nullptr;
    bytes.SetPosition(0);
    CSWFItem* glyph = nullptr;
    if (!CreateItem(glyph, m_ItemClassID)) return nullptr;
    // An outline list ends without failing at the end of its bytes; one that
    // ran past them was not read whole.
    const bool read = ItemReadSWF(&bytes, glyph) && bytes.NotOverrun();
    const uint32_t taken = bytes.GetPosition() + (bytes.GetBitPos() != 8 ? 1 : 0);
    *used = std::min(taken, size);
    // Only the end record of an outline without records may lie past its bytes.
    const bool empty = glyph->GetClassID() == ClassId::CShapeItem && static_cast<CShapeItem*>(glyph)->GetSize() == 0;
    const bool whole = taken <= size || (size > 0 && empty);
    if (read && whole) return glyph;
    delete glyph;
    return nullptr;
}

bool CGlyphShapeTableItem::WriteGlyphs(CSWFStream* glyphs, std::vector<uint32_t>& offsets) {
    offsets.clear();
    offsets.reserve(static_cast<size_t>(GetSize()) + 1);
    for (int i = 0; i < GetSize(); ++i) {
        offsets.push_back(glyphs->GetSize());
        CSWFItem* glyph = GetAt(i);
        if (glyph == nullptr || !PostSWFItem(glyphs, glyph)) return false;
        glyphs->FlushBits();
    }
    offsets.push_back(glyphs->GetSize());
    return true;
}

// Glyph bounds.

CRectTableItem::CRectTableItem(CSWFObject* owner, uint8_t style) : CSWFItemsDefineCountable(owner, style) {
    m_ItemClassID = ClassId::CRectItem;
}

// Code and advance tables.

uint32_t CFontCodeTableItem::GetCount() const {
    const uint32_t size = m_pStream->GetSize();
    return m_FontFlagsWideCodes ? size / 2 : size;
}

void CFontCodeTableItem::SetCount(uint32_t count) { SetReadingSize(TableBytes(count, m_FontFlagsWideCodes ? 2 : 1)); }

void CFontCodeTableItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CDumpItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CFontCodeTableItem>(copy)) target->m_FontFlagsWideCodes = m_FontFlagsWideCodes;
}

bool CFontCodeTableItem::WriteCodes(CSWFStream* stream, bool wide) {
    if (!wide || m_FontFlagsWideCodes) return WriteSWF(stream);
    for (uint32_t i = 0; i < m_pStream->GetSize(); ++i)
        if (!stream->WriteU16(m_pStream->GetData()[i])) return false;
    return stream->NotOverrun();
}

uint32_t CFontTableAdvancedItem::GetCount() const { return m_pStream->GetSize() / 2; }

void CFontTableAdvancedItem::SetCount(uint32_t count) { SetReadingSize(TableBytes(count, 2)); }

// Kerning.

bool CKerningRecordItem::ReadSWF(CSWFStream* stream) {
    if (m_FontFlagsWideCodes) {
        m_FontKerningCode1 = stream->GetU16();
        m_FontKerningCode2 = stream->GetU16();
    } else {
        m_FontKerningCode1 = stream->GetU8();
        m_FontKerningCode2 = stream->GetU8();
    }
    m_FontKerningAdjustment = stream->GetS16();
    return stream->NotOverrun();
}

bool CKerningRecordItem::WriteSWF(CSWFStream* stream) {
    bool written;
    if (m_FontFlagsWideCodes) {
        written = stream->WriteU16(m_FontKerningCode1) && stream->WriteU16(m_FontKerningCode2);
    } else {
        if (m_FontKerningCode1 > 0xFF || m_FontKerningCode2 > 0xFF)
            return RefuseWrite(std::max(m_FontKerningCode1, m_FontKerningCode2));
        written = stream->WriteU8(static_cast<uint8_t>(m_FontKerningCode1)) &&
                  stream->WriteU8(static_cast<uint8_t>(m_FontKerningCode2));
    }
    return written && stream->WriteS16(m_FontKerningAdjustment) && stream->NotOverrun();
}

void CKerningRecordItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CKerningRecordItem>(copy);
    if (target == nullptr) return;
    target->m_FontFlagsWideCodes = m_FontFlagsWideCodes;
    target->m_FontKerningCode1 = m_FontKerningCode1;
    target->m_FontKerningCode2 = m_FontKerningCode2;
    target->m_FontKerningAdjustment = m_FontKerningAdjustment;
}

CKerningRecordsItem::CKerningRecordsItem(CSWFObject* owner, uint8_t style) : CSWFItemsDefineCountable(owner, style) {
    m_ItemClassID = ClassId::CKerningRecordItem;
}

bool CKerningRecordsItem::CreateItem(CSWFItem*& slot, int classId) {
    if (!CSWFItemsDefineCountable::CreateItem(slot, classId)) return false;
    if (slot->GetClassID() == ClassId::CKerningRecordItem)
        static_cast<CKerningRecordItem*>(slot)->m_FontFlagsWideCodes = m_FontFlagsWideCodes;
    return true;
}

bool CKerningRecordsItem::PostSWFItem(CSWFStream* stream, CSWFItem* item) {
    if (item->GetClassID() == ClassId::CKerningRecordItem)
        static_cast<CKerningRecordItem*>(item)->m_FontFlagsWideCodes = m_FontFlagsWideCodes;
    return ItemWriteSWF(stream, item);
}

void CKerningRecordsItem::SetFontFlagsWideCodes(bool wide) {
    if (wide == m_FontFlagsWideCodes) return;
    m_FontFlagsWideCodes = wide;
    for (int i = 0; i < GetSize(); ++i) {
        CSWFItem* item = GetAt(i);
        if (item != nullptr && item->GetClassID() == ClassId::CKerningRecordItem)
            static_cast<CKerningRecordItem*>(item)->m_FontFlagsWideCodes = wide;
    }
}

bool CKerningRecordsItem::NeedsWideCodes() const {
    for (int i = 0; i < GetSize(); ++i) {
        const CSWFItem* item = GetAt(i);
        if (item == nullptr || item->GetClassID() != ClassId::CKerningRecordItem) continue;
        const auto* record = static_cast<const CKerningRecordItem*>(item);
        if (record->m_FontKerningCode1 > 0xFF || record->m_FontKerningCode2 > 0xFF) return true;
    }
    return false;
}

void CKerningRecordsItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItemsDefineCountable::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CKerningRecordsItem>(copy)) target->SetFontFlagsWideCodes(m_FontFlagsWideCodes);
}
