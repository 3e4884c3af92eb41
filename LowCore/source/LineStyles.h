// Line styles of shapes: the line style list, the plain line style (width and
// colour) of DefineShape levels 1-3, and the extended line style of level 4
// (caps, join, miter limit, flags, and a colour or a whole fill style).
#pragma once

#include <cstdint>

#include "ColorItem.h"
#include "FillStyles.h"
#include "SWFItems.h"

// LINESTYLE: a width in twips and a colour, RGBA from level 3 on.
class CLineStyleItem : public CSWFItem {
public:
    CLineStyleItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CLineStyleItem() override;
    int GetClassID() const override { return ClassId::CLineStyleItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    virtual void SetColor(const CColorItem* color);

    uint16_t m_Width = 0;
    CColorItem* m_pColor;
};

// The fields that LINESTYLE2 and MORPHLINESTYLE2 carry after their widths:
// caps, join, flags, reserved bits and the miter limit, which is present
// only with the miter join.
class CLineStyle2Fields {
public:
    // The join style whose record carries a miter limit.
    static constexpr uint32_t MiterJoin = 2;

    uint32_t m_StartCapStyle = 0;
    uint32_t m_JoinStyle = 0;
    // The line is painted with a fill style instead of colours.
    bool m_HasFillFlag = false;
    bool m_NoHScaleFlag = false;
    bool m_NoVScaleFlag = false;
    bool m_PixelHintingFlag = false;
    // Reserved bits as read; written back unchanged.
    uint32_t m_Reserved = 0;
    bool m_NoClose = false;
    uint32_t m_EndCapStyle = 0;
    float m_MiterLimitFactor = 0.0f;

protected:
    // Reads the fields; the fill flag read goes to `hasFill` for the record
    // to apply. Reserved bits not 0 are reported through `reporter`.
    void ReadStyleFields(CSWFObject* reporter, CSWFStream* stream, bool* hasFill);
    // Whether every field fits its width (and the miter limit 8.8).
    bool StyleFieldsFit() const;
    bool WriteStyleFields(CSWFStream* stream) const;
    // Copies every field but the fill flag, which the record sets itself.
    void CopyStyleFields(const CLineStyle2Fields& source);
};

// LINESTYLE2: the line is painted with its colour or, when m_HasFillFlag is
// set, with its fill style; exactly one of the two children is held.
class CLineStyle2Item : public CLineStyleItem, public CLineStyle2Fields {
public:
    using CLineStyleItem::CLineStyleItem;
    ~CLineStyle2Item() override;
    int GetClassID() const override { return ClassId::CLineStyle2Item; }

    bool ReadSWF(CSWFStream* stream) override;
    // Fails with 0x8019 when a bit field holds more than its width or the
    // miter limit has no 8.8 encoding.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    // Stores a copy of the colour and drops the fill style.
    void SetColor(const CColorItem* color) override;

    // Switches between colour and fill style, building a default for the
    // child that becomes used.
    void SetHasFillFlag(bool flag);
    // Stores a copy of the fill style and drops the colour.
    void SetFillType(const CFillStyleItem* fill);

    CFillStyleItem* m_pFillType = nullptr;
};

// LINESTYLEARRAY: a byte count, escaped to 16 bits by 0xFF from level 2 on.
// The element class is fixed when the list is built: LINESTYLE2 in level 4.
class CLineStyleArrayItem : public CSWFItemsByteWordCount {
public:
    CLineStyleArrayItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CLineStyleArrayItem; }
};
