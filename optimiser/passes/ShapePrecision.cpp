/*
 * Chooses, applies and records per-character coordinate factors for the dictionary's shapes and,
 * in a separate pass, its morph shapes. Each tag that is the dictionary's only definition of its
 * id gets factors from ChooseFactors, which starts from k and narrows it by FactorLimits gathered
 * from the content and the placements. ScaleIfSmaller then copies the tag, scales it, and restores
 * it from the copy unless the tag plus its placements' growth takes fewer bytes. Every tag stores
 * its final factors, and only after the whole list is done does a second loop compensate
 * placements from those stored factors.
 */
#include "ShapePrecision.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>

#include "Document.h"
#include "MorphShapes.h"
#include "PlacementScaling.h"
#include "SWFStream.h"
#include "Scaling.h"
#include "ShapeTagOutline.h"
#include "ShapeTags.h"
#include "StyleScaling.h"

namespace {

// Rounds v times k through ScaleRound, adds the margin in 64 bits and clamps to the int32 range,
// so an out-of-range sum saturates instead of wrapping; e.g. v = 1000, k = 0.5, margin = 20 gives
// 520.
int32_t ScaleCoordinate(int32_t v, double k, int64_t margin) {
    const int64_t scaled = ScaleRound(v, k) + margin;
    return static_cast<int32_t>(
        std::clamp<int64_t>(scaled, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Scales a rectangle, each side moved out by `margin`.
void ScaleRect(CRectItem* rect, double kx, double ky, int64_t margin) {
    if (rect == nullptr) return;
    // Minimum sides take the negated margin and maximum sides the margin itself, so the rectangle
    // grows outward on all four sides; margin 0 only scales it.
    rect->m_XMin = ScaleCoordinate(rect->m_XMin, kx, -margin);
    rect->m_XMax = ScaleCoordinate(rect->m_XMax, kx, margin);
    rect->m_YMin = ScaleCoordinate(rect->m_YMin, ky, -margin);
    rect->m_YMax = ScaleCoordinate(rect->m_YMax, ky, margin);
}

// `margin` is the most a side may move out after scaling.
void LimitRect(const CRectItem* rect, double margin, FactorLimits& limits) {
    if (rect == nullptr) return;
    // Each edge value bounds its axis's factor so that the scaled value, widened by RoundingSlack
    // plus the margin, still fits the Coordinate field.
    for (int32_t x : {rect->m_XMin, rect->m_XMax}) limits.x.Scaled(x, FieldLimit::Coordinate, RoundingSlack + margin);
    for (int32_t y : {rect->m_YMin, rect->m_YMax}) limits.y.Scaled(y, FieldLimit::Coordinate, RoundingSlack + margin);
}

void LimitShape(const CShapeTag& tag, FactorLimits& limits) {
    // The margin is FieldLimit::U16 because OptimizeShape grows these bounds by the largest scaled
    // line width, and ScaleWidth clamps widths to that value.
    LimitRect(tag.m_pShapeBounds, FieldLimit::U16, limits);
    if (tag.GetClassID() == ClassId::CDefineShape4Tag)
        LimitRect(static_cast<const CDefineShape4Tag&>(tag).m_pEdgeBounds, 0, limits);
    if (const CShapeWithStyleItem* body = tag.m_pShapeWithStyle) {
        LimitLineStyleArray(body->m_pLineStyles, limits);
        LimitFillStyleArray(body->m_pFillStyles, limits);
        // Nested new style arrays in the records are limited too (withStyles true), and straight
        // edges are held to FieldLimit::LongDelta.
        LimitOutline(body->m_pShapeRecords, true, FieldLimit::LongDelta, limits);
    }
}

void LimitMorphShape(const CDefineMorphShapeTag& tag, FactorLimits& limits) {
    // No margin here, matching OptimizeMorphShape, which scales these bounds without growing them
    // by line widths.
    LimitRect(tag.m_pStartBounds, 0, limits);
    LimitRect(tag.m_pEndBounds, 0, limits);
    if (tag.GetClassID() == ClassId::CDefineMorphShape2Tag) {
        const auto& morph2 = static_cast<const CDefineMorphShape2Tag&>(tag);
        LimitRect(morph2.m_pStartEdgeBounds, 0, limits);
        LimitRect(morph2.m_pEndEdgeBounds, 0, limits);
    }
    LimitMorphLineStyleArray(tag.m_pMorphLineStyles, limits);
    LimitMorphFillStyleArray(tag.m_pMorphFillStyles, limits);
    // Start and end edges pair up one to one: no edge may become two records.
    LimitOutline(tag.m_pStartEdges, false, FieldLimit::Delta, limits);
    LimitOutline(tag.m_pEndEdges, false, FieldLimit::Delta, limits);
}

CDefineMorphShapeTag* AsMorphShapeTag(CSWFObject* object) {
    if (object == nullptr) return nullptr;
    const int id = object->GetClassID();
    return id == ClassId::CDefineMorphShapeTag || id == ClassId::CDefineMorphShape2Tag
               ? static_cast<CDefineMorphShapeTag*>(object)
               : nullptr;
}

// The ids that more than one tag of the lists defines: which of them the
// player shows cannot be told, so none of them is scaled.
std::unordered_map<uint16_t, int> DefinitionCounts(const CSWFTable& table) {
    // One map covers both lists, so an id defined once as a shape and once as a morph shape counts
    // 2 and neither definition is scaled.
    std::unordered_map<uint16_t, int> counts;
    for (CSWFObject* object : table.m_pShapes->m_Items)
        if (CShapeTag* tag = AsShapeTag(object)) ++counts[tag->m_ShapeID];
    for (CSWFObject* object : table.m_pMorphShapes->m_Items)
        if (CDefineMorphShapeTag* tag = AsMorphShapeTag(object)) ++counts[tag->m_CharacterID];
    return counts;
}

// Whether the dictionary shows `tag` for `id` and nothing else defines it.
bool SoleDefinition(const CSWFTable& table, const std::unordered_map<uint16_t, int>& counts, uint16_t id,
                    const CSWFObject* tag) {
    const auto found = counts.find(id);
    // Both must hold: the dictionary entry for id is this very object, and exactly one tag in the
    // two lists carries the id.
    return table.m_pObjects->GetItem(id) == tag && found != counts.end() && found->second == 1;
}

// The bytes a tag takes in the movie, its header included; the largest
// value for one that cannot be written.
int64_t TagBytes(CTag& tag) {
    // The body is measured by writing it to a scratch stream; the header adds 2 bytes, or 6 when
    // the tag already uses a long header or its body exceeds 62 bytes, e.g. a 62-byte body gives
    // 64 and a 63-byte body 69.
    CSWFStream body;
    if (!tag.WriteSWF(&body)) return std::numeric_limits<int64_t>::max();
    const int64_t size = body.GetSize();
    constexpr int64_t LongestShortBody = 62;
    return size + (tag.m_LongHeader || size > LongestShortBody ? 6 : 2);
}

template <class Tag>
std::unique_ptr<Tag> CopyOf(const Tag& tag) {
    // MakeCopy receives the tag's own owner and style; the unique_ptr frees the copy when the
    // caller returns.
    CSWFObject* copy = nullptr;
    tag.MakeCopy(tag.m_pOwner, tag.m_Style, copy);
    return std::unique_ptr<Tag>(static_cast<Tag*>(copy));
}

void Restore(CShapeTag& tag, const CShapeTag& saved) {
    // Puts back every part OptimizeShape writes: the bounds, the body (which holds styles and
    // records) and a DefineShape4's edge bounds.
    tag.SetShapeBounds(saved.m_pShapeBounds);
    tag.SetShapeWithStyle(saved.m_pShapeWithStyle);
    if (tag.GetClassID() == ClassId::CDefineShape4Tag)
        static_cast<CDefineShape4Tag&>(tag).SetEdgeBounds(static_cast<const CDefineShape4Tag&>(saved).m_pEdgeBounds);
}

// Puts back both bounds, both style arrays, both edge lists and a DefineMorphShape2's edge bounds,
// the parts OptimizeMorphShape writes.
void Restore(CDefineMorphShapeTag& tag, const CDefineMorphShapeTag& saved) {
    tag.SetStartBounds(saved.m_pStartBounds);
    tag.SetEndBounds(saved.m_pEndBounds);
    tag.SetMorphFillStyles(saved.m_pMorphFillStyles);
    tag.SetMorphLineStyles(saved.m_pMorphLineStyles);
    tag.SetStartEdges(saved.m_pStartEdges);
    tag.SetEndEdges(saved.m_pEndEdges);
    if (tag.GetClassID() == ClassId::CDefineMorphShape2Tag) {
        auto& morph2 = static_cast<CDefineMorphShape2Tag&>(tag);
        const auto& saved2 = static_cast<const CDefineMorphShape2Tag&>(saved);
        morph2.SetStartEdgeBounds(saved2.m_pStartEdgeBounds);
        morph2.SetEndEdgeBounds(saved2.m_pEndEdgeBounds);
    }
}

// Scales the character with `scale` and keeps the result when the
// character and its compensated placements together take fewer bytes;
// false, with the character as it was, otherwise.
template <class Tag>
bool ScaleIfSmaller(const CSWFTable& table, uint16_t id, Tag& tag, double kx, double ky,
                    bool (*scale)(Tag*, double, double)) {
    // The size is taken before copying and scaling, and the comparison below is strict, so a
    // result of equal size keeps the original.
    const int64_t before = TagBytes(tag);
    const std::unique_ptr<Tag> saved = CopyOf(tag);
    if (!scale(&tag, kx, ky)) return false;
    // PlacementGrowth adds what the compensated placements of id cost under kx and ky, so the
    // saving must outweigh that cost.
    if (TagBytes(tag) + PlacementGrowth(table, id, kx, ky) < before) return true;
    Restore(tag, *saved);
    return false;
}

// The factors a character gets: the heuristic's or (k, k), brought within
// the bounds its content and placements put on them; (1, 1) when it is not
// to be scaled.
template <class Limit>
void ChooseFactors(CSWFTable& table, uint16_t id, double k, bool heuristic, Limit limitContent, double& kx,
                   double& ky) {
    // Both factors start at k; with the heuristic, GetMxMyForShape sets them per axis before any
    // limit applies.
    kx = ky = k;
    if (heuristic) GetMxMyForShape(&table, id, kx, ky, k, k);
    FactorLimits limits;
    // Content limits and then placement limits go into one FactorLimits, whose Fit moves kx and ky
    // within all of them.
    limitContent(limits);
    LimitPlacements(table, id, limits);
    limits.Fit(kx, ky);
}

}  // namespace

bool OptimizeShape(CShapeTag* tag, double kx, double ky) {
    if (tag == nullptr) return true;
    CShapeWithStyleItem* body = tag->m_pShapeWithStyle;
    // Records are scaled first because only they can fail here; styles and bounds are touched only
    // after that succeeds.
    if (body != nullptr && !OptimizeEdgesAndStylesInShape(body->m_pShapeRecords, kx, ky, true)) return false;
    // Receives the largest line width after scaling; the shape bounds grow by it since strokes
    // reach past the edges, and it stays 0 with no body.
    int width = 0;
    if (body != nullptr) {
        OptimizeLineStyleArray(body->m_pLineStyles, kx, ky, width);
        OptimizeFillStyleArray(body->m_pFillStyles, kx, ky);
    }
    ScaleRect(tag->m_pShapeBounds, kx, ky, width);
    if (tag->GetClassID() == ClassId::CDefineShape4Tag)
        ScaleRect(static_cast<CDefineShape4Tag*>(tag)->m_pEdgeBounds, kx, ky, 0);
    return true;
}

bool OptimizeMorphShape(CDefineMorphShapeTag* tag, double kx, double ky) {
    if (tag == nullptr) return true;
    // The two lists change together or not at all.
    std::unique_ptr<CSWFObject> startEdges;
    if (tag->m_pStartEdges != nullptr) {
        // The start edges are copied before either list is scaled, so that a failure on the end
        // edges can hand the unscaled start edges back.
        CSWFObject* copy = nullptr;
        tag->m_pStartEdges->MakeCopy(tag->m_pOwner, tag->m_pStartEdges->m_Style, copy);
        startEdges.reset(copy);
    }
    if (!OptimizeEdgesAndStylesInShape(tag->m_pStartEdges, kx, ky, false)) return false;
    if (!OptimizeEdgesAndStylesInShape(tag->m_pEndEdges, kx, ky, false)) {
        tag->SetStartEdges(static_cast<const CShapeItem*>(startEdges.get()));
        return false;
    }
    // Bounds and styles change only once both edge lists have scaled; no bound grows by line
    // widths here.
    ScaleRect(tag->m_pStartBounds, kx, ky, 0);
    ScaleRect(tag->m_pEndBounds, kx, ky, 0);
    if (tag->GetClassID() == ClassId::CDefineMorphShape2Tag) {
        auto* morph2 = static_cast<CDefineMorphShape2Tag*>(tag);
        ScaleRect(morph2->m_pStartEdgeBounds, kx, ky, 0);
        ScaleRect(morph2->m_pEndEdgeBounds, kx, ky, 0);
    }
    OptimizeMorphLineStyleArray(tag->m_pMorphLineStyles, kx, ky);
    OptimizeMorphFillStyleArray(tag->m_pMorphFillStyles, kx, ky);
    return true;
}

void OptimizeShapes(CSWF* doc, double ratio, bool heuristic) {
    if (doc == nullptr || doc->m_pTable == nullptr) return;
    CSWFTable& table = *doc->m_pTable;
    const double k = Preobr(ratio);
    // Computed once from both lists, before any tag changes.
    const auto counts = DefinitionCounts(table);
    for (CSWFObject* object : table.m_pShapes->m_Items) {
        CShapeTag* tag = AsShapeTag(object);
        if (tag == nullptr) continue;
        double kx = 1.0, ky = 1.0;
        if (SoleDefinition(table, counts, tag->m_ShapeID, tag))
            ChooseFactors(
                table, tag->m_ShapeID, k, heuristic, [tag](FactorLimits& l) { LimitShape(*tag, l); }, kx, ky);
        // ScaleIfSmaller runs only when a factor differs from 1; a rejected scaling resets both to
        // 1, so the stored factors match the tag's coordinates.
        if ((kx != 1.0 || ky != 1.0) && !ScaleIfSmaller(table, tag->m_ShapeID, *tag, kx, ky, OptimizeShape))
            kx = ky = 1.0;
        tag->m_FactorX = kx;
        tag->m_FactorY = ky;
    }
    const int ids = table.m_pObjects->GetSize();
    // Runs only after every tag has stored its factors; ids go up to the smaller of the dictionary
    // size and m_Types, and each id typed Shape whose entry is a shape tag is compensated with
    // that tag's factors, (1, 1) included.
    for (int id = 0; id < ids && id < static_cast<int>(table.m_Types.size()); ++id) {
        if (table.m_Types[static_cast<size_t>(id)] != CharacterType::Shape) continue;
        if (const CShapeTag* tag = AsShapeTag(table.m_pObjects->GetItem(id)))
            CompensatePlacements(table, static_cast<uint16_t>(id), tag->m_FactorX, tag->m_FactorY);
    }
}

void OptimizeMorphShapes(CSWF* doc, double ratio, bool heuristic) {
    // The same two loops as OptimizeShapes, over the morph shape list, with m_CharacterID as the
    // id and ids typed MorphShape.
    if (doc == nullptr || doc->m_pTable == nullptr) return;
    CSWFTable& table = *doc->m_pTable;
    const double k = Preobr(ratio);
    const auto counts = DefinitionCounts(table);
    for (CSWFObject* object : table.m_pMorphShapes->m_Items) {
        CDefineMorphShapeTag* tag = AsMorphShapeTag(object);
        if (tag == nullptr) continue;
        double kx = 1.0, ky = 1.0;
        if (SoleDefinition(table, counts, tag->m_CharacterID, tag))
            ChooseFactors(
                table, tag->m_CharacterID, k, heuristic, [tag](FactorLimits& l) { LimitMorphShape(*tag, l); }, kx, ky);
        if ((kx != 1.0 || ky != 1.0) && !ScaleIfSmaller(table, tag->m_CharacterID, *tag, kx, ky, OptimizeMorphShape))
            kx = ky = 1.0;
        tag->m_FactorX = kx;
        tag->m_FactorY = ky;
    }
    const int ids = table.m_pObjects->GetSize();
    for (int id = 0; id < ids && id < static_cast<int>(table.m_Types.size()); ++id) {
        if (table.m_Types[static_cast<size_t>(id)] != CharacterType::MorphShape) continue;
        if (const CDefineMorphShapeTag* tag = AsMorphShapeTag(table.m_pObjects->GetItem(id)))
            CompensatePlacements(table, static_cast<uint16_t>(id), tag->m_FactorX, tag->m_FactorY);
    }
}
