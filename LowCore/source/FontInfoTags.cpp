#include "FontInfoTags.h"

#include "BodyRest.h"
#include "FontTables.h"
#include "NumberItems.h"
#include "SWFStream.h"
#include "StringItems.h"

namespace {

// Reports a field too wide for its bits; a write never wraps it.
bool FieldFits(const CSWFObject* record, uint32_t value, unsigned bits) {
    // A value that fits passes. Otherwise RefuseWrite decides the result, and callers check this
    // before they write any part of the record.
    if (FitsUnsigned(value, bits)) return true;
    return record->RefuseWrite(value);
}

}  // namespace

// Font information.

CFontInfoTag::CFontInfoTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pFontName(new CPascalStringItem(owner, NoItemStyle)) {}

CFontInfoTag::~CFontInfoTag() { delete m_pFontName; }

void CFontInfoTag::SetFontName(const CPascalStringItem* name) { CopyIfGiven(name, m_pFontName, m_pOwner, m_Style); }

// The body starts with FontID and the name, then one byte: three reserved bits, then ShiftJIS,
// ANSI, Italic, Bold and WideCodes, one bit each.
bool CFontInfoTag::ReadSWF(CSWFStream* stream) {
    m_FontID = stream->GetU16();
    // A failed name does not stop the read: the flag byte is still read, and the result is
    // combined at the end.
    const bool named = m_pFontName->ReadSWF(stream);
    m_FontFlagsReserved = static_cast<uint8_t>(stream->GetU(3));
    // Nonzero reserved bits only raise a message. The read goes on, and the bits are kept so that
    // a write puts them back.
    if (m_FontFlagsReserved != 0) Report(MessageCode::InvalidReserved, 0, MessageLevel::Message);
    m_FontFlagsShiftJIS = stream->GetBool();
    m_FontFlagsANSI = stream->GetBool();
    m_FontFlagsItalic = stream->GetBool();
    m_FontFlagsBold = stream->GetBool();
    m_FontFlagsWideCodes = stream->GetBool();
    // This catches any earlier Get that ran past the data, since those reads do not fail by
    // themselves.
    return named && stream->NotOverrun();
}

bool CFontInfoTag::WriteSWF(CSWFStream* stream) {
    // This check runs before the first write, so a refused value leaves the stream untouched.
    if (!FieldFits(this, m_FontFlagsReserved, 3)) return false;
    // The order here is the order of the bits on the stream. With the three reserved bits before
    // them, they make up one byte.
    const bool flags[] = {m_FontFlagsShiftJIS, m_FontFlagsANSI, m_FontFlagsItalic, m_FontFlagsBold,
                          m_FontFlagsWideCodes};
    if (!stream->WriteU16(m_FontID) || !m_pFontName->WriteSWF(stream) || !stream->WriteBits(m_FontFlagsReserved, 3))
        return false;
    for (const bool flag : flags)
        if (!stream->WriteBits(flag ? 1 : 0, 1)) return false;
    return true;
}

bool CFontInfoTag::ReadCodeTable(CSWFStream* stream, CFontCodeTableItem* table) const {
    // The table needs the header's WideCodes before reading, to know whether each code is one or
    // two bytes.
    table->m_FontFlagsWideCodes = m_FontFlagsWideCodes;
    return ReadBodyRest(table, stream);
}

bool CFontInfoTag::WriteCodeTable(CSWFStream* stream, CFontCodeTableItem* table) const {
    // The flag is also copied before writing, so the table written after the header agrees with
    // the header's WideCodes bit.
    table->m_FontFlagsWideCodes = m_FontFlagsWideCodes;
    return table->WriteSWF(stream);
}

void CFontInfoTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CFontInfoTag>(copy);
    // If the copy is not a CFontInfoTag, only the base class's fields are copied.
    if (target == nullptr) return;
    target->m_FontID = m_FontID;
    target->SetFontName(m_pFontName);
    target->m_FontFlagsReserved = m_FontFlagsReserved;
    target->m_FontFlagsShiftJIS = m_FontFlagsShiftJIS;
    target->m_FontFlagsANSI = m_FontFlagsANSI;
    target->m_FontFlagsItalic = m_FontFlagsItalic;
    target->m_FontFlagsBold = m_FontFlagsBold;
    target->m_FontFlagsWideCodes = m_FontFlagsWideCodes;
}

CDefineFontInfoTag::CDefineFontInfoTag(CSWFObject* owner, uint8_t style)
    : CFontInfoTag(owner, style), m_pCodeTable(new CFontCodeTableItem(owner, NoItemStyle)) {}

CDefineFontInfoTag::~CDefineFontInfoTag() { delete m_pCodeTable; }

void CDefineFontInfoTag::SetCodeTable(const CFontCodeTableItem* table) {
    CopyIfGiven(table, m_pCodeTable, m_pOwner, m_Style);
}

bool CDefineFontInfoTag::ReadSWF(CSWFStream* stream) {
    // DefineFontInfo has nothing between the header and the code table. If the header fails, the
    // table is not read.
    return CFontInfoTag::ReadSWF(stream) && ReadCodeTable(stream, m_pCodeTable);
}

bool CDefineFontInfoTag::WriteSWF(CSWFStream* stream) {
    return CFontInfoTag::WriteSWF(stream) && WriteCodeTable(stream, m_pCodeTable);
}

void CDefineFontInfoTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CFontInfoTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineFontInfoTag>(copy)) target->SetCodeTable(m_pCodeTable);
}

CDefineFontInfo2Tag::CDefineFontInfo2Tag(CSWFObject* owner, uint8_t style)
    : CFontInfoTag(owner, style), m_pCodeTable(new CFontCodeTableItem(owner, NoItemStyle)) {}

CDefineFontInfo2Tag::~CDefineFontInfo2Tag() { delete m_pCodeTable; }

void CDefineFontInfo2Tag::SetCodeTable(const CFontCodeTableItem* table) {
    CopyIfGiven(table, m_pCodeTable, m_pOwner, m_Style);
}

bool CDefineFontInfo2Tag::ReadSWF(CSWFStream* stream) {
    if (!CFontInfoTag::ReadSWF(stream)) return false;
    // DefineFontInfo2 puts the language byte between the header and the code table. Reading it
    // after the table would shift every code by one byte.
    m_LanguageCode = stream->GetU8();
    return ReadCodeTable(stream, m_pCodeTable);
}

bool CDefineFontInfo2Tag::WriteSWF(CSWFStream* stream) {
    // The write order matches ReadSWF: header, language byte, code table.
    return CFontInfoTag::WriteSWF(stream) && stream->WriteU8(m_LanguageCode) && WriteCodeTable(stream, m_pCodeTable);
}

void CDefineFontInfo2Tag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CFontInfoTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineFontInfo2Tag>(copy)) {
        target->SetCodeTable(m_pCodeTable);
        target->m_LanguageCode = m_LanguageCode;
    }
}

// Alignment zones.

CZoneDataItem::CZoneDataItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style),
      m_pAlignmentCoordinate(new CFloat16(owner, style)),
      m_pRange(new CFloat16(owner, style)) {}

CZoneDataItem::~CZoneDataItem() {
    delete m_pAlignmentCoordinate;
    delete m_pRange;
}

void CZoneDataItem::SetAlignmentCoordinate(const CFloat16* value) {
    CopyIfGiven(value, m_pAlignmentCoordinate, m_pOwner, m_Style);
}

void CZoneDataItem::SetRange(const CFloat16* value) { CopyIfGiven(value, m_pRange, m_pOwner, m_Style); }

bool CZoneDataItem::ReadSWF(CSWFStream* stream) {
    // The coordinate comes first, then the range. If the coordinate fails, the range is not read.
    return m_pAlignmentCoordinate->ReadSWF(stream) && m_pRange->ReadSWF(stream);
}

bool CZoneDataItem::WriteSWF(CSWFStream* stream) {
    return m_pAlignmentCoordinate->WriteSWF(stream) && m_pRange->WriteSWF(stream);
}

void CZoneDataItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CZoneDataItem>(copy)) {
        target->SetAlignmentCoordinate(m_pAlignmentCoordinate);
        target->SetRange(m_pRange);
    }
}

CZoneRecordItem::CZoneRecordItem(CSWFObject* owner, uint8_t style) : CSWFItemsByteCount(owner, style) {
    // The records created by the base class's count-driven read are zone data items.
    m_ItemClassID = ClassId::CZoneDataItem;
}

bool CZoneRecordItem::ReadSWF(CSWFStream* stream) {
    // The base class reads the count byte and that many zones. The byte after them holds six
    // reserved bits, then the Y mask, then the X mask.
    if (!CSWFItemsByteCount::ReadSWF(stream)) return false;
    uint32_t reserved = 0;
    // m_Reserved is only updated when the check returns true.
    if (CheckReserved(this, stream, 6, &reserved, 0)) m_Reserved = reserved;
    m_ZoneMaskY = stream->GetBool();
    m_ZoneMaskX = stream->GetBool();
    return stream->NotOverrun();
}

bool CZoneRecordItem::WriteSWF(CSWFStream* stream) {
    // The reserved value is checked before the base class writes the count and zones, so a refusal
    // writes nothing.
    return FieldFits(this, m_Reserved, 6) && CSWFItemsByteCount::WriteSWF(stream) && stream->WriteBits(m_Reserved, 6) &&
           stream->WriteBits(m_ZoneMaskY ? 1 : 0, 1) && stream->WriteBits(m_ZoneMaskX ? 1 : 0, 1);
}

void CZoneRecordItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItemsByteCount::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CZoneRecordItem>(copy)) {
        target->m_ZoneMaskY = m_ZoneMaskY;
        target->m_ZoneMaskX = m_ZoneMaskX;
        target->m_Reserved = m_Reserved;
    }
}

CZoneTableItem::CZoneTableItem(CSWFObject* owner, uint8_t style) : CSWFItems(owner, style) {
    m_ItemClassID = ClassId::CZoneRecordItem;
}

bool CZoneTableItem::ReadSWF(CSWFStream* stream) {
    DepthGuard depth(this);
    // The table is cleared first, so reading twice does not append to the records from an earlier
    // read.
    m_pItems->ClearList();
    // The table has no count, so records are read for as long as the body has data.
    while (stream->GetDataRest() > 0) {
        const uint32_t position = stream->GetPosition();
        CSWFItem* record = nullptr;
        if (GetSWFItem(stream, record, m_ItemClassID)) {
            Append(record);
            continue;
        }
        // A failure the element reader did not report itself ends the table.
        const CLowCoreInterface* sink = GetSink();
        // A CantRead code means the record reader has already reported. Any other code gets a
        // CantReadTag report, on the record if one was made and otherwise on the table, and the
        // whole table fails.
        if (sink != nullptr && sink->m_LastCode != MessageCode::CantRead) {
            const CSWFObject* source = record != nullptr ? static_cast<CSWFObject*>(record) : this;
            source->Report(MessageCode::CantReadTag, 0, MessageLevel::Message);
            delete record;
            return false;
        }
        // A record that failed is dropped; one that consumed nothing would
        // only fail again.
        delete record;
        // For example, a record that fails at position 40 and leaves the position at 40 ends the
        // loop. The records before it are kept, and the result is still true.
        if (stream->GetPosition() == position) break;
    }
    return true;
}

bool CZoneTableItem::WriteSWF(CSWFStream* stream) {
    // Records are written in order. A null record or a failed write gets a CantWrite report, and
    // the remaining records are not written.
    for (int i = 0; i < GetSize(); ++i) {
        CSWFItem* record = GetAt(i);
        if (record != nullptr && record->WriteSWF(stream)) continue;
        const CSWFObject* source = record != nullptr ? static_cast<CSWFObject*>(record) : this;
        source->Report(MessageCode::CantWrite, 0, MessageLevel::Message);
        return false;
    }
    return true;
}

CDefineFontAlignZonesTag::CDefineFontAlignZonesTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pZoneTable(new CZoneTableItem(owner, style)) {}

CDefineFontAlignZonesTag::~CDefineFontAlignZonesTag() { delete m_pZoneTable; }

void CDefineFontAlignZonesTag::SetZoneTable(const CZoneTableItem* table) {
    CopyIfGiven(table, m_pZoneTable, m_pOwner, m_Style);
}

bool CDefineFontAlignZonesTag::ReadSWF(CSWFStream* stream) {
    // FontID is followed by one byte: a two-bit hint and six reserved bits.
    m_FontID = stream->GetU16();
    m_CSMTableHint = static_cast<uint8_t>(stream->GetU(2));
    uint32_t reserved = 0;
    if (CheckReserved(this, stream, 6, &reserved, 0)) m_Reserved = reserved;
    // If the header overran, the zone table is not read.
    if (!stream->NotOverrun()) return false;
    // A table cut inside a record keeps the records before it, but the body
    // was not read whole.
    return m_pZoneTable->ReadSWF(stream) && stream->NotOverrun();
}

bool CDefineFontAlignZonesTag::WriteSWF(CSWFStream* stream) {
    // Both bit fields are checked before FontID is written. This keeps the hint and the reserved
    // bits from spilling into each other.
    return FieldFits(this, m_CSMTableHint, 2) && FieldFits(this, m_Reserved, 6) && stream->WriteU16(m_FontID) &&
           stream->WriteBits(m_CSMTableHint, 2) && stream->WriteBits(m_Reserved, 6) && m_pZoneTable->WriteSWF(stream);
}

void CDefineFontAlignZonesTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CDefineFontAlignZonesTag>(copy);
    if (target == nullptr) return;
    target->m_FontID = m_FontID;
    target->m_CSMTableHint = m_CSMTableHint;
    target->m_Reserved = m_Reserved;
    target->SetZoneTable(m_pZoneTable);
}

// Text rendering settings.

bool CCSMTextSettings::ReadSWF(CSWFStream* stream) {
    // TextID is followed by one byte: two renderer bits, three grid-fit bits and three reserved
    // bits. Then come the two floats and a reserved byte.
    m_TextID = stream->GetU16();
    m_UseAdvancedRenderer = static_cast<uint8_t>(stream->GetU(2));
    m_GridFit = static_cast<uint8_t>(stream->GetU(3));
    uint32_t reserved = 0;
    // Each reserved field is stored only when its check returns true. The same local variable
    // serves both checks.
    if (CheckReserved(this, stream, 3, &reserved, 0)) m_Reserved1 = reserved;
    m_Thickness = stream->GetFloat();
    m_Sharpness = stream->GetFloat();
    if (CheckReserved(this, stream, 8, &reserved, 0)) m_Reserved2 = reserved;
    return stream->NotOverrun();
}

bool CCSMTextSettings::WriteSWF(CSWFStream* stream) {
    // All four bit fields are checked before TextID is written, so a refused value writes nothing.
    return FieldFits(this, m_UseAdvancedRenderer, 2) && FieldFits(this, m_GridFit, 3) &&
           FieldFits(this, m_Reserved1, 3) && FieldFits(this, m_Reserved2, 8) && stream->WriteU16(m_TextID) &&
           stream->WriteBits(m_UseAdvancedRenderer, 2) && stream->WriteBits(m_GridFit, 3) &&
           stream->WriteBits(m_Reserved1, 3) && stream->WriteFloat(m_Thickness) && stream->WriteFloat(m_Sharpness) &&
           stream->WriteBits(m_Reserved2, 8) && stream->NotOverrun();
}

void CCSMTextSettings::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    // If the copy is not a CCSMTextSettings, only the tag's base fields are copied.
    auto* target = CopyTarget<CCSMTextSettings>(copy);
    if (target == nullptr) return;
    target->m_TextID = m_TextID;
    target->m_UseAdvancedRenderer = m_UseAdvancedRenderer;
    target->m_GridFit = m_GridFit;
    target->m_Reserved1 = m_Reserved1;
    target->m_Thickness = m_Thickness;
    target->m_Sharpness = m_Sharpness;
    target->m_Reserved2 = m_Reserved2;
}

// Font name.

CDefineFontNameTag::CDefineFontNameTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style),
      m_pName(new C0TrmStringItem(owner, style)),
      m_pCopyright(new C0TrmStringItem(owner, NoItemStyle)) {}

CDefineFontNameTag::~CDefineFontNameTag() {
    delete m_pName;
    delete m_pCopyright;
}

void CDefineFontNameTag::SetName(const C0TrmStringItem* name) { CopyIfGiven(name, m_pName, m_pOwner, m_Style); }

void CDefineFontNameTag::SetCopyright(const C0TrmStringItem* copyright) {
    CopyIfGiven(copyright, m_pCopyright, m_pOwner, m_Style);
}

bool CDefineFontNameTag::ReadSWF(CSWFStream* stream) {
    m_FontID = stream->GetU16();
    return m_pName->ReadSWF(stream) && m_pCopyright->ReadSWF(stream);
}

bool CDefineFontNameTag::WriteSWF(CSWFStream* stream) {
    return stream->WriteU16(m_FontID) && m_pName->WriteSWF(stream) && m_pCopyright->WriteSWF(stream);
}

void CDefineFontNameTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CDefineFontNameTag>(copy);
    if (target == nullptr) return;
    target->m_FontID = m_FontID;
    target->SetName(m_pName);
    target->SetCopyright(m_pCopyright);
}
