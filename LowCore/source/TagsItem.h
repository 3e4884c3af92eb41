// The tag list of a timeline: reads each tag record into the class its code
// selects and writes the tags back with their codes and header forms.
#pragma once

#include "SWFItems.h"

class CTagsItem : public CSWFItemsUnCountable {
public:
    CTagsItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CTagsItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    bool IsLastItem(const CSWFItem* item) const override;
    bool GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int classId) override;
    bool ItemReadSWF(CSWFStream* body, CSWFItem* tag) override;
    bool PostSWFItem(CSWFStream* stream, CSWFItem* tag) override;
    int Add(int code) override;

    // The class a tag code is read into; CUnKnownTag for codes this list
    // does not parse (or whose class is not available).
    int GetTagClass(uint16_t code) const;
    // The number of ShowFrame tags in the list.
    uint32_t CountFrames() const;

    uint16_t m_FrameCount = 0;
    uint8_t m_SpriteMode = 0;
    // Where the tag begins whose body runs past the end of the data: the
    // data ends inside it, and the list holds only the tags before it. -1
    // when the list was read to its end.
    int64_t m_CutTagOffset = -1;
    // Set by ReadSWF: the list ended with an End tag read from the data,
    // rather than one made where the data ran out.
    bool m_EndTagRead = false;

private:
    // The class the list's own table gives a code, before the document's
    // choice to keep its scripts as bytes.
    int MappedClass(uint16_t code) const;
    // A script tag that the document keeps as bytes instead of parsing it.
    bool KeepsScriptAsBytes(uint16_t code) const;
    // Replaces a tag that could not be read whole by a CUnKnownTag holding
    // its original body, so it is written back as it was and no pass edits it.
    void KeepRaw(CSWFStream* body, CSWFItem*& slot);
};
