// The morph shape tags DefineMorphShape and DefineMorphShape2: a character
// id, start and end bounds, morph fill and line styles, and the start and
// end edges, which a 32-bit offset locates. The tag's item style is 3, or 4
// for DefineMorphShape2, fixed when it is built and handed to its children.
#pragma once

#include <cstdint>

#include "MorphStyles.h"
#include "RectItem.h"
#include "ShapeItem.h"

class CDefineMorphShapeTag : public CTag {
public:
    // Any style but 4 gives style 3.
    CDefineMorphShapeTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineMorphShapeTag() override;
    int GetClassID() const override { return ClassId::CDefineMorphShapeTag; }

    // Fails when any part fails or when the offset points outside the body.
    // Bytes between the start edges and the place the offset gives are
    // skipped.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    // A morph shape tag keeps the style it was built with, so its gradients
    // keep their modes and its line style list its element class.
    void SetItemStyle(uint8_t) override {}
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetStartBounds(const CRectItem* bounds);
    void SetEndBounds(const CRectItem* bounds);
    void SetMorphFillStyles(const CMorphFillStylesItem* styles);
    void SetMorphLineStyles(const CMorphLineStylesItem* styles);
    void SetStartEdges(const CShapeItem* edges);
    void SetEndEdges(const CShapeItem* edges);

    uint16_t m_CharacterID = 0;
    CRectItem* m_pStartBounds;
    CRectItem* m_pEndBounds;
    CMorphFillStylesItem* m_pMorphFillStyles;
    CMorphLineStylesItem* m_pMorphLineStyles;
    CShapeItem* m_pStartEdges;
    CShapeItem* m_pEndEdges;
    // The scale the morph shape precision pass applied; not part of the
    // file, and not copied.
    double m_FactorX = 1.0;
    double m_FactorY = 1.0;

protected:
    // The rectangles and flags between the character id and the offset.
    virtual bool ReadBounds(CSWFStream* stream);
    virtual bool WriteBounds(CSWFStream* stream);
};

// DefineMorphShape2 adds the edge bounds (without the strokes), six
// reserved bits and the stroke flags.
class CDefineMorphShape2Tag : public CDefineMorphShapeTag {
public:
    CDefineMorphShape2Tag(CSWFObject* owner = nullptr, uint8_t = NoItemStyle);
    ~CDefineMorphShape2Tag() override;
    int GetClassID() const override { return ClassId::CDefineMorphShape2Tag; }

    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetStartEdgeBounds(const CRectItem* bounds);
    void SetEndEdgeBounds(const CRectItem* bounds);

    CRectItem* m_pStartEdgeBounds;
    CRectItem* m_pEndEdgeBounds;
    uint32_t m_Reserved = 0;
    bool m_UsesNonScalingStrokes = false;
    bool m_UsesScalingStrokes = false;

protected:
    bool ReadBounds(CSWFStream* stream) override;
    // Fails with 0x8019 when the reserved bits hold more than 6 bits.
    bool WriteBounds(CSWFStream* stream) override;
};
