/*
 * Collects the ids that tags name outside the dictionary's links, then deletes the deletable
 * definitions whose id has neither a link nor such a mention. Named.Visit runs through ForEachTag
 * on every tag of the main list and of each sprite. A tag held as bytes whose code can name
 * characters sets unknown, which stops the pass. The deletion then compacts the main tag list in
 * place and frees a tag only when the list owns it.
 */
#include "UnusedObjects.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ActionTags.h"
#include "AssetTags.h"
#include "CharacterIds.h"
#include "ControlTags.h"
#include "Document.h"
#include "EditTextTag.h"
#include "FontInfoTags.h"
#include "MovieScripts.h"
#include "ScalingGridTag.h"
#include "TagWalk.h"

namespace {

constexpr size_t IdRange = 65536;
constexpr uint16_t DoInitActionCode = 59;

// The definition tags the pass may delete, by code (DefineBitsJPEG4 is not
// among them).
constexpr uint16_t DeletableCodes[] = {2, 6, 10, 20, 21, 22, 32, 35, 36, 39, 46, 48, 75, 83, 84};

// Codes of the tags that name other characters (placements, buttons, texts,
// shapes with bitmap fills, sprites, font records, exports and the like).
constexpr uint16_t NamingCodes[] = {2,  4,  7,  11, 13, 17, 22, 23, 26, 32, 33, 34, 37,
                                    39, 46, 56, 62, 70, 73, 76, 78, 83, 84, 88, 94};

// What the tags name beyond the dictionary's links.
struct Named {
    // Holds one flag for each possible 16-bit id, so any id read from a tag indexes it without a
    // bounds check.
    std::vector<bool> ids = std::vector<bool>(IdRange, false);
    bool unknown = false;   // a tag held as bytes may name anything
    bool htmlText = false;  // an HTML text field may name any font

    void Visit(CSWFItem& tag) {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        if (RawBody(tag, data, size)) {
            const uint16_t code = static_cast<CTag&>(tag).m_Code;
            // A DoInitAction held as bytes has its sprite id in the first two body bytes, little
            // endian. For example, the bytes 0x05 0x01 give 5 | 1 << 8 = 261. A body shorter than
            // two bytes names nothing.
            if (code == DoInitActionCode && size >= 2)
                ids[data[0] | unsigned{data[1]} << 8] = true;
            else if (std::ranges::count(NamingCodes, code) > 0)
                unknown = true;
            // Raw tags with other codes name nothing.
            return;
        }
        switch (tag.GetClassID()) {
            case ClassId::CExportAssetsTag: {
                const CAssetsItem* assets = static_cast<CExportAssetsTag&>(tag).m_pAssets;
                for (int i = 0; assets != nullptr && i < assets->GetSize(); ++i)
                    if (const auto* asset = static_cast<const CAssetItem*>(assets->GetAt(i))) ids[asset->m_ID] = true;
                break;
            }
            case ClassId::CSymbolClassTag: {
                const CIdNameMapItem* map = static_cast<CSymbolClassTag&>(tag).m_pMap;
                for (int i = 0; map != nullptr && i < map->GetSize(); ++i)
                    if (const auto* symbol = static_cast<const CIdNameRecordItem*>(map->GetAt(i)))
                        ids[symbol->m_ID] = true;
                break;
            }
            case ClassId::CDoInitActionsTag: ids[static_cast<CDoInitActionsTag&>(tag).m_SpriteID] = true; break;
            case ClassId::CDefineFontNameTag: ids[static_cast<CDefineFontNameTag&>(tag).m_FontID] = true; break;
            case ClassId::CDefineScalingGridTag:
                ids[static_cast<CDefineScalingGridTag&>(tag).m_CharacterID] = true;
                break;
            case ClassId::CDefineEditTextTag:
                // An HTML text field keeps every font, because its text can name any font.
                if (static_cast<CDefineEditTextTag&>(tag).m_HTML) htmlText = true;
                break;
            default: break;
        }
    }
};

bool DeletableType(uint8_t type) {
    return type == CharacterType::Shape || type == CharacterType::MorphShape || type == CharacterType::Bitmap ||
           type == CharacterType::Font || type == CharacterType::Sprite;
}

}  // namespace

int RemoveNotUsedObjects(CSWF* doc) {
    if (doc == nullptr || doc->m_pTable == nullptr || doc->m_pTags == nullptr) return 0;
    Named named;
    ForEachTag(doc->m_pTags, [&named](CSWFItem& tag) { named.Visit(tag); });
    // A raw tag that can name characters might refer to any id, so nothing is deleted and the pass
    // returns 0.
    if (named.unknown) return 0;
    // When the movie has a script anywhere, or an HTML text field, no font is deleted.
    const bool fontsReachable = named.htmlText || ScanScripts(doc->m_pTags).any;

    const CSWFTable& table = *doc->m_pTable;
    std::vector<bool> unused(IdRange, false);
    // Ids stop at the shorter of the object table and the type table, so both lookups stay in
    // range.
    const size_t ids = std::min<size_t>(static_cast<size_t>(table.m_pObjects->GetSize()), table.m_Types.size());
    for (size_t id = 0; id < ids; ++id) {
        const uint8_t type = table.m_Types[id];
        // A candidate must be of a deletable type, must not be named by a tag and, for a font,
        // must not be reachable through text. Only a candidate with no dictionary link is marked
        // unused.
        if (!DeletableType(type) || named.ids[id] || (type == CharacterType::Font && fontsReachable)) continue;
        if (table.GetLinksCount(static_cast<uint16_t>(id)) == 0) unused[id] = true;
    }

    // One pass over the list: the kept tags move up over the deleted ones.
    CObjectList& list = *doc->m_pTags->m_pItems;
    size_t kept = 0;
    int deleted = 0;
    for (CSWFObject* object : list.m_Items) {
        auto* tag = static_cast<CSWFItem*>(object);
        uint16_t id = 0;
        // A tag is deleted only when its code is deletable, DefinedId yields an id and that id is
        // marked unused. Null entries fail the first test and are kept.
        if (tag != nullptr && std::ranges::count(DeletableCodes, static_cast<CTag*>(tag)->m_Code) > 0 &&
            DefinedId(*tag, id) && unused[id]) {
            // When the list does not own its items, the tag is only unlinked from the list and not
            // freed.
            if (list.m_Owns) delete tag;
            ++deleted;
            continue;
        }
        // Kept entries shift down in order. Because kept never passes the loop's position, no
        // entry is overwritten before it is read.
        list.m_Items[kept++] = object;
    }
    list.m_Items.resize(kept);
    // The count includes tags that were unlinked without being freed.
    return deleted;
}
