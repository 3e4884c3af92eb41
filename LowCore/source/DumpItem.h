// Byte dumps: what the library keeps without parsing it (unknown tags and
// actions, picture, sound and video data, byte code). A compressed dump
// holds a zlib block and inflates it only when its bytes are asked for.
#pragma once

#include "SWFObject.h"

class CDumpItem : public CSWFItem {
public:
    CDumpItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDumpItem() override;
    int GetClassID() const override { return ClassId::CDumpItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    bool IsEmpty() const override;
    void SetEmpty() override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    virtual uint32_t GetReadingSize() const { return m_ReadingSize; }
    virtual void SetReadingSize(uint32_t size) { m_ReadingSize = size; }
    // The dump's own stream (not a copy).
    virtual CSWFStream* GetData();
    // Replaces the bytes by a copy of `source`; null empties the dump.
    virtual void SetData(CSWFStream* source);

    uint32_t m_ReadingSize = 0;
    CSWFStream* m_pStream;
};

class CZDumpItem : public CDumpItem {
public:
    using CDumpItem::CDumpItem;
    int GetClassID() const override { return ClassId::CZDumpItem; }

    bool ReadSWF(CSWFStream* stream) override;
    // Deflates the bytes when they are inflated; a failed deflate fails the write.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    // Inflated bytes when the estimate is set.
    CSWFStream* GetData() override;
    // The given bytes are taken as inflated.
    void SetData(CSWFStream* source) override;

    // Brings the bytes into the asked form. The flag changes only when the
    // inflate or deflate succeeded, so a block is never deflated twice and a
    // block that does not inflate whole stays as read.
    bool SetCompressed(bool compressed);

    static constexpr uint32_t NoEstimate = 0xFFFFFFFF;
    bool m_Compressed = true;
    uint32_t m_OutEstimate = NoEstimate;
    bool m_DeCompressOnRead = true;
};
