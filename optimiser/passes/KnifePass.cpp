#include "KnifePass.h"

#include <memory>

#include "Document.h"
#include "KitGuards.h"
#include "OutlineRewrite.h"
#include "ShapeTagOutline.h"
#include "ShapeTags.h"
#include "Transparency.h"

namespace {

// The fill-winding-rule flag of a DefineShape4: the lowest of the bits kept
// before the stroke flags.
constexpr uint32_t NonZeroWindingFlag = 1;

// Where each layer's runs begin, as indices into `runs`, and one past the
// last run at the end.
std::vector<size_t> LayerStarts(const std::vector<OutlineRun>& runs) {
    std::vector<size_t> starts = {0};
    for (size_t r = 1; r < runs.size(); ++r)
        if (runs[r].scope != runs[r - 1].scope) starts.push_back(r);
    starts.push_back(runs.size());
    return starts;
}

// Whether the knife may cut the shape: every fill it draws with is opaque,
// every filled run's indices name a style that exists (a missing style fills
// nothing, yet the knife would take it as a body), and it is filled even-odd.
bool LayersOpaque(const CShapeTag& tag, const CShapeItem& shape, const std::vector<OutlineRun>& runs,
                  const CSWFTable& table) {
    if (tag.GetClassID() == ClassId::CDefineShape4Tag &&
        (static_cast<const CDefineShape4Tag&>(tag).m_Reserved & NonZeroWindingFlag))
        return false;
    std::vector<const CFillStyleArrayItem*> arrays = {tag.m_pShapeWithStyle->m_pFillStyles};
    for (const OutlineRun& run : runs) {
        if (run.scope >= int(arrays.size()))
            arrays.push_back(static_cast<const CStyleChangeRecordItem*>(shape.GetAt(run.change))->m_pFillStyles);
        const CFillStyleArrayItem* fills = arrays[size_t(run.scope)];
        const uint32_t count = fills != nullptr ? uint32_t(fills->GetSize()) : 0;
        if (!run.Empty() && (run.styles.fill0 > count || run.styles.fill1 > count)) return false;
    }
    for (const CFillStyleArrayItem* fills : arrays)
        if (is_transparent(fills, table)) return false;
    return true;
}

bool PutRun(_knf_t_* knf, const OutlineRun& run, const std::vector<EdgeDeltas>& edges) {
    knfPutFillStyle0(knf, run.styles.fill0);
    knfPutFillStyle1(knf, run.styles.fill1);
    knfPutLineStyle(knf, run.styles.line);
    if (!run.start.FitsInt() || !knfPutAnchor(knf, int(run.start.x), int(run.start.y))) return false;
    for (const EdgeDeltas& edge : edges) {
        const int put = edge.curved ? knfPutQuad(knf, edge.controlX, edge.controlY, edge.anchorX, edge.anchorY)
                                    : knfPutLine(knf, edge.anchorX, edge.anchorY);
        if (!put) return false;
    }
    return true;
}

// The edges the knife produced since the last read; false when one of them
// does not fit an int. Every edge is read either way, so that the next read
// starts at the next run.
bool ReadRun(_knf_t_* knf, std::vector<EdgeDeltas>& edges) {
    bool read = true;
    while (knfSucc(knf)) {
        int cx = 0, cy = 0, ax = 0, ay = 0;
        if (knfGetKind(knf) == 1) {
            read = read && knfGetQuad(knf, &cx, &cy, &ax, &ay);
            edges.push_back(EdgeDeltas::Curve(cx, cy, ax, ay));
        } else {
            read = read && knfGetLine(knf, &ax, &ay);
            edges.push_back(EdgeDeltas::Line(ax, ay));
        }
    }
    return read;
}

// Feeds the top layer as the first body, then cuts every lower layer from
// the top down against the bodies above it. A layer the knife could not take
// whole would make a wrong body for the layers below, so the cut stops
// there; the runs cut so far stay valid.
void CutLayers(_knf_t_* knf, const CShapeItem& shape, const std::vector<OutlineRun>& runs,
               const std::vector<size_t>& layerStarts, OutlineRewrite& rewrite) {
    knfRestartPutting(knf);
    const size_t layers = layerStarts.size() - 1;
    for (size_t r = layerStarts[layers - 1]; r < runs.size(); ++r)
        if (!runs[r].Empty() && !PutRun(knf, runs[r], RunEdges(shape, runs[r]))) return;
    if (!knfFlushBody(knf)) return;
    knfRestartGetting(knf);
    for (size_t layer = layers - 1; layer-- > 0;) {
        for (size_t r = layerStarts[layer]; r < layerStarts[layer + 1]; ++r) {
            const OutlineRun& run = runs[r];
            if (run.Empty()) continue;
            const std::vector<EdgeDeltas> edges = RunEdges(shape, run);
            if (!PutRun(knf, run, edges) || !knfFlush(knf)) return;
            std::vector<EdgeDeltas> kept;
            if (ReadRun(knf, kept)) rewrite.Offer(run, edges, std::move(kept));
        }
        if (!knfFlushBody(knf)) return;
    }
}

}  // namespace

void OptimizeKnife(CSWF* doc) {
    if (doc == nullptr || doc->m_pTable == nullptr) return;
    const CSWFTable& table = *doc->m_pTable;
    const auto knifer = std::make_unique<CKnifer>();
    if (knifer->Kit() == nullptr) return;
    const std::vector<bool> seenThrough = SeenThroughCharacters(table);
    for (CSWFObject* object : table.m_pShapes->m_Items) {
        CShapeTag* tag = AsShapeTag(object);
        CShapeItem* shape = tag != nullptr ? ShapeRecordsOf(*tag) : nullptr;
        if (shape == nullptr || shape->GetSize() == 0) continue;
        if (tag->m_ShapeID < seenThrough.size() && seenThrough[tag->m_ShapeID]) continue;
        const std::vector<OutlineRun> runs = OutlineRuns(*shape);
        const std::vector<size_t> layerStarts = LayerStarts(runs);
        if (layerStarts.size() < 3 || !LayersOpaque(*tag, *shape, runs, table)) continue;
        OutlineRewrite rewrite;
        CutLayers(knifer->Kit(), *shape, runs, layerStarts, rewrite);
        GrowShapeBounds(*tag, rewrite.Box());
        rewrite.Apply(*shape);
    }
}
