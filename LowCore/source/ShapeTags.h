// The shape definition tags DefineShape, DefineShape2, DefineShape3 and
// DefineShape4: a character id, bounds and a shape with its styles. The tag's
// item style is its DefineShape level (1-4), fixed when it is built and
// handed down to every record below it.
#pragma once

#include <cstdint>

#include "RectItem.h"
#include "ShapeItem.h"

class CShapeTag : public CTag {
public:
    CShapeTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CShapeTag() override;
    int GetClassID() const override { return ClassId::CShapeTag; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    // A shape tag keeps the level it was built with.
    void SetItemStyle(uint8_t) override {}
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetShapeBounds(const CRectItem* bounds);
    void SetShapeWithStyle(const CShapeWithStyleItem* shape);

    uint16_t m_ShapeID = 0;
    CRectItem* m_pShapeBounds;
    CShapeWithStyleItem* m_pShapeWithStyle;
    // The scale the shape precision pass applied to the shape; not part of
    // the file, and not copied.
    double m_FactorX = 1.0;
    double m_FactorY = 1.0;

protected:
    // The fields a level puts between the shape bounds and the shape.
    virtual bool ReadBoundsExtension(CSWFStream*) { return true; }
    virtual bool WriteBoundsExtension(CSWFStream*) { return true; }
};

class CDefineShapeTag : public CShapeTag {
public:
    CDefineShapeTag(CSWFObject* owner = nullptr, uint8_t = NoItemStyle) : CShapeTag(owner, 1) {}
    int GetClassID() const override { return ClassId::CDefineShapeTag; }
};

class CDefineShape2Tag : public CShapeTag {
public:
    CDefineShape2Tag(CSWFObject* owner = nullptr, uint8_t = NoItemStyle) : CShapeTag(owner, 2) {}
    int GetClassID() const override { return ClassId::CDefineShape2Tag; }
};

class CDefineShape3Tag : public CShapeTag {
public:
    CDefineShape3Tag(CSWFObject* owner = nullptr, uint8_t = NoItemStyle) : CShapeTag(owner, 3) {}
    int GetClassID() const override { return ClassId::CDefineShape3Tag; }
};

// DefineShape4 adds the edge bounds (the bounds without the strokes) and the
// stroke flags. The six bits before the two stroke flags are kept as
// reserved bits, the fill-winding-rule flag of later movies among them: they
// are warned about when set and written back as read.
class CDefineShape4Tag : public CShapeTag {
public:
    CDefineShape4Tag(CSWFObject* owner = nullptr, uint8_t = NoItemStyle);
    ~CDefineShape4Tag() override;
    int GetClassID() const override { return ClassId::CDefineShape4Tag; }

    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetEdgeBounds(const CRectItem* bounds);

    CRectItem* m_pEdgeBounds;
    uint32_t m_Reserved = 0;
    bool m_UsesNonScalingStrokes = false;
    bool m_UsesScalingStrokes = false;

protected:
    bool ReadBoundsExtension(CSWFStream* stream) override;
    // Fails with 0x8019 when the reserved bits hold more than 6 bits.
    bool WriteBoundsExtension(CSWFStream* stream) override;
};
