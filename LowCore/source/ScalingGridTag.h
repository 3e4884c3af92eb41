// DefineScalingGrid: the nine-slice grid of a sprite or button, a character
// id and the rectangle of the centre region.
#pragma once

#include <cstdint>

#include "RectItem.h"

class CDefineScalingGridTag : public CTag {
public:
    CDefineScalingGridTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineScalingGridTag() override;
    int GetClassID() const override { return ClassId::CDefineScalingGridTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    // Copies `splitter`; null changes nothing.
    void SetSplitter(const CRectItem* splitter);

    uint16_t m_CharacterID = 0;
    CRectItem* m_pSplitter;
};
