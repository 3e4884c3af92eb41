// The document: a whole SWF file image read into a header record and a tag
// list, and written back, compressed with zlib or not.
#pragma once

#include "InflateBudget.h"
#include "RectItem.h"
#include "SWFStream.h"
#include "SWFTable.h"
#include "TagsItem.h"

class CHeaderItem : public CSWFItem {
public:
    CHeaderItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CHeaderItem() override;
    int GetClassID() const override { return ClassId::CHeaderItem; }

    bool ReadSWF(CSWFStream* stream) override;
    // Writes the uncompressed signature, a place holder for the length, the
    // frame rectangle and the frame rate.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    // Patches the length and, when the image is written compressed,
    // deflates the body.
    bool MakeCompleteSWF(CSWFStream* stream);
    // Whether the image is written compressed: asked for, and of a version
    // whose players read compressed movies (6 and later). An older movie
    // is written uncompressed whatever m_Compressed says.
    bool WritesCompressed() const;

    void SetVersion(uint8_t version);
    void SetFrameRect(const CRectItem* rect);

    bool m_Compressed = true;
    uint8_t m_Version = 6;
    uint32_t m_FileLength = 0;
    CRectItem* m_pFrameRect;
    float m_FrameRate = 12.0f;
    // Set by ReadSWF: the compressed body is a zlib stream that stops before
    // its end (its last block or its checksum missing), read as far as it
    // inflated. Written again, the stream is whole.
    bool m_ZlibCut = false;
};

class CSWF : public CSWFObject {
public:
    CSWF(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle, bool parseActions = true);
    ~CSWF() override;
    int GetClassID() const override { return ClassId::CSWF; }

    // False too when memory ran out while a block was inflated: the movie
    // was not read whole. A movie cut short reads as far as it goes (players
    // show it so), and m_CutShortAt tells.
    bool ReadSWF(CSWFStream* stream) override;
    // Writes the whole image into an empty stream.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetHeader(const CHeaderItem* header);
    void SetTags(const CTagsItem* tags);
    // Attaches a dictionary the document owns from then on (null detaches
    // and deletes the one attached).
    void SetTable(CSWFTable* table);

    CHeaderItem* m_pHeader;
    CTagsItem* m_pTags;
    CLowCoreInterface* m_pMessages = nullptr;
    bool m_ParseActions;
    CSWFTable* m_pTable = nullptr;
    CInflateBudget m_InflateBudget;
    // Where the data of the image last read ends (its body inflated) when
    // the image was cut short: no End tag ends its tags, and its data ends
    // before the length its header states. 0 for an image read whole.
    uint32_t m_CutShortAt = 0;

protected:
    CLowCoreInterface* GetDocumentSink() const override { return m_pMessages; }
    CInflateBudget* GetDocumentInflateBudget() override { return &m_InflateBudget; }
};
