// Static text: the DefineText and DefineText2 tags and their text records.
// A text record of the file is held as two objects, a style record (font,
// colour, offsets, height) and a glyph record (the bit-packed glyph
// entries); the record list alternates the two and ends at an empty style
// record, the byte 0.
#pragma once

#include <cstdint>

#include "SWFItems.h"

class CColorItem;
class CMatrixItem;
class CRectItem;

// One glyph of a glyph record: an index into the font and an advance, in the
// bit widths the record list chose.
class CGlyphEntryItem : public CSWFItem {
public:
    using CSWFItem::CSWFItem;
    int GetClassID() const override { return ClassId::CGlyphEntryItem; }

    bool ReadSWF(CSWFStream* stream) override;
    // Fails, writing nothing, when a value does not fit its bit width.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint32_t m_GlyphIndex = 0;
    int32_t m_GlyphAdvance = 0;
    uint8_t m_GlyphBits = 0;
    uint8_t m_AdvanceBits = 0;
};

// The glyph half of a text record: a count byte and that many glyph entries,
// ending on a byte boundary.
class CTextRecordType0Item : public CSWFItemsByteCount {
public:
    CTextRecordType0Item(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CTextRecordType0Item; }

    bool ReadSWF(CSWFStream* stream) override;
    // More entries than the count byte holds fail the write (0x8019).
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    bool GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int classId) override;
    bool PostSWFItem(CSWFStream* stream, CSWFItem* item) override;

    CGlyphEntryItem* GetEntry(int index) const { return static_cast<CGlyphEntryItem*>(GetAt(index)); }

    // Set by the record list before every read and write of the record.
    uint8_t m_GlyphBits = 0;
    uint8_t m_AdvanceBits = 0;

private:
    void HandBitCounts(CSWFItem* entry) const;
};

// The style half of a text record: the flag byte and the optional font,
// colour, offsets and height. The byte 0 is the end of the record list.
class CTextRecordType1Item : public CSWFItem {
public:
    using CSWFItem::CSWFItem;
    ~CTextRecordType1Item() override;
    int GetClassID() const override { return ClassId::CTextRecordType1Item; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    // The colour follows the record's style: RGB in DefineText, RGBA in DefineText2.
    void SetItemStyle(uint8_t style) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    bool IsEmpty() const override;
    void SetEmpty() override;

    void SetStyleFlagHasColor(bool hasColor);
    void SetTextColor(const CColorItem* color);

    uint16_t m_FontID = 0;
    bool m_StyleFlagsHasFont = false;
    bool m_StyleFlagsHasYOffset = false;
    bool m_StyleFlagsHasXOffset = false;
    CColorItem* m_pTextColor = nullptr;
    int16_t m_XOffset = 0;
    int16_t m_YOffset = 0;
    uint16_t m_TextHeight = 0;
    uint32_t m_Reserved = 0;
    bool m_TextRecordType = false;
};

class CTextRecordsItem : public CSWFItemsUnCountable {
public:
    CTextRecordsItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CTextRecordsItem; }

    bool ReadSWF(CSWFStream* stream) override;
    // The bit widths of the glyph entries are recomputed from the values.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    // Style and glyph records alternate, starting with a style record.
    bool GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int classId) override;
    bool PostSWFItem(CSWFStream* stream, CSWFItem* item) override;
    // Only an empty style record ends the list: a glyph record without
    // entries is a record like any other.
    bool IsLastItem(const CSWFItem* item) const override;

    uint8_t m_GlyphBits = 0;
    uint8_t m_AdvanceBits = 0;
    // Which kind the next element read is (1: a style record).
    uint8_t m_NextIsStyle = 1;

private:
    // The smallest widths that hold every glyph index and advance of the list.
    void ComputeBitCounts();

    // Set while reading when a record could not be read whole.
    bool m_ElementFailed = false;
};

// Common base of DefineText and DefineText2. The style is fixed by the
// derived class (2: RGB colours, 3: RGBA) and never changes.
class CTextTag : public CTag {
public:
    CTextTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CTextTag() override;
    int GetClassID() const override { return ClassId::CTextTag; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void SetItemStyle(uint8_t) override {}
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetTextBounds(const CRectItem* bounds);
    void SetTextMatrix(const CMatrixItem* matrix);
    void SetTextRecords(const CTextRecordsItem* records);

    uint16_t m_CharacterID = 0;
    CRectItem* m_pTextBounds;
    CMatrixItem* m_pTextMatrix;
    CTextRecordsItem* m_pTextRecords;
};

class CDefineTextTag : public CTextTag {
public:
    CDefineTextTag(CSWFObject* owner = nullptr, uint8_t = NoItemStyle) : CTextTag(owner, 2) {}
    int GetClassID() const override { return ClassId::CDefineTextTag; }
};

class CDefineText2Tag : public CTextTag {
public:
    CDefineText2Tag(CSWFObject* owner = nullptr, uint8_t = NoItemStyle) : CTextTag(owner, 3) {}
    int GetClassID() const override { return ClassId::CDefineText2Tag; }
};
