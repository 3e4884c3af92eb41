// Tags that steer the player or describe the movie without drawing anything:
// frame labels, background colour, tab order, script limits, file
// attributes, metadata, symbol classes, scene and frame-label data,
// protection, the debugger switches, the character-freeing tag and binary
// data, with the id-and-name records that symbol classes and scenes use.
#pragma once

#include <vector>

#include "BasicTags.h"
#include "ColorItem.h"
#include "StringItems.h"

class CFrameLabelTag : public CTag {
public:
    CFrameLabelTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CFrameLabelTag() override;
    int GetClassID() const override { return ClassId::CFrameLabelTag; }
    // The label, then the named-anchor byte when the body holds one more byte.
    bool ReadSWF(CSWFStream* stream) override;
    // The anchor byte is written only for movies of version 6 or later,
    // the first that know named anchors.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetData(const C0TrmStringItem* label);
    // Reports an anchor set in a movie older than version 6.
    void SetHasNamedAnchorFlag(bool hasAnchor);

    C0TrmStringItem* m_pData;
    bool m_HasNamedAnchorFlag = false;
    uint8_t m_NamedAnchor = 0;
};

class CSetBackGroundColorTag : public CTag {
public:
    CSetBackGroundColorTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CSetBackGroundColorTag() override;
    int GetClassID() const override { return ClassId::CSetBackGroundColorTag; }
    // Always RGB, whatever the colour held before.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetColor(const CColorItem* color);

    CColorItem* m_pColor;
};

class CSetTabIndex : public CTag {
public:
    using CTag::CTag;
    int GetClassID() const override { return ClassId::CSetTabIndex; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint16_t m_Depth = 0;
    uint16_t m_TabIndex = 0;
};

class CScriptLimitsTag : public CTag {
public:
    using CTag::CTag;
    int GetClassID() const override { return ClassId::CScriptLimitsTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint16_t m_MaxRecursionDepth = 0;
    uint16_t m_ScriptTimeoutSeconds = 0;
};

// Four bytes of flags. Flags of later versions fall into the reserved runs,
// which are reported, kept and written back as read.
class CFileAttributesTag : public CTag {
public:
    using CTag::CTag;
    int GetClassID() const override { return ClassId::CFileAttributesTag; }
    bool ReadSWF(CSWFStream* stream) override;
    // A reserved value wider than its run fails the write.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint32_t m_Reserved1 = 0;  // 3 bits
    bool m_HasMetadata = false;
    bool m_ActionScript3 = false;
    uint32_t m_Reserved2 = 0;  // 2 bits
    bool m_UseNetwork = false;
    uint32_t m_Reserved3 = 0;  // 24 bits
};

class CMetadataTag : public CTag {
public:
    CMetadataTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CMetadataTag() override;
    int GetClassID() const override { return ClassId::CMetadataTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetMetadata(const C0TrmStringItem* metadata);

    C0TrmStringItem* m_pMetadata;
};

// A character id (16 bits) and a name.
class CIdNameRecordItem : public CSWFItem {
public:
    CIdNameRecordItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CIdNameRecordItem() override;
    int GetClassID() const override { return ClassId::CIdNameRecordItem; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetName(const C0TrmStringItem* name);

    C0TrmStringItem* m_pName;
    uint16_t m_ID = 0;
};

class CIdNameMapItem : public CSWFItemsWordCount {
public:
    CIdNameMapItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CIdNameMapItem; }
};

// A number (EncodedU32: a frame offset or frame number) and a name.
class CEU32IdNameRecordItem : public CSWFItem {
public:
    CEU32IdNameRecordItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CEU32IdNameRecordItem() override;
    int GetClassID() const override { return ClassId::CEU32IdNameRecordItem; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetName(const C0TrmStringItem* name);

    C0TrmStringItem* m_pName;
    uint32_t m_ID = 0;
};

class CEU32IdNameMapItem : public CSWFItemsEncodedU32Count {
public:
    CEU32IdNameMapItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CEU32IdNameMapItem; }
};

// Script classes bound to character ids.
class CSymbolClassTag : public CTag {
public:
    CSymbolClassTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CSymbolClassTag() override;
    int GetClassID() const override { return ClassId::CSymbolClassTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetMap(const CIdNameMapItem* map);

    CIdNameMapItem* m_pMap;
};

// Scene names by frame offset, then frame labels by frame number.
class CDefineSceneAndFrameLabelDataTag : public CTag {
public:
    CDefineSceneAndFrameLabelDataTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineSceneAndFrameLabelDataTag() override;
    int GetClassID() const override { return ClassId::CDefineSceneAndFrameLabelDataTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetSceneNames(const CEU32IdNameMapItem* names);
    void SetFrameNames(const CEU32IdNameMapItem* names);

    CEU32IdNameMapItem* m_pSceneNames;
    CEU32IdNameMapItem* m_pFrameNames;
};

// The body (empty, or a password hash) passes through as bytes.
class CProtectTag : public CTag {
public:
    CProtectTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CProtectTag() override;
    int GetClassID() const override { return ClassId::CProtectTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetData(const CDumpItem* data);

    CDumpItem* m_pData;
};

// The debugger switches keep their bodies as bytes, like unknown tags, but
// are known and so not reported.
class CEnableDebuggerTag : public CUnKnownTag {
public:
    using CUnKnownTag::CUnKnownTag;
    int GetClassID() const override { return ClassId::CEnableDebuggerTag; }
};

class CEnableDebugger2Tag : public CUnKnownTag {
public:
    using CUnKnownTag::CUnKnownTag;
    int GetClassID() const override { return ClassId::CEnableDebugger2Tag; }
};

// Character ids to free; the published record holds one, but every whole
// id of the body is kept.
class CFreeCharacterTag : public CTag {
public:
    using CTag::CTag;
    int GetClassID() const override { return ClassId::CFreeCharacterTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    std::vector<uint16_t> m_CharacterIDs;
};

class CDefineBinaryDataTag : public CTag {
public:
    CDefineBinaryDataTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineBinaryDataTag() override;
    int GetClassID() const override { return ClassId::CDefineBinaryDataTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetData(const CDumpItem* data);

    uint16_t m_CharacterID = 0;
    uint32_t m_Reserved = 0;
    CDumpItem* m_pData;
};
