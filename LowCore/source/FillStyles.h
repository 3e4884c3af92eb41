// Fill styles of shapes: the fill style list, the fill style record with its
// one-byte fill type, and the fills the type selects (solid colour, gradient
// with its matrix, bitmap with its matrix), with the gradient records.
//
// The record layout follows the item style, the DefineShape level 1-4 that
// the shape tag hands down: colours are RGBA from level 3 on.
#pragma once

#include <cstdint>

#include "ColorItem.h"
#include "MatrixItem.h"
#include "SWFItems.h"

// Whether `value` has an encoding as a signed 8.8 field once multiplied by
// 256 and rounded half away from zero (NaN and values beyond +-128 have none).
bool FitsFixed8(float value);

// One colour stop: a position 0-255 and its colour.
class CGradRecordItem : public CSWFItem {
public:
    CGradRecordItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CGradRecordItem() override;
    int GetClassID() const override { return ClassId::CGradRecordItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetColor(const CColorItem* color);

    uint8_t m_Ratio = 0;
    // RGB until the record is read or written in a level that takes alpha.
    CColorItem* m_pColor;
};

// GRADIENT: the modes and a 4-bit count, then the colour stops.
class CGradientItem : public CSWFItemsDefineCountable {
public:
    CGradientItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CGradientItem; }

    // Below level 4 the modes are warned about (0x8009) when not 0, as the
    // format reserves them there, and kept.
    bool ReadSWF(CSWFStream* stream) override;
    // Writes the modes as held, in every level. Fails with 0x8019 for more
    // than 15 stops or a mode beyond 2 bits.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // The largest number of stops the 4-bit count holds.
    static constexpr uint32_t MaxRecords = 15;

    uint32_t m_SpreadMode = 0;
    uint32_t m_InterpolationMode = 0;
};

// FOCALGRADIENT: a gradient followed by the focal point (signed 8.8).
class CFocalGradientItem : public CGradientItem {
public:
    using CGradientItem::CGradientItem;
    int GetClassID() const override { return ClassId::CFocalGradientItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    float m_FocalPoint = 0.0f;
};

// A gradient fill: its matrix and gradient. Built through one of the three
// subclasses, which choose the gradient; the base class has none and can be
// neither read nor written.
class CFillGradientItem : public CSWFItem {
public:
    CFillGradientItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CFillGradientItem() override;
    int GetClassID() const override { return ClassId::CFillGradientItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // 0x10 and 0x12 give a new empty plain gradient, 0x13 a focal one; other
    // types change nothing.
    void SetGradientType(uint8_t type);
    void SetMatrix(const CMatrixItem* matrix);
    void SetGradient(const CGradientItem* gradient);

    CMatrixItem* m_pMatrix;
    CGradientItem* m_pGradient = nullptr;
};

class CLinearGradientItem : public CFillGradientItem {
public:
    CLinearGradientItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CLinearGradientItem; }
};

class CRadialGradientItem : public CFillGradientItem {
public:
    CRadialGradientItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CRadialGradientItem; }
};

class CFocalRadialGradientItem : public CFillGradientItem {
public:
    CFocalRadialGradientItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CFocalRadialGradientItem; }
};

// A bitmap fill: the bitmap's character id and its matrix.
class CFillBitMapItem : public CSWFItem {
public:
    CFillBitMapItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CFillBitMapItem() override;
    int GetClassID() const override { return ClassId::CFillBitMapItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetMatrix(const CMatrixItem* matrix);

    uint16_t m_BitmapID = 0;
    CMatrixItem* m_pMatrix;
};

class CTiledBitMapItem : public CFillBitMapItem {
public:
    using CFillBitMapItem::CFillBitMapItem;
    int GetClassID() const override { return ClassId::CTiledBitMapItem; }
};

class CClippedBitMapItem : public CFillBitMapItem {
public:
    using CFillBitMapItem::CFillBitMapItem;
    int GetClassID() const override { return ClassId::CClippedBitMapItem; }
};

class CNoSmoothTiledBitMapItem : public CFillBitMapItem {
public:
    using CFillBitMapItem::CFillBitMapItem;
    int GetClassID() const override { return ClassId::CNoSmoothTiledBitMapItem; }
};

class CNoSmoothClippedBitMapItem : public CFillBitMapItem {
public:
    using CFillBitMapItem::CFillBitMapItem;
    int GetClassID() const override { return ClassId::CNoSmoothClippedBitMapItem; }
};

// FILLSTYLE: the fill type byte and the fill of the class it selects.
class CFillStyleItem : public CSWFItem {
public:
    CFillStyleItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CFillStyleItem() override;
    int GetClassID() const override { return ClassId::CFillStyleItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // Replaces the fill by a new default one of the type's class; a type
    // already held keeps its fill. A type the format does not define is mapped
    // to a defined one by its bits.
    void SetFillStyle(uint8_t type);
    // Stores a copy of `fill` and takes the type its class stands for.
    void SetFillStyleObject(const CSWFItem* fill);

    // The defined type a fill type byte stands for.
    static uint8_t NormaliseFillType(uint8_t type);

    uint8_t m_FillStyleType = 0x00;
    CSWFItem* m_pFillStyleObject;
};

// FILLSTYLEARRAY: a byte count, escaped to 16 bits by 0xFF from level 2 on.
class CFillStyleArrayItem : public CSWFItemsByteWordCount {
public:
    CFillStyleArrayItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CFillStyleArrayItem; }
};
