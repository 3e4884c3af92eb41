// SWF RGB and RGBA: a colour of 8-bit channels, read and written at the
// current bit position.
#pragma once

#include <cstdint>

#include "SWFObject.h"

class CColorItem : public CSWFItem {
public:
    // Styles 3 and 4 (DefineShape3 and later) carry alpha; a new colour is
    // opaque white.
    explicit CColorItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle)
        : CSWFItem(owner, style), m_HasAlpha(style == 3 || style == 4) {}

    int GetClassID() const override { return ClassId::CColorItem; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    // Styles 1 and 2 drop alpha, 3 and 4 take it; other styles keep it as it is.
    void SetItemStyle(uint8_t style) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint8_t m_Red = 255;
    uint8_t m_Green = 255;
    uint8_t m_Blue = 255;
    uint8_t m_Alpha = 255;
    // Chooses RGBA.
    bool m_HasAlpha;
};
