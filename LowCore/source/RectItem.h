// SWF RECT: a rectangle in twips, written in the smallest common bit width.
#pragma once

#include <cstdint>

#include "SWFObject.h"

class CRectItem : public CSWFItem {
public:
    // Also built without owner or style where a rectangle is held by value.
    explicit CRectItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle) : CSWFItem(owner, style) {}

    int GetClassID() const override { return ClassId::CRectItem; }
    bool ReadSWF(CSWFStream* stream) override;
    // Fails, without writing anything, when a coordinate needs more than
    // 31 bits; otherwise fails only when the stream cannot grow.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    int32_t m_XMin = 0;
    int32_t m_XMax = 0;
    int32_t m_YMin = 0;
    int32_t m_YMax = 0;
};
