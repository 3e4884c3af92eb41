// The tags that carry no parsed data: End, ShowFrame, and CUnKnownTag, which
// holds any tag body the library does not parse as bytes and writes it back
// unchanged with its code and header form.
#pragma once

#include <algorithm>

#include "DumpItem.h"

class CEndTag : public CTag {
public:
    using CTag::CTag;
    int GetClassID() const override { return ClassId::CEndTag; }
};

class CShowFrameTag : public CTag {
public:
    using CTag::CTag;
    int GetClassID() const override { return ClassId::CShowFrameTag; }
};

class CUnKnownTag : public CTag {
public:
    CUnKnownTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CUnKnownTag() override;
    int GetClassID() const override { return ClassId::CUnKnownTag; }

    // Takes the whole rest of the body.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetData(const CDumpItem* data);

    CDumpItem* m_pData;
};
