#include "SpriteTag.h"

#include "SWFStream.h"

namespace {

// Whether the tag records in `size` bytes at `records` fill them exactly,
// none of them an End tag.
bool RecordsFillWithoutEnd(uint8_t* records, uint32_t size) {
    CSWFStream view;
    view.Assign(records, size);
    while (view.GetDataRest() > 0) {
        uint16_t code = 0;
        bool longHeader = false;
        CSWFStream body;
        if (!view.GetNexTag(&code, &longHeader, &body) || code == 0) return false;
    }
    return view.GetDataRest() == 0;
}

}  // namespace

CDefineSpriteTag::CDefineSpriteTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pControlTags(new CTagsItem(owner, style)) {
    m_pControlTags->m_SpriteMode = 1;
}

CDefineSpriteTag::~CDefineSpriteTag() { delete m_pControlTags; }

void CDefineSpriteTag::SetControlTags(const CTagsItem* tags) {
    if (tags == nullptr) return;
    CopyInto(tags, m_pControlTags, m_pOwner, m_Style);
    // A list copy starts as a main timeline; tags read into it later must
    // still be mapped as a sprite's.
    m_pControlTags->m_SpriteMode = 1;
}

bool CDefineSpriteTag::ReadSWF(CSWFStream* stream) {
    constexpr uint32_t FrameCountSize = 2;
    m_SpriteID = stream->GetU16();
    if (stream->GetDataRest() < FrameCountSize) return false;
    // The timeline is read from a view of its own, so that the end of the
    // body met where a tag header was due does not count as an overrun of
    // the body when it is only the missing End tag, which the list makes.
    CSWFStream timeline;
    timeline.m_pMessages = stream->m_pMessages;
    timeline.Assign(stream->GetCurrent(), static_cast<uint32_t>(stream->GetDataRest()));
    if (!m_pControlTags->ReadSWF(&timeline)) return false;
    if (!timeline.NotOverrun() &&
        !RecordsFillWithoutEnd(timeline.GetData() + FrameCountSize, timeline.GetSize() - FrameCountSize))
        return false;
    stream->SetPosition(uint64_t{stream->GetPosition()} + timeline.GetPosition());
    return true;
}

bool CDefineSpriteTag::WriteSWF(CSWFStream* stream) {
    return stream->WriteU16(m_SpriteID) && m_pControlTags->WriteSWF(stream);
}

void CDefineSpriteTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineSpriteTag>(copy)) {
        target->m_SpriteID = m_SpriteID;
        target->SetControlTags(m_pControlTags);
    }
}
