// The styles of morph shapes: every value comes as a start and an end value.
// Morph fill styles with their solid, gradient and bitmap fills, morph
// gradients and their records, and morph line styles of both kinds. The
// morph shape tag (item style 3, or 4 for DefineMorphShape2) hands its style
// to the two style lists; style 4 selects MORPHLINESTYLE2 (and takes the
// gradient modes without warning). Colours are RGBA throughout.
#pragma once

#include <cstdint>

#include "ColorItem.h"
#include "FillStyles.h"
#include "LineStyles.h"
#include "MatrixItem.h"
#include "SWFItems.h"

// A solid morph fill: start and end colour. Always built in style 3.
class CMorphColorItem : public CSWFItem {
public:
    CMorphColorItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CMorphColorItem() override;
    int GetClassID() const override { return ClassId::CMorphColorItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetStartColor(const CColorItem* color);
    void SetEndColor(const CColorItem* color);

    CColorItem* m_pStartColor;
    CColorItem* m_pEndColor;
};

// MORPHGRADRECORD: start ratio and colour, end ratio and colour.
class CMorphGradRecordItem : public CSWFItem {
public:
    CMorphGradRecordItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CMorphGradRecordItem() override;
    int GetClassID() const override { return ClassId::CMorphGradRecordItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetStartColor(const CColorItem* color);
    void SetEndColor(const CColorItem* color);

    uint8_t m_StartRatio = 0;
    CColorItem* m_pStartColor;
    uint8_t m_EndRatio = 0;
    CColorItem* m_pEndColor;
};

// A morph gradient, laid out as a plain gradient (the two modes and a 4-bit
// count) of morph records.
class CMorphGradientItem : public CGradientItem {
public:
    CMorphGradientItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CMorphGradientItem; }
};

// A morph gradient followed by the start and the end focal point (signed 8.8).
class CMorphFocalGradientItem : public CMorphGradientItem {
public:
    using CMorphGradientItem::CMorphGradientItem;
    int GetClassID() const override { return ClassId::CMorphFocalGradientItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    float m_StartFocalPoint = 0.0f;
    float m_EndFocalPoint = 0.0f;
};

// A morph gradient fill: start and end matrix, and the gradient, which the
// three subclasses choose; the base class has none and cannot be read or
// written.
class CMorphFillGradientItem : public CSWFItem {
public:
    CMorphFillGradientItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CMorphFillGradientItem() override;
    int GetClassID() const override { return ClassId::CMorphFillGradientItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // 0x10 and 0x12 give a new empty morph gradient, 0x13 a focal one; other
    // types change nothing.
    void SetGradientType(uint8_t type);
    void SetStartMatrix(const CMatrixItem* matrix);
    void SetEndMatrix(const CMatrixItem* matrix);
    void SetGradient(const CMorphGradientItem* gradient);

    CMatrixItem* m_pStartMatrix;
    CMatrixItem* m_pEndMatrix;
    CMorphGradientItem* m_pGradient = nullptr;
};

class CMorphLinearGradientItem : public CMorphFillGradientItem {
public:
    CMorphLinearGradientItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CMorphLinearGradientItem; }
};

class CMorphRadialGradientItem : public CMorphFillGradientItem {
public:
    CMorphRadialGradientItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CMorphRadialGradientItem; }
};

class CMorphFocalRadialGradientItem : public CMorphFillGradientItem {
public:
    CMorphFocalRadialGradientItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CMorphFocalRadialGradientItem; }
};

// A morph bitmap fill: the bitmap's character id, start and end matrix.
class CMorphFillBitMapItem : public CSWFItem {
public:
    CMorphFillBitMapItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CMorphFillBitMapItem() override;
    int GetClassID() const override { return ClassId::CMorphFillBitMapItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetStartMatrix(const CMatrixItem* matrix);
    void SetEndMatrix(const CMatrixItem* matrix);

    uint16_t m_BitmapID = 0;
    CMatrixItem* m_pStartMatrix;
    CMatrixItem* m_pEndMatrix;
};

class CMorphTiledBitMapItem : public CMorphFillBitMapItem {
public:
    using CMorphFillBitMapItem::CMorphFillBitMapItem;
    int GetClassID() const override { return ClassId::CMorphTiledBitMapItem; }
};

class CMorphClippedBitMapItem : public CMorphFillBitMapItem {
public:
    using CMorphFillBitMapItem::CMorphFillBitMapItem;
    int GetClassID() const override { return ClassId::CMorphClippedBitMapItem; }
};

class CMorphNoSmoothTiledBitMapItem : public CMorphFillBitMapItem {
public:
    using CMorphFillBitMapItem::CMorphFillBitMapItem;
    int GetClassID() const override { return ClassId::CMorphNoSmoothTiledBitMapItem; }
};

class CMorphNoSmoothClippedBitMapItem : public CMorphFillBitMapItem {
public:
    using CMorphFillBitMapItem::CMorphFillBitMapItem;
    int GetClassID() const override { return ClassId::CMorphNoSmoothClippedBitMapItem; }
};

// MORPHFILLSTYLE: the fill type byte and the morph fill of its class. The
// fill keeps the style it was built with.
class CMorphFillStyleItem : public CSWFItem {
public:
    CMorphFillStyleItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CMorphFillStyleItem() override;
    int GetClassID() const override { return ClassId::CMorphFillStyleItem; }

    // A type the format does not define fails the read with 0x800F
    // ("FillStyle"): the bytes after it cannot be known.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // Replaces the fill by a new default one of the type's class; a type
    // already held keeps its fill. Returns false, changing nothing, for a
    // type the format does not define.
    bool SetFillStyle(uint8_t type);
    // Stores a copy of `fill` and takes the type its class stands for.
    void SetFillStyleObject(const CSWFItem* fill);

    uint8_t m_FillStyleType = 0x00;
    CSWFItem* m_pFillStyleObject;
};

// A list of morph styles. An element that fails to read ends the read with
// false: after a fill style of unknown type the layout of the bytes that
// follow is unknown, so nothing after it can be read.
class CMorphStyleList : public CSWFItemsByteWordCount {
public:
    using CSWFItemsByteWordCount::CSWFItemsByteWordCount;
    bool ReadSWF(CSWFStream* stream) override;
    bool GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int classId) override;

private:
    bool m_ElementFailed = false;
};

// MORPHFILLSTYLEARRAY. Always built in style 3; the tag gives it its own.
class CMorphFillStylesItem : public CMorphStyleList {
public:
    CMorphFillStylesItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CMorphFillStylesItem; }
};

// MORPHLINESTYLE: start and end width and colour.
class CMorphLineStyleItem : public CSWFItem {
public:
    CMorphLineStyleItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CMorphLineStyleItem() override;
    int GetClassID() const override { return ClassId::CMorphLineStyleItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetStartColor(const CColorItem* color);
    void SetEndColor(const CColorItem* color);
    // The record has colours when both are set: true builds the missing
    // ones, false deletes both.
    void SetHasColors(bool has);

    uint16_t m_StartWidth = 0;
    uint16_t m_EndWidth = 0;
    CColorItem* m_pStartColor;
    CColorItem* m_pEndColor;

protected:
    bool ReadColors(CSWFStream* stream);
    bool WriteColors(CSWFStream* stream);
};

// MORPHLINESTYLE2: caps, join, flags, and the colours or, when
// m_HasFillFlag is set, a morph fill style.
class CMorphLineStyle2Item : public CMorphLineStyleItem, public CLineStyle2Fields {
public:
    using CMorphLineStyleItem::CMorphLineStyleItem;
    ~CMorphLineStyle2Item() override;
    int GetClassID() const override { return ClassId::CMorphLineStyle2Item; }

    bool ReadSWF(CSWFStream* stream) override;
    // Fails with 0x8019 when a bit field holds more than its width or the
    // miter limit has no 8.8 encoding.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // Switches between colours and fill style, building a default for the
    // child that becomes used.
    void SetHasFillFlag(bool flag);
    // Stores a copy of the fill style; the flag and the colours stay.
    void SetFillType(const CMorphFillStyleItem* fill);

    CMorphFillStyleItem* m_pFillType = nullptr;
};

// MORPHLINESTYLEARRAY: MORPHLINESTYLE2 elements while its style is 4. A new
// style chooses the element class again but leaves the elements held alone.
class CMorphLineStylesItem : public CMorphStyleList {
public:
    CMorphLineStylesItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CMorphLineStylesItem; }
    void SetItemStyle(uint8_t style) override;
};
