// A sprite: a character with a timeline of its own.
#pragma once

#include "TagsItem.h"

class CDefineSpriteTag : public CTag {
public:
    // The timeline maps tag codes with the table of codes allowed in sprites.
    CDefineSpriteTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineSpriteTag() override;
    int GetClassID() const override { return ClassId::CDefineSpriteTag; }
    // The sprite id, then the timeline (frame count, tags, End tag).
    bool ReadSWF(CSWFStream* stream) override;
    // The frame count written is recounted from the ShowFrame tags.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // Replaces the timeline by a copy of `tags`, which stays a sprite's
    // timeline; null changes nothing.
    void SetControlTags(const CTagsItem* tags);

    uint16_t m_SpriteID = 0;
    CTagsItem* m_pControlTags;
};
