// Font definitions: DefineFont (outlines only), DefineFont2 and DefineFont3
// (outlines, codes, name and optional layout), and the DefineFont4 record,
// which no tag code of the tag list selects (code 91 passes through as bytes).
#pragma once

#include <cstdint>

#include "SWFObject.h"

class C0TrmStringItem;
class CDumpItem;
class CFontCodeTableItem;
class CFontTableAdvancedItem;
class CGlyphShapeTableItem;
class CKerningRecordsItem;
class CPascalStringItem;
class CRectTableItem;

class CDefineFontTag : public CTag {
public:
    CDefineFontTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineFontTag() override;
    int GetClassID() const override { return ClassId::CDefineFontTag; }

    // A glyph table that does not lie inside the body fails at once.
    bool ReadSWF(CSWFStream* stream) override;
    // Glyph data that 16-bit offsets cannot address fails the write (0x8019).
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetGlyphShapeTable(const CGlyphShapeTableItem* table);

    uint16_t m_FontID = 0;
    CGlyphShapeTableItem* m_pGlyphShapeTable;
    // The scale the font precision pass gave the glyph coordinates (1: none).
    double m_Factor = 1.0;
    // Named by an HTML edit text with layout: the precision pass leaves it alone.
    bool m_UsedByHtmlEditText = false;
};

class CDefineFont2Tag : public CDefineFontTag {
public:
    CDefineFont2Tag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineFont2Tag() override;
    int GetClassID() const override { return ClassId::CDefineFont2Tag; }

    bool ReadSWF(CSWFStream* stream) override;
    // Offsets are written in 32 bits exactly when 16 bits cannot hold them.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // Setting makes the three layout tables, clearing deletes them.
    void SetFontFlagsHasLayout(bool hasLayout);
    // A language code in a movie of version 5 or less is told to the sink.
    void SetLanguageCode(uint8_t code);
    void SetFontName(const CPascalStringItem* name);
    void SetCodeTable(const CFontCodeTableItem* table);
    // The layout tables are replaced only while the font has layout.
    void SetFontAdvancedTable(const CFontTableAdvancedItem* table);
    void SetFontBoundsTable(const CRectTableItem* table);
    void SetKerningRecords(const CKerningRecordsItem* records);

    bool m_FontFlagsHasLayout = false;
    bool m_FontFlagsShiftJIS = false;
    bool m_FontFlagsANSI = false;
    bool m_FontFlagsItalic = false;
    bool m_FontFlagsBold = false;
    uint8_t m_LanguageCode = 0;
    CPascalStringItem* m_pFontName;
    // Holds the WideCodes flag as read; a write sets the flag also when a
    // kerning pair needs 16-bit codes, and widens the codes to match.
    CFontCodeTableItem* m_pCodeTable;
    int16_t m_FontAscent = 0;
    int16_t m_FontDescent = 0;
    int16_t m_FontLeading = 0;
    CFontTableAdvancedItem* m_pFontAdvancedTable = nullptr;
    CRectTableItem* m_pFontBoundsTable = nullptr;
    CKerningRecordsItem* m_pKerningRecords = nullptr;
    bool m_FontFlagsSmallText = false;

private:
    bool ReadLayout(CSWFStream* stream, uint16_t glyphCount);
    // Writes the layout tables, the kerning pairs with `wideCodes`.
    bool WriteLayout(CSWFStream* stream, bool wideCodes);
};

class CDefineFont3Tag : public CDefineFont2Tag {
public:
    using CDefineFont2Tag::CDefineFont2Tag;
    int GetClassID() const override { return ClassId::CDefineFont3Tag; }
};

// A font given as an embedded font file: id, style flags, name and the data.
class CDefineFont4Tag : public CTag {
public:
    CDefineFont4Tag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineFont4Tag() override;
    int GetClassID() const override { return ClassId::CDefineFont4Tag; }

    // The data takes the rest of the body.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetFontName(const C0TrmStringItem* name);
    void SetHasData(bool hasData);
    // Null clears the data.
    void SetData(const CDumpItem* data);

    uint16_t m_FontID = 0;
    uint32_t m_Reserved = 0;
    bool m_FontFlagsItalic = false;
    bool m_FontFlagsBold = false;
    C0TrmStringItem* m_pFontName;
    CDumpItem* m_pData = nullptr;
};
