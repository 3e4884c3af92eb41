// Export and import of characters by name between movies.
#pragma once

#include "StringItems.h"

// A character id and the name it is exported or imported under; the name is
// the string this record is.
class CAssetItem : public C0TrmStringItem {
public:
    using C0TrmStringItem::C0TrmStringItem;
    int GetClassID() const override { return ClassId::CAssetItem; }
    // The id first, then the name.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint16_t m_ID = 0;
};

class CAssetsItem : public CSWFItemsWordCount {
public:
    CAssetsItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CAssetsItem; }
};

// Common base of the asset tags: the list of assets.
class CAssetTag : public CTag {
public:
    CAssetTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CAssetTag() override;
    int GetClassID() const override { return ClassId::CAssetTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetAssets(const CAssetsItem* assets);

    CAssetsItem* m_pAssets;
};

class CExportAssetsTag : public CAssetTag {
public:
    using CAssetTag::CAssetTag;
    int GetClassID() const override { return ClassId::CExportAssetsTag; }
};

// The URL of the movie the assets come from, then the assets.
class CImportAssetsTag : public CAssetTag {
public:
    CImportAssetsTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CImportAssetsTag() override;
    int GetClassID() const override { return ClassId::CImportAssetsTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetURL(const C0TrmStringItem* url);

    C0TrmStringItem* m_pURL;
};

// As the first import tag, with two reserved bytes (1 and 0) after the URL.
class CImportAssets2Tag : public CImportAssetsTag {
public:
    using CImportAssetsTag::CImportAssetsTag;
    int GetClassID() const override { return ClassId::CImportAssets2Tag; }
    bool ReadSWF(CSWFStream* stream) override;
    // A reserved value wider than its byte fails the write.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint32_t m_Reserved1 = 1;
    uint32_t m_Reserved2 = 0;
};
