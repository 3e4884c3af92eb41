#include "PlacedObjects.h"

#include "CharacterLibrary.h"
#include "DisplayList.h"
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
        case ClassId::CReMoveObjectTag: m_Objects.erase(static_cast<const CReMoveObjectTag&>(tag).m_Depth); break;
        case ClassId::CReMoveObject2Tag: m_Objects.erase(static_cast<const CReMoveObject2Tag&>(tag).m_Depth); break;
        default: break;
    }
}

void PlacedObjects::ApplyPlace2(const CPlaceObject2Tag& tag) {
    auto found = m_Objects.find(tag.m_Depth);
    const bool fresh = !tag.m_PlaceFlagMove || found == m_Objects.end();
    if (fresh && !tag.m_PlaceFlagHasCharacter) return;
    if (fresh) found = m_Objects.insert_or_assign(tag.m_Depth, Placement()).first;
    Placement& placement = found->second;
    if (tag.m_PlaceFlagHasCharacter && (fresh || placement.character != tag.m_CharacterID))
        SetCharacter(placement, tag.m_CharacterID);
    if (tag.m_pMatrix != nullptr) placement.matrix = ToTransform(tag.m_pMatrix);
    if (tag.m_pColorTransform != nullptr) placement.color = ColorTransform::FromItem(tag.m_pColorTransform);
    if (tag.m_PlaceFlagHasRatio) placement.ratio = tag.m_Ratio;
    if (tag.m_PlaceFlagHasClipDepth) placement.clipDepth = tag.m_ClipDepth;
    if (tag.GetClassID() == ClassId::CPlaceObject3Tag) {
        const auto& tag3 = static_cast<const CPlaceObject3Tag&>(tag);
        if (tag3.m_PlaceFlagHasBlendMode) placement.blendMode = tag3.m_BlendMode;
        if (tag3.m_PlaceFlagHasVisible) placement.visible = tag3.m_Visible != 0;
    }
}

void PlacedObjects::SetCharacter(Placement& placement, uint16_t character) {
    placement.character = character;
    placement.sprite.reset();
    if (m_Library.ClassOf(character) != ClassId::CDefineSpriteTag) return;
    if (m_Nesting >= Timeline::MaxNesting || m_Library.m_LiveInstances >= CharacterLibrary::MaxLiveInstances) return;
    const auto* sprite = static_cast<const CDefineSpriteTag*>(m_Library.Definition(character));
    if (sprite->m_pControlTags == nullptr) return;
    placement.sprite = std::make_unique<Timeline>(*sprite->m_pControlTags, m_Library, m_Nesting + 1);
    placement.sprite->Start();
}
