// Tags that describe a font defined elsewhere in the movie: font information
// (name, style flags, codes), alignment zones and text rendering settings of
// the advanced text renderer, and the font's name and copyright.
#pragma once

#include <cstdint>

#include "SWFItems.h"

class C0TrmStringItem;
class CFloat16;
class CFontCodeTableItem;
class CPascalStringItem;

// Common base of DefineFontInfo and DefineFontInfo2.
class CFontInfoTag : public CTag {
public:
    CFontInfoTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CFontInfoTag() override;
    int GetClassID() const override { return ClassId::CFontInfoTag; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetFontName(const CPascalStringItem* name);

    uint16_t m_FontID = 0;
    CPascalStringItem* m_pFontName;
    // The three bits before the style flags: reserved in the first version
    // of the record, the last one the SmallText flag later. Kept as read.
    uint8_t m_FontFlagsReserved = 0;
    bool m_FontFlagsShiftJIS = false;
    bool m_FontFlagsANSI = false;
    bool m_FontFlagsItalic = false;
    bool m_FontFlagsBold = false;
    bool m_FontFlagsWideCodes = false;

protected:
    // The code table takes the rest of the body, in the width of WideCodes.
    bool ReadCodeTable(CSWFStream* stream, CFontCodeTableItem* table) const;
    bool WriteCodeTable(CSWFStream* stream, CFontCodeTableItem* table) const;
};

class CDefineFontInfoTag : public CFontInfoTag {
public:
    CDefineFontInfoTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineFontInfoTag() override;
    int GetClassID() const override { return ClassId::CDefineFontInfoTag; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetCodeTable(const CFontCodeTableItem* table);

    CFontCodeTableItem* m_pCodeTable;
};

class CDefineFontInfo2Tag : public CFontInfoTag {
public:
    CDefineFontInfo2Tag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineFontInfo2Tag() override;
    int GetClassID() const override { return ClassId::CDefineFontInfo2Tag; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetCodeTable(const CFontCodeTableItem* table);

    uint8_t m_LanguageCode = 0;
    CFontCodeTableItem* m_pCodeTable;
};

// One alignment zone of a glyph along one axis: a position and a range.
class CZoneDataItem : public CSWFItem {
public:
    CZoneDataItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CZoneDataItem() override;
    int GetClassID() const override { return ClassId::CZoneDataItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetAlignmentCoordinate(const CFloat16* value);
    void SetRange(const CFloat16* value);

    CFloat16* m_pAlignmentCoordinate;
    CFloat16* m_pRange;
};

// The zones of one glyph (a count byte and the zones) and the axes they apply to.
class CZoneRecordItem : public CSWFItemsByteCount {
public:
    CZoneRecordItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CZoneRecordItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    bool m_ZoneMaskY = false;
    bool m_ZoneMaskX = false;
    uint32_t m_Reserved = 0;
};

// One zone record per glyph; the table has no count and runs to the end of the body.
class CZoneTableItem : public CSWFItems {
public:
    CZoneTableItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CZoneTableItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
};

class CDefineFontAlignZonesTag : public CTag {
public:
    CDefineFontAlignZonesTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineFontAlignZonesTag() override;
    int GetClassID() const override { return ClassId::CDefineFontAlignZonesTag; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetZoneTable(const CZoneTableItem* table);

    uint16_t m_FontID = 0;
    uint8_t m_CSMTableHint = 0;
    uint32_t m_Reserved = 0;
    CZoneTableItem* m_pZoneTable;
};

// Rendering settings of the advanced text renderer for one text.
class CCSMTextSettings : public CTag {
public:
    using CTag::CTag;
    int GetClassID() const override { return ClassId::CCSMTextSettings; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint16_t m_TextID = 0;
    uint8_t m_UseAdvancedRenderer = 0;
    uint8_t m_GridFit = 0;
    uint32_t m_Reserved1 = 0;
    float m_Thickness = 0.0f;
    float m_Sharpness = 0.0f;
    uint32_t m_Reserved2 = 0;
};

class CDefineFontNameTag : public CTag {
public:
    CDefineFontNameTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineFontNameTag() override;
    int GetClassID() const override { return ClassId::CDefineFontNameTag; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetName(const C0TrmStringItem* name);
    void SetCopyright(const C0TrmStringItem* copyright);

    uint16_t m_FontID = 0;
    C0TrmStringItem* m_pName;
    C0TrmStringItem* m_pCopyright;
};
