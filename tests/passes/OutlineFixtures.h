// Shapes, glyphs and movies for the outline pass tests, built in the test,
// and a compact text of a record list to compare them by.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "BasicTags.h"
#include "Document.h"
#include "ShapeTags.h"
#include "TagsItem.h"

// Appends records to a shape record list, made for the list's owner and
// style. Style settings apply to the last style change record.
class Records {
public:
    explicit Records(CShapeItem& shape) : m_Shape(shape) {}

    // A new style change record, changing nothing yet.
    Records& Change() {
        m_Change = new CStyleChangeRecordItem(m_Shape.m_pOwner, m_Shape.m_Style);
        m_Shape.Append(m_Change);
        return *this;
    }
    Records& MoveTo(int32_t x, int32_t y) {
        m_Change->m_StateMoveTo = 1;
        m_Change->m_MoveDeltaX = x;
        m_Change->m_MoveDeltaY = y;
        return *this;
    }
    Records& Fill0(uint32_t index) {
        m_Change->m_StateFillStyle0 = 1;
        m_Change->m_FillStyle0 = index;
        return *this;
    }
    Records& Fill1(uint32_t index) {
        m_Change->m_StateFillStyle1 = 1;
        m_Change->m_FillStyle1 = index;
        return *this;
    }
    Records& Stroke(uint32_t index) {
        m_Change->m_StateLineStyle = 1;
        m_Change->m_LineStyle = index;
        return *this;
    }
    // New style arrays: `fills` opaque solid fills and `lines` line styles.
    Records& NewStyles(int fills, int lines) {
        m_Change->SetStateNewStyles(true);
        for (int i = 0; i < fills; ++i) m_Change->m_pFillStyles->Add(0);
        for (int i = 0; i < lines; ++i) m_Change->m_pLineStyles->Add(0);
        return *this;
    }
    Records& Line(int32_t dx, int32_t dy) {
        auto* line = new CStraightedEdgeRecordItem(m_Shape.m_pOwner, m_Shape.m_Style);
        line->m_DeltaX = dx;
        line->m_DeltaY = dy;
        m_Shape.Append(line);
        return *this;
    }
    Records& Curve(int32_t cx, int32_t cy, int32_t ax, int32_t ay) {
        auto* curve = new CCurvedEdgeRecordItem(m_Shape.m_pOwner, m_Shape.m_Style);
        curve->m_ControlDeltaX = cx;
        curve->m_ControlDeltaY = cy;
        curve->m_AnchorDeltaX = ax;
        curve->m_AnchorDeltaY = ay;
        m_Shape.Append(curve);
        return *this;
    }
    // A move to (x, y) on a new style change record, and the four edges of
    // the rectangle from there.
    Records& Rect(int32_t x, int32_t y, int32_t w, int32_t h) {
        return Change().MoveTo(x, y).Line(w, 0).Line(0, h).Line(-w, 0).Line(0, -h);
    }

private:
    CShapeItem& m_Shape;
    CStyleChangeRecordItem* m_Change = nullptr;
};

// The records as text: "S" for a style change record with its move ("M"),
// switches ("f0:", "f1:", "ln:") and new arrays ("new"); "L" and "C" with
// the deltas of an edge.
inline std::string Describe(const CShapeItem& shape) {
    std::ostringstream out;
    for (int i = 0; i < shape.GetSize(); ++i) {
        const CSWFItem* item = shape.GetAt(i);
        if (i > 0) out << ' ';
        switch (item->GetClassID()) {
            case ClassId::CStraightedEdgeRecordItem: {
                const auto* line = static_cast<const CStraightedEdgeRecordItem*>(item);
                out << 'L' << line->m_DeltaX << ',' << line->m_DeltaY;
                break;
            }
            case ClassId::CCurvedEdgeRecordItem: {
                const auto* curve = static_cast<const CCurvedEdgeRecordItem*>(item);
                out << 'C' << curve->m_ControlDeltaX << ',' << curve->m_ControlDeltaY << ',' << curve->m_AnchorDeltaX
                    << ',' << curve->m_AnchorDeltaY;
                break;
            }
            default: {
                const auto* change = static_cast<const CStyleChangeRecordItem*>(item);
                out << 'S';
                if (change->m_StateMoveTo) out << " M" << change->m_MoveDeltaX << ',' << change->m_MoveDeltaY;
                if (change->m_StateFillStyle0) out << " f0:" << change->m_FillStyle0;
                if (change->m_StateFillStyle1) out << " f1:" << change->m_FillStyle1;
                if (change->m_StateLineStyle) out << " ln:" << change->m_LineStyle;
                if (change->HasNewStyles()) out << " new";
            }
        }
    }
    return out.str();
}

// A movie built tag by tag; Index() attaches the dictionary the passes use.
class TestMovie {
public:
    TestMovie() : doc(nullptr, NoItemStyle, false) {}

    // Appends a tag of the code's class.
    template <class Tag>
    Tag& Add(uint16_t code) {
        doc.m_pTags->Add(code);
        return *static_cast<Tag*>(doc.m_pTags->GetAt(doc.m_pTags->GetSize() - 1));
    }
    // A DefineShape3 with one opaque solid fill and one line style.
    CShapeTag& Shape(uint16_t id) {
        auto& tag = Add<CShapeTag>(32);
        tag.m_ShapeID = id;
        tag.m_pShapeWithStyle->m_pFillStyles->Add(0);
        tag.m_pShapeWithStyle->m_pLineStyles->Add(0);
        return tag;
    }
    void Index() { doc.SetTable(new CSWFTable(doc.m_pTags)); }
    // Appends to `tags` a tag held as bytes, as the reader keeps a tag it
    // does not parse.
    static void AddRaw(CTagsItem& tags, uint16_t code, const std::vector<uint8_t>& body) {
        auto* tag = new CUnKnownTag(tags.m_pOwner, tags.m_Style);
        tag->m_Code = code;
        CSWFStream bytes;
        if (!body.empty()) bytes.WriteBuf(body.data(), static_cast<uint32_t>(body.size()));
        tag->m_pData->SetData(&bytes);
        tags.Append(tag);
    }

    CSWF doc;
};
