#include "TimelineSprite.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "BasicTags.h"
#include "CharacterIds.h"
#include "DisplayList.h"
#include "Document.h"
#include "MatrixItem.h"
#include "MovieScripts.h"
#include "SWFStream.h"
#include "Scaling.h"
#include "SpriteTag.h"

namespace {

constexpr uint16_t ShowFrameCode = 1;
constexpr uint16_t PlaceObjectCode = 4;
constexpr uint16_t PlaceObject2Code = 26;
constexpr uint16_t PlaceObject3Code = 70;
constexpr uint16_t DefineSpriteCode = 39;

// The tags that belong to a frame of the timeline, by code: ShowFrame,
// PlaceObject 1-3, RemoveObject 1-2, DoAction, StartSound 1-2, FrameLabel,
// SoundStreamHead 1-2, SoundStreamBlock, VideoFrame, SetTabIndex.
constexpr uint16_t FrameCodes[] = {1, 4, 26, 70, 5, 28, 12, 15, 89, 43, 18, 45, 19, 61, 66};

// The largest body a short tag header can announce.
constexpr uint32_t ShortTagLimit = 62;
// What the sprite adds around the moved tags: its long header, id, frame
// count and End tag, and the root's one ShowFrame.
constexpr uint64_t SpriteOverhead = 6 + 2 + 2 + 2 + 2;

// The id the sprite is given when it is free, else the highest free one.
constexpr uint16_t PreferredId = 65500;

bool FrameBound(const CSWFItem* tag) {
    return tag != nullptr && std::ranges::count(FrameCodes, static_cast<const CTag*>(tag)->m_Code) > 0;
}

bool IsRawPlacement(const CSWFItem* tag) {
    if (tag == nullptr || tag->GetClassID() != ClassId::CUnKnownTag) return false;
    const uint16_t code = static_cast<const CTag*>(tag)->m_Code;
    return code == PlaceObjectCode || code == PlaceObject2Code || code == PlaceObject3Code;
}

bool FreeId(CTagsItem* tags, uint16_t& id) {
    std::vector<bool> taken;
    if (!TakenIds(tags, taken)) return false;
    if (!taken[PreferredId]) {
        id = PreferredId;
        return true;
    }
    for (uint32_t candidate = 65535; candidate > 0; --candidate)
        if (!taken[candidate]) {
            id = static_cast<uint16_t>(candidate);
            return true;
        }
    return false;
}

// The bytes a tag takes in the file, its header included.
uint64_t TagBytes(CSWFItem& tag) {
    CSWFStream body;
    tag.WriteSWF(&body);
    const uint32_t size = body.GetSize();
    return size + (static_cast<CTag&>(tag).m_LongHeader || size > ShortTagLimit ? 6 : 2);
}

CMatrixItem* MatrixOf(CSWFObject* tag) {
    if (tag == nullptr) return nullptr;
    switch (tag->GetClassID()) {
        case ClassId::CPlaceObjectTag: return static_cast<CPlaceObjectTag*>(tag)->m_pMatrix;
        case ClassId::CPlaceObject2Tag:
        case ClassId::CPlaceObject3Tag: return static_cast<CPlaceObject2Tag*>(tag)->m_pMatrix;
        default: return nullptr;
    }
}

// A new placement without a matrix shows its character unscaled: inside the
// scaled sprite it needs the identity matrix to scale.
CPlaceObject2Tag* UnscaledNewPlacement(CSWFItem* tag) {
    const int classId = tag->GetClassID();
    if (classId != ClassId::CPlaceObject2Tag && classId != ClassId::CPlaceObject3Tag) return nullptr;
    auto* place = static_cast<CPlaceObject2Tag*>(tag);
    return place->m_PlaceFlagHasCharacter && !place->m_PlaceFlagMove && place->m_pMatrix == nullptr ? place : nullptr;
}

// Scales every placement of the list by k, and keeps that only when the
// placements shrink by more than `overhead` bytes: the rounding of their
// translations is a loss worth taking only for a smaller movie.
bool ScalePlacements(CTagsItem& tags, double k, uint64_t overhead) {
    struct Saved {
        CMatrixItem* matrix;
        float scaleX, scaleY, rotateSkew0, rotateSkew1;
        int32_t translateX, translateY;
    };
    std::vector<Saved> saved;
    std::vector<CPlaceObject2Tag*> given;
    uint64_t before = 0, after = 0;
    for (int i = 0; i < tags.GetSize(); ++i) {
        CSWFItem* tag = tags.GetAt(i);
        if (!FrameBound(tag)) continue;
        const uint64_t bytes = TagBytes(*tag);
        if (CPlaceObject2Tag* place = UnscaledNewPlacement(tag)) {
            place->SetHasMatrix(true);
            given.push_back(place);
        }
        CMatrixItem* m = MatrixOf(tag);
        if (m == nullptr) continue;
        saved.push_back(
            {m, m->m_ScaleX, m->m_ScaleY, m->m_RotateSkew0, m->m_RotateSkew1, m->m_TranslateX, m->m_TranslateY});
        before += bytes;
        SetPlaceObject(tag, k, k, true);
        after += TagBytes(*tag);
    }
    if (after + overhead < before) return true;
    for (const Saved& old : saved) {
        old.matrix->m_ScaleX = old.scaleX;
        old.matrix->m_ScaleY = old.scaleY;
        old.matrix->m_RotateSkew0 = old.rotateSkew0;
        old.matrix->m_RotateSkew1 = old.rotateSkew1;
        old.matrix->m_TranslateX = old.translateX;
        old.matrix->m_TranslateY = old.translateY;
    }
    for (CPlaceObject2Tag* place : given) place->SetHasMatrix(false);
    return false;
}

}  // namespace

void SetPlaceObject(CSWFObject* tag, double kx, double ky, bool scaleMatrix) {
    CMatrixItem* matrix = MatrixOf(tag);
    if (matrix == nullptr) return;
    if (scaleMatrix)
        SetScale(matrix, kx, ky);
    else
        SetRatio(matrix, kx, ky, true);
}

void AllToSprite(CSWF* doc, double ratio) {
    if (doc == nullptr || doc->m_pTags == nullptr) return;
    CTagsItem& tags = *doc->m_pTags;
    const MovieScripts scripts = ScanScripts(&tags);
    if (scripts.actionScript3 || scripts.namesRoot) return;
    const double k = Preobr(ratio);
    // A factor of 1 changes no placement, and scaling by it could still
    // round a far translation through single precision.
    const bool scale = k != 1.0;
    if (scale && std::ranges::any_of(tags.m_pItems->m_Items,
                                     [](CSWFObject* tag) { return IsRawPlacement(static_cast<CSWFItem*>(tag)); }))
        return;
    uint16_t id = 0;
    if (!FreeId(&tags, id)) return;

    auto place = std::make_unique<CPlaceObjectTag>(tags.m_pOwner, tags.m_Style);
    place->m_Code = PlaceObjectCode;
    place->m_CharacterID = id;
    place->m_Depth = 1;
    place->m_pMatrix->m_ScaleX = place->m_pMatrix->m_ScaleY = static_cast<float>(1.0 / k);
    if (!place->m_pMatrix->IsWritable()) return;
    if (scale && !ScalePlacements(tags, k, SpriteOverhead + TagBytes(*place))) return;

    auto* sprite = new CDefineSpriteTag(tags.m_pOwner, tags.m_Style);
    sprite->m_Code = DefineSpriteCode;
    sprite->m_SpriteID = id;
    CTagsItem& timeline = *sprite->m_pControlTags;
    // One pass over the list: frame-bound tags move into the sprite, the
    // others move up over them. A sprite's timeline holds its tags for the
    // same owner and layout as the main list, so they move as they are.
    std::vector<CSWFObject*>& items = tags.m_pItems->m_Items;
    size_t kept = 0;
    for (CSWFObject* object : items) {
        auto* tag = static_cast<CSWFItem*>(object);
        if (!FrameBound(tag)) {
            items[kept++] = object;
            continue;
        }
        timeline.Append(tag);
    }
    items.resize(kept);

    tags.Append(sprite);
    tags.Append(place.release());
    auto* show = new CShowFrameTag(tags.m_pOwner, tags.m_Style);
    show->m_Code = ShowFrameCode;
    tags.Append(show);
}
