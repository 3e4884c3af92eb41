#include "SWFTable.h"

#include <unordered_map>

#include "BitmapTags.h"
#include "Buttons.h"
#include "ControlTags.h"
#include "DisplayList.h"
#include "EditTextTag.h"
#include "FontInfoTags.h"
#include "FontTags.h"
#include "MorphShapes.h"
#include "MorphStyles.h"
#include "ShapeTags.h"
#include "SoundTags.h"
#include "SpriteTag.h"
#include "TextTags.h"
#include "VideoTags.h"

namespace {

constexpr size_t IdRange = 65536;

bool IsBitmapFill(const CSWFItem* fill) {
    if (fill == nullptr) return false;
    switch (fill->GetClassID()) {
        case ClassId::CFillBitMapItem:
        case ClassId::CTiledBitMapItem:
        case ClassId::CClippedBitMapItem:
        case ClassId::CNoSmoothTiledBitMapItem:
        case ClassId::CNoSmoothClippedBitMapItem: return true;
        default: return false;
    }
}

bool IsMorphBitmapFill(const CSWFItem* fill) {
    if (fill == nullptr) return false;
    switch (fill->GetClassID()) {
        case ClassId::CMorphFillBitMapItem:
        case ClassId::CMorphTiledBitMapItem:
        case ClassId::CMorphClippedBitMapItem:
        case ClassId::CMorphNoSmoothTiledBitMapItem:
        case ClassId::CMorphNoSmoothClippedBitMapItem: return true;
        default: return false;
    }
}

// DoAction, DoInitAction, DoABC and DoABC2.
bool IsScriptCode(uint16_t code) { return code == 12 || code == 59 || code == 72 || code == 82; }

// The last character placed at a depth of one timeline and the matrix it
// is shown with now, following moves and removals.
struct DepthState {
    uint16_t character = 0;
    const CMatrixItem* matrix = nullptr;
};

}  // namespace

CSWFTable::CSWFTable(CTagsItem* tags)
    : m_pTags(tags),
      m_pObjects(std::make_unique<CObjectList>(false)),
      m_pShapes(std::make_unique<CObjectList>(false)),
      m_pMorphShapes(std::make_unique<CObjectList>(false)),
      m_pButtons(std::make_unique<CObjectList>(false)),
      m_pBitmaps(std::make_unique<CObjectList>(false)),
      m_pSounds(std::make_unique<CObjectList>(false)),
      m_pVideos(std::make_unique<CObjectList>(false)),
      m_pDisplayList(std::make_unique<CObjectList>(false)),
      m_pScripts(std::make_unique<CObjectList>(false)),
      m_pFonts(std::make_unique<CObjectList>(false)),
      m_pTexts(std::make_unique<CObjectList>(false)),
      m_pSprites(std::make_unique<CObjectList>(false)),
      m_pOthers(std::make_unique<CObjectList>(false)) {
    ReFresh(nullptr);
}

CSWFTable::~CSWFTable() = default;

void CSWFTable::ClearObjects() {
    for (CObjectList* list : {m_pObjects.get(), m_pShapes.get(), m_pMorphShapes.get(), m_pButtons.get(),
                              m_pBitmaps.get(), m_pSounds.get(), m_pVideos.get(), m_pDisplayList.get(),
                              m_pScripts.get(), m_pFonts.get(), m_pTexts.get(), m_pSprites.get(), m_pOthers.get()})
        list->ClearList();
    m_Links.clear();
}

void CSWFTable::ReFresh(CTagsItem* tags) {
    ClearObjects();
    m_MaxID = 0;
    m_pObjects->SetSize(IdRange);
    m_Links.resize(IdRange);
    if (tags != nullptr) m_pTags = tags;
    if (m_pTags != nullptr) AppEndObjects(m_pTags, m_MaxID);
    m_pObjects->SetSize(m_MaxID + 1);
    m_Links.resize(size_t{m_MaxID} + 1);
    MarkHtmlFonts();
    InitArrays(m_MaxID);
}

void CSWFTable::AddLink(uint16_t id, CSWFObject* referrer) {
    if (id >= m_Links.size()) m_Links.resize(size_t{id} + 1);
    auto& links = m_Links[id];
    if (!links) links = std::make_unique<CObjectList>(false);
    links->AddObject(referrer);
}

uint32_t CSWFTable::GetLinksCount(uint16_t id) const {
    if (id >= m_Links.size() || !m_Links[id]) return 0;
    return static_cast<uint32_t>(m_Links[id]->GetSize());
}

CSWFObject* CSWFTable::GetLink(uint16_t id, int k) const {
    if (id >= m_Links.size() || !m_Links[id]) return nullptr;
    return m_Links[id]->GetItem(k);
}

void CSWFTable::Register(uint16_t id, CSWFObject* tag, uint16_t& maxId) {
    m_pObjects->SetItem(id, tag);
    if (id > maxId) maxId = id;
}

void CSWFTable::AppEndObjects(CTagsItem* tags, uint16_t& maxId) {
    std::unordered_map<uint16_t, DepthState> depths;

    auto linkFills = [this](const CFillStyleArrayItem* fills, const CLineStyleArrayItem* lines) {
        for (int i = 0; fills != nullptr && i < fills->GetSize(); ++i) {
            auto* fill = static_cast<CFillStyleItem*>(fills->GetAt(i));
            if (fill != nullptr && IsBitmapFill(fill->m_pFillStyleObject))
                AddLink(static_cast<CFillBitMapItem*>(fill->m_pFillStyleObject)->m_BitmapID, fill->m_pFillStyleObject);
        }
        for (int i = 0; lines != nullptr && i < lines->GetSize(); ++i) {
            const CSWFItem* line = lines->GetAt(i);
            if (line == nullptr || line->GetClassID() != ClassId::CLineStyle2Item) continue;
            auto* line2 = static_cast<const CLineStyle2Item*>(line);
            if (line2->m_HasFillFlag && line2->m_pFillType != nullptr &&
                IsBitmapFill(line2->m_pFillType->m_pFillStyleObject))
                AddLink(static_cast<CFillBitMapItem*>(line2->m_pFillType->m_pFillStyleObject)->m_BitmapID,
                        line2->m_pFillType->m_pFillStyleObject);
        }
    };
    auto linkNewStyles = [&linkFills](const CShapeItem* records) {
        for (int i = 0; records != nullptr && i < records->GetSize(); ++i) {
            const CSWFItem* record = records->GetAt(i);
            if (record == nullptr || record->GetClassID() != ClassId::CStyleChangeRecordItem) continue;
            auto* change = static_cast<const CStyleChangeRecordItem*>(record);
            if (change->HasNewStyles()) linkFills(change->m_pFillStyles, change->m_pLineStyles);
        }
    };
    auto linkMorphFills = [this](const CMorphFillStylesItem* fills, const CMorphLineStylesItem* lines) {
        for (int i = 0; fills != nullptr && i < fills->GetSize(); ++i) {
            auto* fill = static_cast<CMorphFillStyleItem*>(fills->GetAt(i));
            if (fill != nullptr && IsMorphBitmapFill(fill->m_pFillStyleObject))
                AddLink(static_cast<CMorphFillBitMapItem*>(fill->m_pFillStyleObject)->m_BitmapID,
                        fill->m_pFillStyleObject);
        }
        for (int i = 0; lines != nullptr && i < lines->GetSize(); ++i) {
            const CSWFItem* line = lines->GetAt(i);
            if (line == nullptr || line->GetClassID() != ClassId::CMorphLineStyle2Item) continue;
            auto* line2 = static_cast<const CMorphLineStyle2Item*>(line);
            if (line2->m_HasFillFlag && line2->m_pFillType != nullptr &&
                IsMorphBitmapFill(line2->m_pFillType->m_pFillStyleObject))
                AddLink(static_cast<CMorphFillBitMapItem*>(line2->m_pFillType->m_pFillStyleObject)->m_BitmapID,
                        line2->m_pFillType->m_pFillStyleObject);
        }
    };

    for (int index = 0; index < tags->GetSize(); ++index) {
        CSWFItem* item = tags->GetAt(index);
        if (item == nullptr) continue;
        // A script is one by its code, parsed or kept as bytes (as the driver
        // reads them): the list holds the tag and nothing is read from it.
        if (IsScriptCode(static_cast<CTag*>(item)->m_Code)) {
            m_pScripts->AddObject(item);
            continue;
        }
        // Any other tag is what the class that was built says, never its
        // code alone: a tag kept as bytes carries the code all the same.
        switch (item->GetClassID()) {
            case ClassId::CDefineShapeTag:
            case ClassId::CDefineShape2Tag:
            case ClassId::CDefineShape3Tag:
            case ClassId::CDefineShape4Tag: {
                auto* shape = static_cast<CShapeTag*>(item);
                Register(shape->m_ShapeID, shape, maxId);
                m_pShapes->AddObject(shape);
                if (const CShapeWithStyleItem* body = shape->m_pShapeWithStyle) {
                    linkFills(body->m_pFillStyles, body->m_pLineStyles);
                    linkNewStyles(body->m_pShapeRecords);
                }
                break;
            }
            case ClassId::CDefineMorphShapeTag:
            case ClassId::CDefineMorphShape2Tag: {
                auto* morph = static_cast<CDefineMorphShapeTag*>(item);
                Register(morph->m_CharacterID, morph, maxId);
                m_pMorphShapes->AddObject(morph);
                linkMorphFills(morph->m_pMorphFillStyles, morph->m_pMorphLineStyles);
                linkNewStyles(morph->m_pStartEdges);
                linkNewStyles(morph->m_pEndEdges);
                break;
            }
            case ClassId::CDefineBitsTag:
                Register(static_cast<CDefineBitsTag*>(item)->m_CharacterID, item, maxId);
                m_pBitmaps->AddObject(item);
                break;
            case ClassId::CDefineBitsJPEG2Tag:
            case ClassId::CDefineBitsJPEG3Tag:
            case ClassId::CDefineBitsJPEG4Tag:
                Register(static_cast<CDefineBitsJPEG2Tag*>(item)->m_CharacterID, item, maxId);
                m_pBitmaps->AddObject(item);
                break;
            case ClassId::CDefineBitsLossLessTag:
            case ClassId::CDefineBitsLossLess2Tag:
                Register(static_cast<CBitsLossLessTag*>(item)->m_CharacterID, item, maxId);
                m_pBitmaps->AddObject(item);
                break;
            case ClassId::CDefineButtonTag:
            case ClassId::CDefineButton2Tag: {
                const CButtonRecordsItem* records;
                if (item->GetClassID() == ClassId::CDefineButtonTag) {
                    auto* button = static_cast<CDefineButtonTag*>(item);
                    Register(button->m_CharacterID, button, maxId);
                    records = button->m_pCharacters;
                } else {
                    auto* button = static_cast<CDefineButton2Tag*>(item);
                    Register(button->m_CharacterID, button, maxId);
                    records = button->m_pCharacters;
                }
                m_pButtons->AddObject(item);
                for (int i = 0; records != nullptr && i < records->GetSize(); ++i)
                    if (auto* record = static_cast<CButtonRecord*>(records->GetAt(i)))
                        AddLink(record->m_CharacterID, record);
                break;
            }
            case ClassId::CDefineButtonCXFormTag:
                m_pButtons->AddObject(item);
                AddLink(static_cast<CDefineButtonCXFormTag*>(item)->m_CharacterID, item);
                break;
            case ClassId::CDefineFontTag:
            case ClassId::CDefineFont2Tag:
            case ClassId::CDefineFont3Tag:
                Register(static_cast<CDefineFontTag*>(item)->m_FontID, item, maxId);
                m_pFonts->AddObject(item);
                break;
            case ClassId::CDefineFontInfoTag:
            case ClassId::CDefineFontInfo2Tag: AddLink(static_cast<CFontInfoTag*>(item)->m_FontID, item); break;
            case ClassId::CDefineFontAlignZonesTag:
                AddLink(static_cast<CDefineFontAlignZonesTag*>(item)->m_FontID, item);
                break;
            case ClassId::CDefineTextTag:
            case ClassId::CDefineText2Tag: {
                auto* text = static_cast<CTextTag*>(item);
                Register(text->m_CharacterID, text, maxId);
                m_pTexts->AddObject(text);
                const CTextRecordsItem* records = text->m_pTextRecords;
                for (int i = 0; records != nullptr && i < records->GetSize(); ++i) {
                    CSWFItem* record = records->GetAt(i);
                    if (record != nullptr && record->GetClassID() == ClassId::CTextRecordType1Item) {
                        auto* style = static_cast<CTextRecordType1Item*>(record);
                        if (style->m_StyleFlagsHasFont) AddLink(style->m_FontID, style);
                    }
                }
                break;
            }
            case ClassId::CDefineEditTextTag: {
                auto* edit = static_cast<CDefineEditTextTag*>(item);
                Register(edit->m_CharacterID, edit, maxId);
                m_pTexts->AddObject(edit);
                if (edit->m_HasFont) AddLink(edit->m_FontID, edit);
                break;
            }
            case ClassId::CDefineSoundTag:
                Register(static_cast<CDefineSoundTag*>(item)->m_SoundID, item, maxId);
                m_pSounds->AddObject(item);
                break;
            case ClassId::CStartSoundTag:
                m_pSounds->AddObject(item);
                AddLink(static_cast<CStartSoundTag*>(item)->m_SoundID, item);
                break;
            case ClassId::CDefineButtonSoundTag: {
                auto* sound = static_cast<CDefineButtonSoundTag*>(item);
                m_pSounds->AddObject(sound);
                AddLink(sound->m_CharacterID, sound);
                for (uint16_t id : {sound->m_ButtonSoundChar0, sound->m_ButtonSoundChar1, sound->m_ButtonSoundChar2,
                                    sound->m_ButtonSoundChar3})
                    if (id != 0) AddLink(id, sound);
                break;
            }
            case ClassId::CSoundStreamHeadTag:
            case ClassId::CSoundStreamHead2Tag:
            case ClassId::CSoundStreamBlockTag:
            case ClassId::CStartSound2Tag: m_pSounds->AddObject(item); break;
            case ClassId::CDefineSpriteTag: {
                auto* sprite = static_cast<CDefineSpriteTag*>(item);
                Register(sprite->m_SpriteID, sprite, maxId);
                m_pSprites->AddObject(sprite);
                if (sprite->m_pControlTags != nullptr) AppEndObjects(sprite->m_pControlTags, maxId);
                break;
            }
            case ClassId::CDefineVideoStreamTag:
                Register(static_cast<CDefineVideoStreamTag*>(item)->m_CharacterID, item, maxId);
                m_pVideos->AddObject(item);
                break;
            case ClassId::CVideoFrameTag: m_pVideos->AddObject(item); break;
            case ClassId::CPlaceObjectTag: {
                auto* place = static_cast<CPlaceObjectTag*>(item);
                m_pDisplayList->AddObject(place);
                AddLink(place->m_CharacterID, place);
                depths[place->m_Depth] = {place->m_CharacterID, place->m_pMatrix};
                break;
            }
            case ClassId::CPlaceObject2Tag:
            case ClassId::CPlaceObject3Tag: {
                auto* place = static_cast<CPlaceObject2Tag*>(item);
                m_pDisplayList->AddObject(place);
                auto found = depths.find(place->m_Depth);
                DepthState* current = found != depths.end() ? &found->second : nullptr;
                if (place->m_PlaceFlagHasCharacter) {
                    if (place->m_pMatrix == nullptr) {
                        // Complete the placement from the display list as it
                        // stands: a replaced object keeps the matrix it is
                        // shown with; a new one starts at the identity.
                        if (place->m_PlaceFlagMove && current != nullptr && current->matrix != nullptr)
                            place->SetMatrix(current->matrix);
                        else
                            place->SetHasMatrix(true);
                    }
                    depths[place->m_Depth] = {place->m_CharacterID, place->m_pMatrix};
                    AddLink(place->m_CharacterID, place);
                } else if (current != nullptr) {
                    if (place->m_pMatrix != nullptr) current->matrix = place->m_pMatrix;
                    AddLink(current->character, place);
                }
                break;
            }
            case ClassId::CReMoveObjectTag:
                m_pDisplayList->AddObject(item);
                depths.erase(static_cast<CReMoveObjectTag*>(item)->m_Depth);
                break;
            case ClassId::CReMoveObject2Tag:
                m_pDisplayList->AddObject(item);
                depths.erase(static_cast<CReMoveObject2Tag*>(item)->m_Depth);
                break;
            case ClassId::CJPEGTablesTag:
            case ClassId::CSetBackGroundColorTag:
            case ClassId::CProtectTag:
            case ClassId::CFrameLabelTag:
            case ClassId::CExportAssetsTag:
            case ClassId::CImportAssetsTag:
            case ClassId::CEnableDebuggerTag:
            case ClassId::CEnableDebugger2Tag:
            case ClassId::CSetTabIndex:
            case ClassId::CFileAttributesTag:
            case ClassId::CImportAssets2Tag:
            case ClassId::CMetadataTag:
            case ClassId::CDefineScalingGridTag: m_pOthers->AddObject(item); break;
            default: break;
        }
    }
}

void CSWFTable::MarkHtmlFonts() {
    for (int i = 0; i < m_pTexts->GetSize(); ++i) {
        CSWFObject* text = m_pTexts->GetItem(i);
        if (text == nullptr || text->GetClassID() != ClassId::CDefineEditTextTag) continue;
        auto* edit = static_cast<CDefineEditTextTag*>(text);
        // Only an edit text that names a font has one to look at.
        if (!edit->m_HasFont || !edit->m_HasLayout || !edit->m_HTML) continue;
        CSWFObject* font = m_pObjects->GetItem(edit->m_FontID);
        if (font == nullptr) continue;
        const int id = font->GetClassID();
        if (id == ClassId::CDefineFontTag || id == ClassId::CDefineFont2Tag || id == ClassId::CDefineFont3Tag)
            static_cast<CDefineFontTag*>(font)->m_UsedByHtmlEditText = true;
    }
}

uint8_t CSWFTable::TypeOfClass(int classId) {
    // clang-format off
    switch (classId) {
        case ClassId::CShapeTag: case ClassId::CDefineShapeTag: case ClassId::CDefineShape2Tag:
        case ClassId::CDefineShape3Tag: case ClassId::CDefineShape4Tag:
            return CharacterType::Shape;
        case ClassId::CDefineMorphShapeTag: case ClassId::CDefineMorphShape2Tag:
            return CharacterType::MorphShape;
        case ClassId::CDefineButtonTag: case ClassId::CDefineButton2Tag: case ClassId::CDefineButtonCXFormTag:
            return CharacterType::Button;
        case ClassId::CDefineBitsTag: case ClassId::CDefineBitsJPEG2Tag: case ClassId::CDefineBitsJPEG3Tag:
        case ClassId::CDefineBitsJPEG4Tag: case ClassId::CDefineBitsLossLessTag: case ClassId::CDefineBitsLossLess2Tag:
            return CharacterType::Bitmap;
        case ClassId::CDefineSoundTag: case ClassId::CStartSoundTag: case ClassId::CStartSound2Tag:
        case ClassId::CDefineButtonSoundTag: case ClassId::CSoundStreamBlockTag: case ClassId::CSoundStreamHeadTag:
        case ClassId::CSoundStreamHead2Tag:
            return CharacterType::Sound;
        case ClassId::CVideoFrameTag: return CharacterType::VideoFrame;
        case ClassId::CReMoveObject2Tag: return CharacterType::RemoveObject;
        case ClassId::CDoActionTag: case ClassId::CDoInitActionsTag: case ClassId::CDoAbcTag: case ClassId::CDoAbc2Tag:
            return CharacterType::Script;
        case ClassId::CDefineFontTag: case ClassId::CDefineFont2Tag: case ClassId::CDefineFontInfoTag:
        case ClassId::CDefineFontInfo2Tag: case ClassId::CDefineFont3Tag: case ClassId::CDefineFontAlignZonesTag:
            return CharacterType::Font;
        case ClassId::CDefineTextTag: case ClassId::CDefineText2Tag: case ClassId::CDefineEditTextTag:
        case ClassId::CCSMTextSettings:
            return CharacterType::Text;
        case ClassId::CDefineSpriteTag: return CharacterType::Sprite;
        case ClassId::CJPEGTablesTag: case ClassId::CExportAssetsTag: case ClassId::CImportAssetsTag:
        case ClassId::CEnableDebuggerTag: case ClassId::CEnableDebugger2Tag: case ClassId::CProtectTag:
        case ClassId::CSetBackGroundColorTag: case ClassId::CFrameLabelTag: case ClassId::CImportAssets2Tag:
        case ClassId::CDefineScalingGridTag: case ClassId::CMetadataTag: case ClassId::CFileAttributesTag:
        case ClassId::CSymbolClassTag: case ClassId::CDefineBinaryDataTag:
        case ClassId::CDefineSceneAndFrameLabelDataTag:
            return CharacterType::Other;
        default: return CharacterType::None;
    }
    // clang-format on
}

void CSWFTable::InitArrays(uint16_t maxId) {
    m_Types.assign(size_t{maxId} + 1, CharacterType::None);
    for (size_t id = 0; id <= maxId; ++id)
        if (const CSWFObject* tag = m_pObjects->GetItem(static_cast<int>(id)))
            m_Types[id] = TypeOfClass(tag->GetClassID());
}
