// The character ids that definition tags take, parsed or held as bytes.
#pragma once

#include <cstdint>
#include <vector>

class CSWFItem;
class CTagsItem;

// The id a parsed definition tag defines; false for any other tag (tags
// held as bytes included).
bool DefinedId(const CSWFItem& tag, uint16_t& id);

// Every id that a tag of the timeline or of its sprites defines or imports,
// one entry per possible id. False when a tag held as bytes may take an id
// that cannot be read from it.
bool TakenIds(CTagsItem* tags, std::vector<bool>& taken);
