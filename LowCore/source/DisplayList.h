// The tags that change a timeline's display list: the three placement tags
// and the two removal tags. Optional parts of a placement are owned children
// whose presence is the flag written for them.
#pragma once

#include <cstdint>

#include "CXFormItem.h"
#include "ColorItem.h"
#include "MatrixItem.h"
#include "StringItems.h"

class CClipActionsItem;
class CFilterListItem;

// PlaceObject: character, depth, matrix, and a colour transform without alpha
// when bytes remain. An identity transform is dropped on reading and never
// written.
class CPlaceObjectTag : public CTag {
public:
    CPlaceObjectTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CPlaceObjectTag() override;
    int GetClassID() const override { return ClassId::CPlaceObjectTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetHasColorTransform(bool has);
    void SetColorTransform(const CCXFormItem* transform);
    // The colour transform, made (identity) when there is none.
    CCXFormItem* GetColorTransform();

    uint16_t m_CharacterID = 0;
    uint16_t m_Depth = 0;
    CMatrixItem* m_pMatrix;  // always present
    CCXFormItem* m_pColorTransform = nullptr;
};

// PlaceObject2: a flag byte, the depth, then each part its flag announces.
class CPlaceObject2Tag : public CTag {
public:
    using CTag::CTag;
    ~CPlaceObject2Tag() override;
    int GetClassID() const override { return ClassId::CPlaceObject2Tag; }
    // Fails when the body ends before the fields its flags announce.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // Each SetHas creates a default part or deletes it, and does nothing when
    // the presence already matches.
    void SetHasMatrix(bool has);
    void SetMatrix(const CMatrixItem* matrix);  // null deletes
    void SetHasColorTransform(bool has);
    void SetColorTransform(const CCXFormItem* transform);  // null deletes
    void SetHasName(bool has);
    void SetName(const C0TrmStringItem* name);  // null changes nothing
    void SetHasClipActions(bool has);
    void SetClipActions(const CClipActionsItem* actions);  // null deletes
    // The character placed, 0 when the placement names none.
    uint16_t GetID() const { return m_PlaceFlagHasCharacter ? m_CharacterID : 0; }

    bool m_PlaceFlagHasCharacter = false;
    bool m_PlaceFlagHasClipDepth = false;
    bool m_PlaceFlagHasRatio = false;
    bool m_PlaceFlagMove = false;
    uint16_t m_Depth = 0;
    uint16_t m_CharacterID = 0;
    CMatrixItem* m_pMatrix = nullptr;
    CCXFormItem* m_pColorTransform = nullptr;  // with alpha
    uint16_t m_Ratio = 0;
    C0TrmStringItem* m_pName = nullptr;
    uint16_t m_ClipDepth = 0;
    CClipActionsItem* m_pClipActions = nullptr;

protected:
    // The first flag byte, read into the flags and the parts' presence, or
    // built from them.
    void ApplyFlagByte(uint8_t flags);
    uint8_t GetFlagByte() const;
    // From the character id to the clip depth, as the flags say.
    bool ReadPlacement(CSWFStream* stream);
    bool WritePlacement(CSWFStream* stream);
};

// PlaceObject3: PlaceObject2 with a second flag byte, a class name, filters,
// a blend mode, the bitmap-cache and visibility bytes and an opaque
// background colour.
class CPlaceObject3Tag : public CPlaceObject2Tag {
public:
    using CPlaceObject2Tag::CPlaceObject2Tag;
    ~CPlaceObject3Tag() override;
    int GetClassID() const override { return ClassId::CPlaceObject3Tag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetHasClassName(bool has);
    void SetPlaceClassName(const C0TrmStringItem* name);  // null deletes
    void SetHasFilterList(bool has);
    void SetFilterList(const CFilterListItem* filters);  // null deletes
    void SetHasBackgroundColor(bool has);
    void SetBackgroundColor(const CColorItem* color);  // null deletes

    uint32_t m_Reserved = 0;  // the top bit of the second flag byte, kept as read
    bool m_PlaceFlagHasImage = false;
    bool m_PlaceFlagHasCacheAsBitmap = false;
    bool m_PlaceFlagHasBlendMode = false;
    bool m_PlaceFlagHasVisible = false;
    CFilterListItem* m_pFilterList = nullptr;
    uint8_t m_BlendMode = 0;
    uint8_t m_BitmapCache = 0;                 // present with the cache-as-bitmap flag
    uint8_t m_Visible = 0;                     // present with the has-visible flag
    CColorItem* m_pBackgroundColor = nullptr;  // RGBA; its presence is the opaque-background flag
    C0TrmStringItem* m_pClassName = nullptr;
};

// RemoveObject: character and depth.
class CReMoveObjectTag : public CTag {
public:
    using CTag::CTag;
    int GetClassID() const override { return ClassId::CReMoveObjectTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint16_t m_CharacterID = 0;
    uint16_t m_Depth = 0;
};

// RemoveObject2: the depth alone.
class CReMoveObject2Tag : public CTag {
public:
    using CTag::CTag;
    int GetClassID() const override { return ClassId::CReMoveObject2Tag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint16_t m_Depth = 0;
};
