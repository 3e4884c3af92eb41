// The character dictionary of a document: the tag that defines each
// character id, the tags sorted into categories, the objects that refer to
// each id, and a type code per id. Built from the tag list in one walk that
// descends into sprites; building it also gives every placement of a
// character an explicit matrix.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "LowCoreObject.h"
#include "ObjectList.h"

class CTagsItem;
class CSWFItem;

// Character type codes.
namespace CharacterType {
inline constexpr uint8_t None = 0;
inline constexpr uint8_t Shape = 1;
inline constexpr uint8_t MorphShape = 2;
inline constexpr uint8_t Button = 3;
inline constexpr uint8_t Bitmap = 4;
inline constexpr uint8_t Sound = 5;
inline constexpr uint8_t VideoFrame = 6;
inline constexpr uint8_t RemoveObject = 7;
inline constexpr uint8_t Script = 8;
inline constexpr uint8_t Font = 9;
inline constexpr uint8_t Text = 10;
inline constexpr uint8_t Sprite = 11;
inline constexpr uint8_t Other = 12;
}  // namespace CharacterType

class CSWFTable : public CLowCoreObject {
public:
    explicit CSWFTable(CTagsItem* tags);
    ~CSWFTable() override;
    CSWFTable(const CSWFTable&) = delete;
    CSWFTable& operator=(const CSWFTable&) = delete;
    int GetClassID() const override { return ClassId::CSWFTable; }

    // Rebuilds from `tags` (null: from the list held).
    void ReFresh(CTagsItem* tags);
    void ClearObjects();
    void AddLink(uint16_t id, CSWFObject* referrer);
    uint32_t GetLinksCount(uint16_t id) const;
    CSWFObject* GetLink(uint16_t id, int k) const;
    // The type code of the class of a defining tag.
    static uint8_t TypeOfClass(int classId);

    uint16_t m_MaxID = 0;
    CTagsItem* m_pTags;
    std::unique_ptr<CObjectList> m_pObjects;
    std::unique_ptr<CObjectList> m_pShapes;
    std::unique_ptr<CObjectList> m_pMorphShapes;
    std::unique_ptr<CObjectList> m_pButtons;
    std::unique_ptr<CObjectList> m_pBitmaps;
    std::unique_ptr<CObjectList> m_pSounds;
    std::unique_ptr<CObjectList> m_pVideos;
    std::unique_ptr<CObjectList> m_pDisplayList;
    std::unique_ptr<CObjectList> m_pScripts;
    std::unique_ptr<CObjectList> m_pFonts;
    std::unique_ptr<CObjectList> m_pTexts;
    std::unique_ptr<CObjectList> m_pSprites;
    std::unique_ptr<CObjectList> m_pOthers;
    // Referrers of each id; null where nothing refers to it.
    std::vector<std::unique_ptr<CObjectList>> m_Links;
    std::vector<uint8_t> m_Types;

private:
    void AppEndObjects(CTagsItem* tags, uint16_t& maxId);
    void Register(uint16_t id, CSWFObject* tag, uint16_t& maxId);
    void InitArrays(uint16_t maxId);
    void MarkHtmlFonts();
};
