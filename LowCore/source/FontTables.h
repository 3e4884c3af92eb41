// The tables a font definition is built from: glyph outlines, character
// codes, advances, glyph bounds and kerning pairs. The font information tags
// use the code table too.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "DumpItem.h"
#include "SWFItems.h"

// The glyph outlines of a font, one shape record list per glyph. Glyph
// outlines always take the RGBA layout (style 3).
class CGlyphShapeTableItem : public CSWFItemsDefineCountable {
public:
    CGlyphShapeTableItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CGlyphShapeTableItem; }
    void SetItemStyle(uint8_t style) override;

    // Reads one outline per start position of `stream` (positions from its
    // start). Outlines may come in any order and may be shared; each may use
    // the bytes up to the next outline that starts after it, the last one up
    // to `end`, so no outline reads into another or past the table. Starts
    // past `end`, an `end` past the stream, or shared outlines that would
    // cost far more to read than the table holds fail before anything is
    // read; so does the first outline that fails. The cursor is left after
    // the outline that ends last. An outline of nothing but its index widths
    // (some writers leave the end record out of empty glyphs) is empty.
    bool ReadGlyphs(CSWFStream* stream, std::span<const uint32_t> starts, uint32_t end);
    // Writes every outline into `glyphs`, byte aligned, noting in `offsets`
    // where each begins and, last, where the outlines end.
    bool WriteGlyphs(CSWFStream* glyphs, std::vector<uint32_t>& offsets);

private:
    // Reads the outline in bytes [start, limit) of `stream`; null when it
    // fails. `used` is how many of its bytes the outline took.
    CSWFItem* ReadOutline(CSWFStream* stream, uint32_t start, uint32_t limit, uint32_t* used);
};

// Glyph bounds of a font with layout.
class CRectTableItem : public CSWFItemsDefineCountable {
public:
    CRectTableItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CRectTableItem; }
};

// One character code per glyph: one byte each, or two (little-endian) when wide.
class CFontCodeTableItem : public CDumpItem {
public:
    using CDumpItem::CDumpItem;
    int GetClassID() const override { return ClassId::CFontCodeTableItem; }
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // The number of codes held.
    uint32_t GetCount() const;
    // Prepares the next read to take `count` codes.
    void SetCount(uint32_t count);
    // Writes the codes two bytes each when `wide`, widening codes held in
    // one byte; as held otherwise (a table held wide cannot be narrowed).
    bool WriteCodes(CSWFStream* stream, bool wide);

    bool m_FontFlagsWideCodes = false;
};

// One signed 16-bit advance per glyph.
class CFontTableAdvancedItem : public CDumpItem {
public:
    using CDumpItem::CDumpItem;
    int GetClassID() const override { return ClassId::CFontTableAdvancedItem; }

    uint32_t GetCount() const;
    // Prepares the next read to take `count` advances.
    void SetCount(uint32_t count);
};

// A kerning pair: two character codes, 8 or 16 bits each, and the adjustment.
class CKerningRecordItem : public CSWFItem {
public:
    using CSWFItem::CSWFItem;
    int GetClassID() const override { return ClassId::CKerningRecordItem; }

    bool ReadSWF(CSWFStream* stream) override;
    // A code beyond 255 in a record with narrow codes fails the write.
    bool WriteSWF(CSWFStream* stream) override;
    // Copies the codes as held, also those that only wide codes can write.
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    bool m_FontFlagsWideCodes = false;
    uint16_t m_FontKerningCode1 = 0;
    uint16_t m_FontKerningCode2 = 0;
    int16_t m_FontKerningAdjustment = 0;
};

// The kerning pairs of a font; every record carries the list's code width.
class CKerningRecordsItem : public CSWFItemsDefineCountable {
public:
    CKerningRecordsItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CKerningRecordsItem; }
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    bool CreateItem(CSWFItem*& slot, int classId) override;
    // Each record is written with the list's code width.
    bool PostSWFItem(CSWFStream* stream, CSWFItem* item) override;

    void SetFontFlagsWideCodes(bool wide);
    // Whether a record holds a code that needs more than 8 bits.
    bool NeedsWideCodes() const;

    bool m_FontFlagsWideCodes = false;
};
