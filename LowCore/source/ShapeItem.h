// A shape outline (SHAPE): the fill and line index widths, then style change
// and edge records until the end record. It is the record list of shapes,
// of glyph outlines and of the start and end edges of morph shapes.
// SHAPEWITHSTYLE adds the fill and line style arrays in front of it.
#pragma once

#include <cstdint>

#include "FillStyles.h"
#include "LineStyles.h"
#include "ShapeRecords.h"

class CShapeItem : public CSWFItemsUnCountable {
public:
    CShapeItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CShapeItem; }

    bool ReadSWF(CSWFStream* stream) override;
    // Each run of records (from the start, and after each record with new
    // styles) is written with the smallest index widths that hold the
    // largest indices the run uses, whatever the size of the style arrays in
    // force: players read indices in the widths given and never compare
    // them with the arrays' sizes, and a rendering of the corpus movies whose
    // bytes this changes showed no pixel of difference. Empty style change
    // records are left out (only the end record is empty), and a straight
    // edge too long for one record is written as pieces along it. Fails with
    // 0x8019 when an index width would pass 15 bits.
    bool WriteSWF(CSWFStream* stream) override;

    // Reads the type bits in front of a record and builds its class.
    bool GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int classId) override;
    // Writes the type bits and the record.
    bool PostSWFItem(CSWFStream* stream, CSWFItem* item) override;
    // Hand a style change record the index widths in force and take back
    // those it introduces.
    bool ItemReadSWF(CSWFStream* stream, CSWFItem* item) override;
    bool ItemWriteSWF(CSWFStream* stream, CSWFItem* item) override;
    // Appends a default record: 0 a style change, 1 a straight edge, 2 a
    // curved edge; other kinds append nothing and return 0.
    int Add(int kind) override;

    // The index widths at the start of the list, as read or last written.
    uint32_t m_NumFillBits = 0;
    uint32_t m_NumLineBits = 0;

private:
    // Writes the record that ends the outline: the stored terminator when it
    // is an end record, else a fresh one.
    bool PostEndRecord(CSWFStream* stream);
    // Writes a straight edge too long for one record as several.
    bool PostStraightEdge(CSWFStream* stream, CSWFItem* edge);

    // The index widths in force while the records are read or written.
    uint8_t m_CurrentFillBits = 0;
    uint8_t m_CurrentLineBits = 0;
};

// SHAPEWITHSTYLE: the fill styles, the line styles and the outline.
class CShapeWithStyleItem : public CSWFItem {
public:
    CShapeWithStyleItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CShapeWithStyleItem() override;
    int GetClassID() const override { return ClassId::CShapeWithStyleItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetFillStyles(const CFillStyleArrayItem* styles);
    void SetLineStyles(const CLineStyleArrayItem* styles);
    void SetShapeRecords(const CShapeItem* records);

    CFillStyleArrayItem* m_pFillStyles;
    CLineStyleArrayItem* m_pLineStyles;
    CShapeItem* m_pShapeRecords;
};
