#include "PlacedObjects.h"

#include <vector>

#include "BasicTags.h"
#include "Buttons.h"
#include "CharacterLibrary.h"
#include "DisplayList.h"
#include "SWFStream.h"
#include "SpriteTag.h"
#include "SwfGeometry.h"
#include "Timeline.h"

Placement::Placement() = default;
Placement::~Placement() = default;
Placement::Placement(Placement&&) noexcept = default;
Placement& Placement::operator=(Placement&&) noexcept = default;

void PlacedObjects::Apply(const CSWFObject& tag) {
    switch (tag.GetClassID()) {
        case ClassId::CPlaceObjectTag: {
            const auto& place = static_cast<const CPlaceObjectTag&>(tag);
            Placement placement;
            placement.matrix = ToTransform(place.m_pMatrix);
            placement.color = ColorTransform::FromItem(place.m_pColorTransform);
            SetCharacter(placement, place.m_CharacterID);
            m_Objects[place.m_Depth] = std::move(placement);
            break;
        }
        case ClassId::CPlaceObject2Tag:
        case ClassId::CPlaceObject3Tag: ApplyPlace2(static_cast<const CPlaceObject2Tag&>(tag)); break;
        case ClassId::CButtonRecord: {
            const auto& record = static_cast<const CButtonRecord&>(tag);
            Placement placement;
            placement.matrix = ToTransform(record.m_pMatrix);
            placement.color = ColorTransform::FromItem(record.m_pColorTransform);
            if (record.m_HasBlendMode) placement.blendMode = record.m_BlendMode;
            SetCharacter(placement, record.m_CharacterID);
            m_Objects[record.m_PlaceDepth] = std::move(placement);
            break;
        }
        case ClassId::CUnKnownTag: ApplyDamagedPlace(static_cast<const CUnKnownTag&>(tag)); break;
        case ClassId::CReMoveObjectTag: m_Objects.erase(static_cast<const CReMoveObjectTag&>(tag).m_Depth); break;
        case ClassId::CReMoveObject2Tag: m_Objects.erase(static_cast<const CReMoveObject2Tag&>(tag).m_Depth); break;
        default: break;
    }
}

void PlacedObjects::ApplyDamagedPlace(const CUnKnownTag& tag) {
    constexpr uint16_t PlaceObject2Code = 26;
    constexpr uint8_t ClipActionsFlag = 0x80;
    CSWFStream* data = tag.m_pData != nullptr ? tag.m_pData->GetData() : nullptr;
    if (tag.m_Code != PlaceObject2Code || data == nullptr || data->GetSize() == 0 ||
        (data->GetData()[0] & ClipActionsFlag) == 0)
        return;
    // Read again without the clip actions, which are all the player drops.
    std::vector<uint8_t> body(data->GetData(), data->GetData() + data->GetSize());
    body[0] &= static_cast<uint8_t>(~ClipActionsFlag);
    CSWFStream stream;
    if (!stream.WriteBuf(body.data(), static_cast<uint32_t>(body.size()))) return;
    stream.SetPosition(0);
    CPlaceObject2Tag place;
    if (place.ReadSWF(&stream)) ApplyPlace2(place);
}

void PlacedObjects::ApplyPlace2(const CPlaceObject2Tag& tag) {
    auto found = m_Objects.find(tag.m_Depth);
    // Players ignore a new placement on a depth that is taken.
    if (!tag.m_PlaceFlagMove && found != m_Objects.end()) return;
    const bool fresh = found == m_Objects.end();
    if (fresh && !tag.m_PlaceFlagHasCharacter) return;
    if (fresh) found = m_Objects.insert_or_assign(tag.m_Depth, Placement()).first;
    Placement& placement = found->second;
    if (tag.m_PlaceFlagHasCharacter &&
        (fresh || (placement.character != tag.m_CharacterID && Replaceable(placement.character, tag.m_CharacterID))))
        SetCharacter(placement, tag.m_CharacterID);
    if (tag.m_pMatrix != nullptr) placement.matrix = ToTransform(tag.m_pMatrix);
    if (tag.m_pColorTransform != nullptr) placement.color = ColorTransform::FromItem(tag.m_pColorTransform);
    if (tag.m_PlaceFlagHasRatio) placement.ratio = tag.m_Ratio;
    if (tag.m_PlaceFlagHasClipDepth) placement.clipDepth = tag.m_ClipDepth;
    if (tag.GetClassID() == ClassId::CPlaceObject3Tag) {
        const auto& tag3 = static_cast<const CPlaceObject3Tag&>(tag);
        if (tag3.m_PlaceFlagHasBlendMode) placement.blendMode = tag3.m_BlendMode;
        if (tag3.m_PlaceFlagHasVisible) placement.visible = tag3.m_Visible != 0;
        if (tag3.m_pBackgroundColor != nullptr) placement.background = ToColor(tag3.m_pBackgroundColor);
    }
}

namespace {

// The kinds of characters a moved placement can swap for one another.
enum class Swappable { No, Shape, Morph, Text };

Swappable KindOf(int classId) {
    switch (classId) {
        case ClassId::CDefineShapeTag:
        case ClassId::CDefineShape2Tag:
        case ClassId::CDefineShape3Tag:
        case ClassId::CDefineShape4Tag: return Swappable::Shape;
        case ClassId::CDefineMorphShapeTag:
        case ClassId::CDefineMorphShape2Tag: return Swappable::Morph;
        case ClassId::CDefineTextTag:
        case ClassId::CDefineText2Tag: return Swappable::Text;
        default: return Swappable::No;
    }
}

}  // namespace

bool PlacedObjects::Replaceable(uint16_t from, uint16_t to) const {
    const Swappable kind = KindOf(m_Library.ClassOf(from));
    return kind != Swappable::No && kind == KindOf(m_Library.ClassOf(to));
}

void PlacedObjects::SetCharacter(Placement& placement, uint16_t character) {
    placement.character = character;
    placement.sprite.reset();
    if (m_Nesting >= Timeline::MaxNesting || m_Library.m_LiveInstances >= CharacterLibrary::MaxLiveInstances) return;
    const CSWFObject* definition = m_Library.Definition(character);
    const int classId = definition != nullptr ? definition->GetClassID() : 0;
    if (classId == ClassId::CDefineSpriteTag) {
        const CTagsItem* tags = static_cast<const CDefineSpriteTag*>(definition)->m_pControlTags;
        if (tags != nullptr) placement.sprite = std::make_unique<Timeline>(*tags, m_Library, m_Nesting + 1);
    } else if (classId == ClassId::CDefineButtonTag || classId == ClassId::CDefineButton2Tag) {
        const CButtonRecordsItem* records = classId == ClassId::CDefineButtonTag
                                                ? static_cast<const CDefineButtonTag*>(definition)->m_pCharacters
                                                : static_cast<const CDefineButton2Tag*>(definition)->m_pCharacters;
        if (records != nullptr) placement.sprite = std::make_unique<Timeline>(*records, m_Library, m_Nesting + 1);
    }
    if (placement.sprite) placement.sprite->Start();
}

void PlacedObjects::CopyFrom(const PlacedObjects& other) {
    m_Objects.clear();
    for (const auto& [depth, placement] : other.m_Objects) {
        Placement copy;
        static_cast<PlacementState&>(copy) = placement;
        if (placement.sprite) copy.sprite = placement.sprite->Clone();
        m_Objects.emplace(depth, std::move(copy));
    }
}
