/*
 * Walks the tags of a main timeline and of the sprites inside it, depth first, and hands out the
 * stored bytes of tags that were kept unparsed. ForEachTag keeps a stack of (timeline, next index)
 * pairs in place of recursion. The visitor runs on a sprite before that sprite's timeline is
 * pushed, so the sprite's tags come right after it and before the rest of the outer list.
 */
#include "TagWalk.h"

#include <cstdint>
#include <vector>

#include "BasicTags.h"
#include "SWFStream.h"
#include "SpriteTag.h"

void ForEachTag(CTagsItem* tags, const std::function<void(CSWFItem&)>& visit) {
    // A stack of timelines instead of recursion: sprites read from a file
    // may nest as deep as it likes.
    std::vector<std::pair<CTagsItem*, int>> timelines;
    if (tags != nullptr) timelines.emplace_back(tags, 0);
    while (!timelines.empty()) {
        auto& [timeline, next] = timelines.back();
        if (next >= timeline->GetSize()) {
            timelines.pop_back();
            continue;
        }
        // next is advanced here, before a sprite's timeline is pushed below, because that push may
        // reallocate the vector and leave timeline and next referring to old storage.
        CSWFItem* tag = timeline->GetAt(next++);
        if (tag == nullptr) continue;
        visit(*tag);
        if (tag->GetClassID() == ClassId::CDefineSpriteTag) {
            CTagsItem* inner = static_cast<CDefineSpriteTag*>(tag)->m_pControlTags;
            if (inner != nullptr) timelines.emplace_back(inner, 0);
        }
    }
}

bool RawBody(CSWFItem& tag, const uint8_t*& data, uint32_t& size) {
    if (tag.GetClassID() != ClassId::CUnKnownTag) return false;
    CDumpItem* dump = static_cast<CUnKnownTag&>(tag).m_pData;
    CSWFStream* bytes = dump != nullptr ? dump->GetData() : nullptr;
    data = bytes != nullptr ? bytes->GetData() : nullptr;
    // size is 0 whenever data is null, so a tag without a dump still returns true with an empty
    // body.
    size = data != nullptr ? bytes->GetSize() : 0;
    return true;
}
