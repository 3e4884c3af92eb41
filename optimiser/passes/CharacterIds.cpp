/*
 * Finds the character ids that a document's tags occupy. DefinedId reads the id field of each
 * parsed definition class. TakenIds visits every tag through ForEachTag. For a tag kept as bytes,
 * it reads a little-endian id from the first two body bytes when the code is a definition code,
 * and an import code makes the result unreadable. For a parsed import tag, it marks each asset's
 * id.
 */
#include "CharacterIds.h"

#include <algorithm>

#include "AssetTags.h"
#include "BitmapTags.h"
#include "Buttons.h"
#include "ControlTags.h"
#include "EditTextTag.h"
#include "FontTags.h"
#include "MorphShapes.h"
#include "ShapeTags.h"
#include "SoundTags.h"
#include "SpriteTag.h"
#include "TagWalk.h"
#include "TextTags.h"
#include "VideoTags.h"

namespace {

// Codes of the tags whose body starts with the id they define.
constexpr uint16_t DefinitionCodes[] = {2,  6,  7,  10, 11, 14, 20, 21, 22, 32, 33, 34, 35,
                                        36, 37, 39, 46, 48, 60, 75, 83, 84, 87, 90, 91};
// When a tag held as bytes has one of these codes, no id is read from it and TakenIds returns
// false.
constexpr uint16_t ImportCodes[] = {57, 71};

}  // namespace

// id is written only on the paths that return true.
bool DefinedId(const CSWFItem& tag, uint16_t& id) {
    switch (tag.GetClassID()) {
        case ClassId::CDefineShapeTag:
        case ClassId::CDefineShape2Tag:
        case ClassId::CDefineShape3Tag:
        // All four shape definition classes read m_ShapeID through the shared CShapeTag base.
        case ClassId::CDefineShape4Tag: id = static_cast<const CShapeTag&>(tag).m_ShapeID; return true;
        case ClassId::CDefineMorphShapeTag:
        case ClassId::CDefineMorphShape2Tag:
            id = static_cast<const CDefineMorphShapeTag&>(tag).m_CharacterID;
            return true;
        case ClassId::CDefineBitsTag: id = static_cast<const CDefineBitsTag&>(tag).m_CharacterID; return true;
        case ClassId::CDefineBitsJPEG2Tag:
        case ClassId::CDefineBitsJPEG3Tag:
        case ClassId::CDefineBitsJPEG4Tag: id = static_cast<const CDefineBitsJPEG2Tag&>(tag).m_CharacterID; return true;
        case ClassId::CDefineBitsLossLessTag:
        case ClassId::CDefineBitsLossLess2Tag:
            id = static_cast<const CBitsLossLessTag&>(tag).m_CharacterID;
            return true;
        case ClassId::CDefineButtonTag: id = static_cast<const CDefineButtonTag&>(tag).m_CharacterID; return true;
        case ClassId::CDefineButton2Tag: id = static_cast<const CDefineButton2Tag&>(tag).m_CharacterID; return true;
        case ClassId::CDefineFontTag:
        case ClassId::CDefineFont2Tag:
        case ClassId::CDefineFont3Tag: id = static_cast<const CDefineFontTag&>(tag).m_FontID; return true;
        case ClassId::CDefineFont4Tag: id = static_cast<const CDefineFont4Tag&>(tag).m_FontID; return true;
        case ClassId::CDefineTextTag:
        case ClassId::CDefineText2Tag: id = static_cast<const CTextTag&>(tag).m_CharacterID; return true;
        case ClassId::CDefineEditTextTag: id = static_cast<const CDefineEditTextTag&>(tag).m_CharacterID; return true;
        case ClassId::CDefineSoundTag: id = static_cast<const CDefineSoundTag&>(tag).m_SoundID; return true;
        case ClassId::CDefineSpriteTag: id = static_cast<const CDefineSpriteTag&>(tag).m_SpriteID; return true;
        case ClassId::CDefineVideoStreamTag:
            id = static_cast<const CDefineVideoStreamTag&>(tag).m_CharacterID;
            return true;
        case ClassId::CDefineBinaryDataTag:
            id = static_cast<const CDefineBinaryDataTag&>(tag).m_CharacterID;
            return true;
        default: return false;
    }
}

bool TakenIds(CTagsItem* tags, std::vector<bool>& taken) {
    // One flag for each 16-bit id, so any id from a uint16 or from two bytes is in range.
    taken.assign(65536, false);
    bool readable = true;
    ForEachTag(tags, [&](CSWFItem& tag) {
        const uint16_t code = static_cast<CTag&>(tag).m_Code;
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        uint16_t id = 0;
        // RawBody is tried first, so a tag kept as bytes never reaches DefinedId.
        if (RawBody(tag, data, size)) {
            // Example: body bytes 0x34 0x12 mark id 0x1234. A body shorter than two bytes marks
            // nothing and does not clear readable.
            if (std::ranges::count(ImportCodes, code) > 0)
                readable = false;
            else if (std::ranges::count(DefinitionCodes, code) > 0 && size >= 2)
                taken[data[0] | unsigned{data[1]} << 8] = true;
        } else if (DefinedId(tag, id)) {
            taken[id] = true;
        } else if (tag.GetClassID() == ClassId::CImportAssetsTag || tag.GetClassID() == ClassId::CImportAssets2Tag) {
            const CAssetsItem* assets = static_cast<CImportAssetsTag&>(tag).m_pAssets;
            for (int i = 0; assets != nullptr && i < assets->GetSize(); ++i)
                if (const auto* asset = static_cast<const CAssetItem*>(assets->GetAt(i))) taken[asset->m_ID] = true;
        }
    });
    // False once any import tag held as bytes was seen, but taken still holds every id that was
    // found.
    return readable;
}
