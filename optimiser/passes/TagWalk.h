// Walks over every tag of a timeline and of the sprites it defines.
#pragma once

#include <cstdint>
#include <functional>

class CSWFItem;
class CTagsItem;

// Calls `visit` for each non-null tag of `tags` in order, and for the tags
// of each sprite right after the sprite itself.
void ForEachTag(CTagsItem* tags, const std::function<void(CSWFItem&)>& visit);

// The raw body of a tag the movie holds as bytes; false for any other tag.
bool RawBody(CSWFItem& tag, const uint8_t*& data, uint32_t& size);
