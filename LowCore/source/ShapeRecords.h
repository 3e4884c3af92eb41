// The records of a shape outline: the style change record (move-to, style
// indices, new style arrays; empty, it is the end record) and the straight
// and curved edge records. The type bits in front of each record are read
// and written by the shape record list (ShapeItem.h).
#pragma once

#include <cstdint>
#include <vector>

#include "FillStyles.h"
#include "LineStyles.h"

// STYLECHANGERECORD, and ENDSHAPERECORD when empty.
class CStyleChangeRecordItem : public CSWFItem {
public:
    CStyleChangeRecordItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CStyleChangeRecordItem() override;
    int GetClassID() const override { return ClassId::CStyleChangeRecordItem; }

    // Reads the indices in m_NumFillBits and m_NumLineBits; after new styles
    // these hold the widths the record introduces.
    bool ReadSWF(CSWFStream* stream) override;
    // Writes the indices in m_NumFillBits and m_NumLineBits; after new styles
    // these become the widths written for the records that follow. Fails with
    // 0x8019, writing nothing, when a move-to coordinate or an index has no
    // encoding in its field.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    // Empty: no new styles and no state flag (the end record).
    bool IsEmpty() const override;
    void SetEmpty() override;

    bool HasNewStyles() const { return m_pFillStyles != nullptr && m_pLineStyles != nullptr; }
    // Builds two empty style arrays, or deletes both.
    void SetStateNewStyles(bool state);
    void SetFillStyles(const CFillStyleArrayItem* styles);
    void SetLineStyles(const CLineStyleArrayItem* styles);

    // The index widths are 4-bit fields, so an index field is at most 15 bits.
    static constexpr uint8_t IndexWidthSize = 4;
    static constexpr uint8_t MaxIndexBits = (1u << IndexWidthSize) - 1;
    // The move-to coordinates share a field of at most 31 bits.
    static constexpr int32_t MaxMoveCoordinate = (int32_t{1} << 30) - 1;

    // State flags, each set when not 0.
    uint8_t m_StateLineStyle = 0;
    uint8_t m_StateFillStyle1 = 0;
    uint8_t m_StateFillStyle0 = 0;
    uint8_t m_StateMoveTo = 0;
    // The move-to point, absolute within the shape, in twips.
    int32_t m_MoveDeltaX = 0;
    int32_t m_MoveDeltaY = 0;
    // 1-based indices into the style arrays in force; 0 for none.
    uint32_t m_FillStyle0 = 0;
    uint32_t m_FillStyle1 = 0;
    uint32_t m_LineStyle = 0;
    CFillStyleArrayItem* m_pFillStyles = nullptr;
    CLineStyleArrayItem* m_pLineStyles = nullptr;
    uint8_t m_NumFillBits = 0;
    uint8_t m_NumLineBits = 0;
    // Set by the shape record list before it writes a record with new
    // styles: the widths that the indices of the records after it need,
    // which are the widths written after the new arrays.
    uint8_t m_MinNewFillBits = 0;
    uint8_t m_MinNewLineBits = 0;
};

// STRAIGHTEDGERECORD: a line by (m_DeltaX, m_DeltaY) twips.
class CStraightedEdgeRecordItem : public CSWFItem {
public:
    using CSWFItem::CSWFItem;
    int GetClassID() const override { return ClassId::CStraightedEdgeRecordItem; }

    bool ReadSWF(CSWFStream* stream) override;
    // Fails with 0x8019, writing nothing, when a delta needs more than the
    // record's 17 bits; the shape record list writes such an edge as pieces.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    struct Delta {
        int32_t x;
        int32_t y;
    };
    // The edge cut into as few pieces along it as fit one record each; the
    // pieces add up exactly to the edge. An edge that fits is one piece.
    std::vector<Delta> Pieces() const;

    int32_t m_DeltaX = 0;
    int32_t m_DeltaY = 0;
};

// CURVEDEDGERECORD: a quadratic curve by its control and anchor deltas.
class CCurvedEdgeRecordItem : public CSWFItem {
public:
    using CSWFItem::CSWFItem;
    int GetClassID() const override { return ClassId::CCurvedEdgeRecordItem; }

    bool ReadSWF(CSWFStream* stream) override;
    // Fails with 0x8019, writing nothing, when a delta needs more than 17 bits.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // Every delta of a curve must fit the record's 17-bit fields.
    static constexpr int32_t MaxDelta = (int32_t{1} << 16) - 1;

    int32_t m_ControlDeltaX = 0;
    int32_t m_ControlDeltaY = 0;
    int32_t m_AnchorDeltaX = 0;
    int32_t m_AnchorDeltaY = 0;
};
