/*
 * Reads and writes the font definition tags: DefineFont with glyph outlines only, DefineFont2 and
 * DefineFont3 with flags, name, code table and optional layout, and DefineFont4 with a name and
 * raw data. Reads turn an offset table into absolute glyph start positions with ReadOffsetTable
 * and hand them to the glyph shape table. Writes first render every outline into a scratch stream,
 * so the offsets and their width are known before the header is written. The layout tables exist
 * only while the layout flag is set, so reads and copies set that flag before they touch those
 * tables.
 */
#include "FontTags.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "BodyRest.h"
#include "Document.h"
#include "FontTables.h"
#include "SWFStream.h"
#include "StringItems.h"

namespace {

constexpr uint32_t MaxU16 = std::numeric_limits<uint16_t>::max();
// Held in 64 bits so that sums of table size and glyph bytes can be compared against it without
// wrapping.
constexpr uint64_t MaxU32 = std::numeric_limits<uint32_t>::max();
// Language codes came with SWF 6.
constexpr uint8_t LastVersionWithoutLanguage = 5;

// Reads `count` offsets of `width` bytes at the cursor, each counted from
// `base`, into absolute positions. False, after one report, when the
// table itself runs past the stream; positions past the stream are left for
// the glyph reader to refuse.
bool ReadOffsetTable(CSWFObject* font, CSWFStream* stream, uint32_t count, uint32_t width, uint32_t base,
                     std::vector<uint32_t>& positions) {
    // The product is taken in 64 bits: 65,536 offsets of 4 bytes would otherwise sit near the
    // 32-bit edge, and a large count could wrap.
    if (uint64_t{stream->GetPosition()} + uint64_t{count} * width > stream->GetSize()) {
        // The cursor is moved to where the table would end, as if it had been read, before the
        // shortfall is reported.
        stream->SetPosition(uint64_t{stream->GetPosition()} + uint64_t{count} * width);
        CheckDataLow(font, stream);
        return false;
    }
    positions.resize(count);
    for (uint32_t& position : positions) {
        // A width of 4 reads 32-bit offsets; any other width reads 16-bit ones.
        const uint64_t offset = width == 4 ? stream->GetU32() : stream->GetU16();
        // Clamped beyond the stream, where the glyph reader refuses it.
        position = static_cast<uint32_t>(std::min<uint64_t>(base + offset, MaxU32));
    }
    return true;
}

// Appends the bytes of `source` to `stream`.
bool AppendBytes(CSWFStream* stream, const CSWFStream& source) {
    return stream->WriteBuf(source.GetData(), source.GetSize());
}

}  // namespace

// DefineFont.

CDefineFontTag::CDefineFontTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pGlyphShapeTable(new CGlyphShapeTableItem(owner, style)) {}

CDefineFontTag::~CDefineFontTag() { delete m_pGlyphShapeTable; }

void CDefineFontTag::SetGlyphShapeTable(const CGlyphShapeTableItem* table) {
    CopyIfGiven(table, m_pGlyphShapeTable, m_pOwner, m_Style);
}

// Example: a first offset of 6 gives a 6-byte table and so 3 glyphs.
bool CDefineFontTag::ReadSWF(CSWFStream* stream) {
    m_pGlyphShapeTable->SetEmpty();
    m_FontID = stream->GetU16();
    // Offsets count from the start of the offset table; the first one also
    // gives the size of the table, so the number of glyphs.
    const uint32_t table = stream->GetPosition();
    const uint16_t first = stream->GetU16();
    const uint32_t count = first / 2;
    // A first offset of 0 or 1 means no glyphs. Only the stream's overrun state decides the result
    // then.
    if (count == 0) return stream->NotOverrun();
    std::vector<uint32_t> starts;
    // Rewinds so that the first offset is read again, this time as glyph 0's start.
    stream->SetPosition(table);
    if (!ReadOffsetTable(this, stream, count, 2, table, starts)) return false;
    // With no code table after them, the outlines may run to the end of the body.
    return m_pGlyphShapeTable->ReadGlyphs(stream, starts, stream->GetSize()) && stream->NotOverrun();
}

bool CDefineFontTag::WriteSWF(CSWFStream* stream) {
    CSWFStream glyphs;
    glyphs.m_pMessages = stream->m_pMessages;
    std::vector<uint32_t> offsets;
    if (!m_pGlyphShapeTable->WriteGlyphs(&glyphs, offsets)) return false;
    // The offsets hold one entry per glyph plus the end of the outlines.
    const uint64_t count = offsets.size() - 1;
    if (count == 0) return stream->WriteU16(m_FontID) && stream->WriteU16(0);
    // Example: 3 glyphs give a 6-byte table, so glyph offsets 0, 10 and 25 are written as 6, 16
    // and 31.
    const uint64_t tableSize = 2 * count;
    // The last glyph must still be addressable with 16 bits.
    if (tableSize + offsets[count - 1] > MaxU16)
        return RefuseWrite(static_cast<int64_t>(tableSize + offsets[count - 1]));
    if (!stream->WriteU16(m_FontID)) return false;
    for (uint64_t i = 0; i < count; ++i)
        if (!stream->WriteU16(static_cast<uint16_t>(tableSize + offsets[i]))) return false;
    return AppendBytes(stream, glyphs);
}

void CDefineFontTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineFontTag>(copy)) {
        target->m_FontID = m_FontID;
        target->SetGlyphShapeTable(m_pGlyphShapeTable);
    }
}

// DefineFont2 and DefineFont3.

CDefineFont2Tag::CDefineFont2Tag(CSWFObject* owner, uint8_t style)
    : CDefineFontTag(owner, style),
      m_pFontName(new CPascalStringItem(owner, NoItemStyle)),
      m_pCodeTable(new CFontCodeTableItem(owner, NoItemStyle)) {}

// The layout tables are null when the font has no layout; deleting null does nothing.
CDefineFont2Tag::~CDefineFont2Tag() {
    delete m_pFontName;
    delete m_pCodeTable;
    delete m_pFontAdvancedTable;
    delete m_pFontBoundsTable;
    delete m_pKerningRecords;
}

void CDefineFont2Tag::SetFontFlagsHasLayout(bool hasLayout) {
    // Setting the current value again keeps the existing tables, so they are neither reset nor
    // made twice.
    if (hasLayout == m_FontFlagsHasLayout) return;
    m_FontFlagsHasLayout = hasLayout;
    if (hasLayout) {
        m_pFontAdvancedTable = new CFontTableAdvancedItem(m_pOwner, m_Style);
        m_pFontBoundsTable = new CRectTableItem(m_pOwner, m_Style);
        m_pKerningRecords = new CKerningRecordsItem(m_pOwner, m_Style);
        return;
    }
    delete m_pFontAdvancedTable;
    delete m_pFontBoundsTable;
    delete m_pKerningRecords;
    m_pFontAdvancedTable = nullptr;
    m_pFontBoundsTable = nullptr;
    m_pKerningRecords = nullptr;
}

void CDefineFont2Tag::SetLanguageCode(uint8_t code) {
    if (code == m_LanguageCode) return;
    m_LanguageCode = code;
    // Code 0 never hints. Only an owner that is the movie itself has a header version to check.
    if (code == 0 || m_pOwner == nullptr || m_pOwner->GetClassID() != ClassId::CSWF) return;
    if (static_cast<const CSWF*>(m_pOwner)->m_pHeader->m_Version <= LastVersionWithoutLanguage)
        Report(MessageCode::InvalidParameter, 0, MessageLevel::Hint, "Language code");
}

void CDefineFont2Tag::SetFontName(const CPascalStringItem* name) { CopyIfGiven(name, m_pFontName, m_pOwner, m_Style); }

void CDefineFont2Tag::SetCodeTable(const CFontCodeTableItem* table) {
    CopyIfGiven(table, m_pCodeTable, m_pOwner, m_Style);
}

void CDefineFont2Tag::SetFontAdvancedTable(const CFontTableAdvancedItem* table) {
    if (table != nullptr && m_FontFlagsHasLayout) CopyInto(table, m_pFontAdvancedTable, m_pOwner, m_Style);
}

void CDefineFont2Tag::SetFontBoundsTable(const CRectTableItem* table) {
    if (table != nullptr && m_FontFlagsHasLayout) CopyInto(table, m_pFontBoundsTable, m_pOwner, m_Style);
}

void CDefineFont2Tag::SetKerningRecords(const CKerningRecordsItem* records) {
    if (records != nullptr && m_FontFlagsHasLayout) CopyInto(records, m_pKerningRecords, m_pOwner, m_Style);
}

bool CDefineFont2Tag::ReadSWF(CSWFStream* stream) {
    m_pGlyphShapeTable->SetEmpty();
    m_FontID = stream->GetU16();
    // Must come before ReadLayout, since setting the flag is what creates the layout tables.
    SetFontFlagsHasLayout(stream->GetBool());
    m_FontFlagsShiftJIS = stream->GetBool();
    m_FontFlagsSmallText = stream->GetBool();
    m_FontFlagsANSI = stream->GetBool();
    const bool wideOffsets = stream->GetBool();
    // The WideCodes flag is kept in the code table, which then reads its codes in that width.
    m_pCodeTable->m_FontFlagsWideCodes = stream->GetBool();
    m_FontFlagsItalic = stream->GetBool();
    m_FontFlagsBold = stream->GetBool();
    SetLanguageCode(stream->GetU8());
    if (!m_pFontName->ReadSWF(stream)) return false;
    const uint16_t count = stream->GetU16();
    // A device font (no glyphs) may end right after its glyph count, with
    // neither offsets nor codes.
    if (count == 0 && stream->GetDataRest() == 0 && !m_FontFlagsHasLayout) {
        m_pCodeTable->SetEmpty();
        return true;
    }
    // The offsets count from the start of the offset table, which ends with
    // the offset of the code table.
    const uint32_t table = stream->GetPosition();
    std::vector<uint32_t> starts;
    // count + 1 offsets are read, the last being the code table's. Example: 2 glyphs with narrow
    // offsets make a 6-byte table.
    if (!ReadOffsetTable(this, stream, uint32_t{count} + 1, wideOffsets ? 4 : 2, table, starts)) return false;
    const uint32_t codeTable = starts.back();
    starts.pop_back();
    // Outlines are bounded by the code table's start, so none can read into the codes.
    if (!m_pGlyphShapeTable->ReadGlyphs(stream, starts, codeTable)) return false;
    // Jumps to the code table wherever the last outline ended, which skips any bytes between them.
    stream->SetPosition(codeTable);
    m_pCodeTable->SetCount(count);
    if (!m_pCodeTable->ReadSWF(stream)) return false;
    if (m_FontFlagsHasLayout && !ReadLayout(stream, count)) return false;
    return stream->NotOverrun();
}

// Reads ascent, descent and leading, then one advance per glyph. Bounds and the kerning count
// follow only if bytes remain; otherwise a warning is given and both are left empty. A failed
// advance read skips the bounds read.
bool CDefineFont2Tag::ReadLayout(CSWFStream* stream, uint16_t glyphCount) {
    m_FontAscent = stream->GetS16();
    m_FontDescent = stream->GetS16();
    m_FontLeading = stream->GetS16();
    m_pFontAdvancedTable->SetCount(glyphCount);
    const bool advances = m_pFontAdvancedTable->ReadSWF(stream);
    // Kerning pairs are read with the same code width as the code table.
    m_pKerningRecords->SetFontFlagsWideCodes(m_pCodeTable->m_FontFlagsWideCodes);
    bool bounds = true;
    if (stream->GetDataRest() > 0) {
        m_pFontBoundsTable->SetCount(glyphCount);
        bounds = advances && m_pFontBoundsTable->ReadSWF(stream);
        m_pKerningRecords->SetCount(stream->GetU16());
    } else {
        Report(MessageCode::FontBoundsAbsent, m_LanguageCode, MessageLevel::Warning, "The rest of data is too short");
        m_pFontBoundsTable->SetEmpty();
        m_pFontBoundsTable->SetCount(0);
        m_pKerningRecords->SetCount(0);
    }
    // The kerning list is read even when its count is 0.
    return advances && bounds && m_pKerningRecords->ReadSWF(stream);
}

bool CDefineFont2Tag::WriteSWF(CSWFStream* stream) {
    CSWFStream glyphs;
    glyphs.m_pMessages = stream->m_pMessages;
    std::vector<uint32_t> offsets;
    if (!m_pGlyphShapeTable->WriteGlyphs(&glyphs, offsets)) return false;
    const uint64_t count = offsets.size() - 1;
    const uint64_t glyphBytes = offsets.back();
    // The code table's offset is the largest; it decides the offset width.
    const bool wideOffsets = 2 * (count + 1) + glyphBytes > MaxU16;
    const uint64_t tableSize = (wideOffsets ? 4 : 2) * (count + 1);
    // The glyph count is written in 16 bits, so more than 65,535 glyphs cannot be written.
    if (count > MaxU16 || tableSize + glyphBytes > MaxU32) return RefuseWrite(static_cast<int64_t>(count));
    // One flag gives the width of the codes and of the kerning pairs: wide
    // when either holds a code that needs it.
    const bool wideCodes =
        m_pCodeTable->m_FontFlagsWideCodes || (m_FontFlagsHasLayout && m_pKerningRecords->NeedsWideCodes());
    // The bits follow the order in which ReadSWF takes them.
    const bool flags[] = {m_FontFlagsHasLayout, m_FontFlagsShiftJIS, m_FontFlagsSmallText, m_FontFlagsANSI,
                          wideOffsets,          wideCodes,           m_FontFlagsItalic,    m_FontFlagsBold};
    if (!stream->WriteU16(m_FontID)) return false;
    for (const bool flag : flags)
        if (!stream->WriteBits(flag ? 1 : 0, 1)) return false;
    if (!stream->WriteU8(m_LanguageCode) || !m_pFontName->WriteSWF(stream) ||
        !stream->WriteU16(static_cast<uint16_t>(count)))
        return false;
    // Includes the end entry, which becomes the code table's offset, so count + 1 offsets are
    // written.
    for (const uint32_t offset : offsets) {
        const uint64_t value = tableSize + offset;
        if (!(wideOffsets ? stream->WriteU32(static_cast<uint32_t>(value))
                          : stream->WriteU16(static_cast<uint16_t>(value))))
            return false;
    }
    if (!AppendBytes(stream, glyphs)) return false;
    // One code per glyph is written, whatever count the table last held.
    m_pCodeTable->SetCount(static_cast<uint32_t>(count));
    if (!m_pCodeTable->WriteCodes(stream, wideCodes)) return false;
    if (m_FontFlagsHasLayout) return WriteLayout(stream, wideCodes);
    return stream->NotOverrun();
}

bool CDefineFont2Tag::WriteLayout(CSWFStream* stream, bool wideCodes) {
    // Kerning codes are read back in the width the WideCodes flag gives.
    m_pKerningRecords->SetFontFlagsWideCodes(wideCodes);
    const uint32_t kerningCount = m_pKerningRecords->GetCount();
    // The kerning count is written in 16 bits.
    if (kerningCount > MaxU16) return RefuseWrite(kerningCount);
    return stream->WriteS16(m_FontAscent) && stream->WriteS16(m_FontDescent) && stream->WriteS16(m_FontLeading) &&
           m_pFontAdvancedTable->WriteSWF(stream) && m_pFontBoundsTable->WriteSWF(stream) &&
           stream->WriteU16(static_cast<uint16_t>(kerningCount)) && m_pKerningRecords->WriteSWF(stream);
}

void CDefineFont2Tag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CDefineFontTag::MakeCopy(owner, style, copy);
    // A copy of another type gets only the fields its base copies.
    auto* target = CopyTarget<CDefineFont2Tag>(copy);
    if (target == nullptr) return;
    target->m_FontFlagsShiftJIS = m_FontFlagsShiftJIS;
    target->m_FontFlagsANSI = m_FontFlagsANSI;
    target->m_FontFlagsSmallText = m_FontFlagsSmallText;
    target->m_FontFlagsItalic = m_FontFlagsItalic;
    target->m_FontFlagsBold = m_FontFlagsBold;
    // Goes through the setter, so the copy may give the same version hint as the source.
    target->SetLanguageCode(m_LanguageCode);
    target->SetFontName(m_pFontName);
    target->SetCodeTable(m_pCodeTable);
    // Must come before the layout setters, which do nothing unless the target has layout.
    target->SetFontFlagsHasLayout(m_FontFlagsHasLayout);
    if (!m_FontFlagsHasLayout) return;
    target->m_FontAscent = m_FontAscent;
    target->m_FontDescent = m_FontDescent;
    target->m_FontLeading = m_FontLeading;
    target->SetFontAdvancedTable(m_pFontAdvancedTable);
    target->SetFontBoundsTable(m_pFontBoundsTable);
    target->SetKerningRecords(m_pKerningRecords);
}

// DefineFont4.

CDefineFont4Tag::CDefineFont4Tag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pFontName(new C0TrmStringItem(owner, NoItemStyle)) {}

CDefineFont4Tag::~CDefineFont4Tag() {
    delete m_pFontName;
    delete m_pData;
}

void CDefineFont4Tag::SetFontName(const C0TrmStringItem* name) { CopyIfGiven(name, m_pFontName, m_pOwner, m_Style); }

// Turning data on keeps existing data, and turning it off frees it.
void CDefineFont4Tag::SetHasData(bool hasData) {
    if (hasData && m_pData == nullptr) {
        m_pData = new CDumpItem(m_pOwner, m_Style);
    } else if (!hasData) {
        delete m_pData;
        m_pData = nullptr;
    }
}

void CDefineFont4Tag::SetData(const CDumpItem* data) { CopyInto(data, m_pData, m_pOwner, m_Style); }

bool CDefineFont4Tag::ReadSWF(CSWFStream* stream) {
    m_FontID = stream->GetU16();
    uint32_t reserved = 0;
    // m_Reserved is only changed when CheckReserved returns true.
    if (CheckReserved(this, stream, 5, &reserved, 0)) m_Reserved = reserved;
    SetHasData(stream->GetBool());
    m_FontFlagsItalic = stream->GetBool();
    m_FontFlagsBold = stream->GetBool();
    if (!m_pFontName->ReadSWF(stream)) return false;
    // The data takes every byte left in the body, so it must be read last.
    if (m_pData != nullptr) return ReadBodyRest(m_pData, stream);
    return stream->NotOverrun();
}

bool CDefineFont4Tag::WriteSWF(CSWFStream* stream) {
    // The reserved value must fit 5 bits: 31 is written, 32 is refused.
    if (!FitsUnsigned(m_Reserved, 5)) return RefuseWrite(m_Reserved);
    const bool written = stream->WriteU16(m_FontID) && stream->WriteBits(m_Reserved, 5) &&
                         stream->WriteBits(m_pData != nullptr ? 1 : 0, 1) &&
                         stream->WriteBits(m_FontFlagsItalic ? 1 : 0, 1) &&
                         stream->WriteBits(m_FontFlagsBold ? 1 : 0, 1) && m_pFontName->WriteSWF(stream);
    if (!written) return false;
    // With no data, nothing follows the name.
    return m_pData == nullptr || m_pData->WriteSWF(stream);
}

void CDefineFont4Tag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CDefineFont4Tag>(copy);
    if (target == nullptr) return;
    target->m_FontID = m_FontID;
    target->m_Reserved = m_Reserved;
    target->m_FontFlagsItalic = m_FontFlagsItalic;
    target->m_FontFlagsBold = m_FontFlagsBold;
    target->SetFontName(m_pFontName);
    // A null source clears the target's data.
    target->SetData(m_pData);
}
