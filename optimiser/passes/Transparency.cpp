/*
 * Decides whether a fill list may let lower layers show through, and which characters are ever
 * displayed see-through. Fills are judged by their kind, and bitmap fills by looking up their id
 * in the dictionary's object table. SeenThroughCharacters first marks each id that has a direct
 * referrer that lowers alpha, blends or clips. It then pushes those marks down through a
 * containment map of sprites and buttons built from the table, using a worklist that takes each id
 * at most once.
 */
#include "Transparency.h"

#include "BitmapTags.h"
#include "Buttons.h"
#include "DisplayList.h"
#include "FillStyles.h"
#include "SWFTable.h"
#include "SpriteTag.h"
#include "TagsItem.h"

namespace {

constexpr uint8_t OpaqueAlpha = 255;
// Blend modes 0 and 1 both mean normal.
constexpr uint8_t LastNormalBlendMode = 1;

bool Translucent(const CColorItem* color) {
    // A missing colour is treated as translucent; a colour without an alpha channel is opaque.
    return color == nullptr || (color->m_HasAlpha && color->m_Alpha < OpaqueAlpha);
}

bool GradientTranslucent(const CFillGradientItem& fill) {
    const CGradientItem* gradient = fill.m_pGradient;
    // A missing gradient, or one with no stops, is treated as translucent.
    if (gradient == nullptr || gradient->GetSize() == 0) return true;
    for (int i = 0; i < gradient->GetSize(); ++i) {
        const auto* stop = static_cast<const CGradRecordItem*>(gradient->GetAt(i));
        if (stop == nullptr || Translucent(stop->m_pColor)) return true;
    }
    return false;
}

bool BitmapKnownOpaque(uint16_t id, const CSWFTable& table) {
    const CObjectList& objects = *table.m_pObjects;
    // An id past the object table, or one with no object, is not known to be opaque, so the bitmap
    // fill that names it counts as translucent.
    if (id >= objects.GetSize()) return false;
    const CSWFObject* tag = objects.m_Items[id];
    if (tag == nullptr) return false;
    switch (tag->GetClassID()) {
        case ClassId::CDefineBitsTag:
        case ClassId::CDefineBitsLossLessTag: return true;
        case ClassId::CDefineBitsJPEG2Tag:
            // DefineBitsJPEG2 counts as opaque only when its data type is JPEG; any other image
            // data type counts as translucent.
            return static_cast<const CDefineBitsJPEG2Tag*>(tag)->m_DataType == ImageDataType::JPEG;
        default: return false;  // an alpha channel, or not a bitmap at all
    }
}

bool FillTranslucent(const CFillStyleItem* style, const CSWFTable& table) {
    // A missing style, or a style with no fill object, is treated as translucent.
    if (style == nullptr || style->m_pFillStyleObject == nullptr) return true;
    const CSWFItem* fill = style->m_pFillStyleObject;
    switch (fill->GetClassID()) {
        case ClassId::CColorItem: return Translucent(static_cast<const CColorItem*>(fill));
        case ClassId::CLinearGradientItem:
        case ClassId::CRadialGradientItem:
        case ClassId::CFocalRadialGradientItem:
            return GradientTranslucent(*static_cast<const CFillGradientItem*>(fill));
        case ClassId::CTiledBitMapItem:
        case ClassId::CClippedBitMapItem:
        case ClassId::CNoSmoothTiledBitMapItem:
        case ClassId::CNoSmoothClippedBitMapItem:
            return !BitmapKnownOpaque(static_cast<const CFillBitMapItem*>(fill)->m_BitmapID, table);
        // Fill kinds not listed here count as translucent.
        default: return true;
    }
}

bool LowersAlpha(const CCXFormItem* transform) {
    // Alpha can only fall when the transform carries alpha terms and either the multiplier is
    // below 256 (1.0 in 8.8 fixed point) or the offset is negative. For example, a multiplier of
    // 256 with an offset of 0 leaves alpha as it is.
    return transform != nullptr && transform->m_HasAlpha &&
           (transform->m_AlphaMultTerm < 256 || transform->m_AlphaAddTerm < 0);
}

// Whether a placement or button record shows its character see-through.
bool SeesThrough(const CSWFObject* referrer) {
    switch (referrer->GetClassID()) {
        case ClassId::CPlaceObjectTag: return false;  // its colour transform has no alpha
        case ClassId::CPlaceObject3Tag: {
            const auto* place = static_cast<const CPlaceObject3Tag*>(referrer);
            // A blend mode beyond normal decides the case at once; otherwise a PlaceObject3 falls
            // through to the same clip-depth and colour-transform checks as a PlaceObject2.
            if (place->m_PlaceFlagHasBlendMode && place->m_BlendMode > LastNormalBlendMode) return true;
            [[fallthrough]];
        }
        case ClassId::CPlaceObject2Tag: {
            const auto* place = static_cast<const CPlaceObject2Tag*>(referrer);
            // A clip depth makes the placed character a mask, so its fills are not drawn as opaque
            // layers.
            return place->m_PlaceFlagHasClipDepth || LowersAlpha(place->m_pColorTransform);
        }
        case ClassId::CButtonRecord: {
            const auto* record = static_cast<const CButtonRecord*>(referrer);
            return (record->m_HasBlendMode && record->m_BlendMode > LastNormalBlendMode) ||
                   LowersAlpha(record->m_pColorTransform);
        }
        default: return false;
    }
}

// The characters each sprite and button shows, by container id.
std::vector<std::vector<uint16_t>> ContainedCharacters(const CSWFTable& table) {
    // There is one list per id of the type table. The add lambda drops containers outside that
    // table, so a sprite or button with an id beyond it records nothing.
    std::vector<std::vector<uint16_t>> children(table.m_Types.size());
    auto add = [&](uint16_t container, uint16_t child) {
        if (container < children.size()) children[container].push_back(child);
    };
    for (const CSWFObject* object : table.m_pSprites->m_Items) {
        if (object == nullptr || object->GetClassID() != ClassId::CDefineSpriteTag) continue;
        const auto* sprite = static_cast<const CDefineSpriteTag*>(object);
        if (sprite->m_pControlTags == nullptr) continue;
        for (int i = 0; i < sprite->m_pControlTags->GetSize(); ++i) {
            const CSWFItem* tag = sprite->m_pControlTags->GetAt(i);
            if (tag == nullptr) continue;
            if (tag->GetClassID() == ClassId::CPlaceObjectTag)
                add(sprite->m_SpriteID, static_cast<const CPlaceObjectTag*>(tag)->m_CharacterID);
            else if (tag->GetClassID() == ClassId::CPlaceObject2Tag || tag->GetClassID() == ClassId::CPlaceObject3Tag)
                if (const uint16_t id = static_cast<const CPlaceObject2Tag*>(tag)->GetID()) add(sprite->m_SpriteID, id);
        }
    }
    for (const CSWFObject* object : table.m_pButtons->m_Items) {
        if (object == nullptr) continue;
        const CButtonRecordsItem* records = nullptr;
        uint16_t id = 0;
        if (object->GetClassID() == ClassId::CDefineButtonTag) {
            records = static_cast<const CDefineButtonTag*>(object)->m_pCharacters;
            id = static_cast<const CDefineButtonTag*>(object)->m_CharacterID;
        } else if (object->GetClassID() == ClassId::CDefineButton2Tag) {
            records = static_cast<const CDefineButton2Tag*>(object)->m_pCharacters;
            id = static_cast<const CDefineButton2Tag*>(object)->m_CharacterID;
        }
        // Objects of other button kinds leave records null and are skipped.
        if (records == nullptr) continue;
        for (int i = 0; i < records->GetSize(); ++i) {
            const auto* record = static_cast<const CButtonRecord*>(records->GetAt(i));
            if (record != nullptr) add(id, record->m_CharacterID);
        }
    }
    return children;
}

}  // namespace

bool is_transparent(const CFillStyleArrayItem* fills, const CSWFTable& table) {
    // A missing list returns false, although a missing style inside a list returns true.
    if (fills == nullptr) return false;
    for (int i = 0; i < fills->GetSize(); ++i)
        if (FillTranslucent(static_cast<const CFillStyleItem*>(fills->GetAt(i)), table)) return true;
    return false;
}

std::vector<bool> SeenThroughCharacters(const CSWFTable& table) {
    const size_t count = table.m_Types.size();
    std::vector<bool> seenThrough(count, false);
    std::vector<uint16_t> pending;
    for (size_t id = 0; id < count; ++id) {
        // One see-through referrer is enough to mark an id; the break pushes each id once.
        for (uint32_t k = 0; k < table.GetLinksCount(uint16_t(id)); ++k) {
            const CSWFObject* referrer = table.GetLink(uint16_t(id), int(k));
            if (referrer != nullptr && SeesThrough(referrer)) {
                seenThrough[id] = true;
                pending.push_back(uint16_t(id));
                break;
            }
        }
    }
    // Whatever a see-through sprite or button shows is seen through too.
    const std::vector<std::vector<uint16_t>> children = ContainedCharacters(table);
    // An id is pushed only when it is first marked, so the walk ends even when containers include
    // each other. For example, if sprite 5 is seen through and holds button 7, which shows shape
    // 9, then 7 and then 9 are marked. A child is checked against count because a placement may
    // name an id outside the table.
    while (!pending.empty()) {
        const uint16_t container = pending.back();
        pending.pop_back();
        for (const uint16_t child : children[container]) {
            if (child >= count || seenThrough[child]) continue;
            seenThrough[child] = true;
            pending.push_back(child);
        }
    }
    return seenThrough;
}
