#include "Reduce.h"

#include <memory>

#include "Document.h"
#include "FontTables.h"
#include "FontTags.h"
#include "KitGuards.h"
#include "OutlineRewrite.h"
#include "ShapeTagOutline.h"
#include "ShapeTags.h"

namespace {

bool PutPath(_rdc_t_* rdc, OutlinePoint start, const std::vector<EdgeDeltas>& edges) {
    rdcRestartPutting(rdc);
    if (!start.FitsInt() || !rdcPutAnchor(rdc, int(start.x), int(start.y))) return false;
    for (const EdgeDeltas& edge : edges) {
        const int put = edge.curved ? rdcPutQuad(rdc, edge.controlX, edge.controlY, edge.anchorX, edge.anchorY)
                                    : rdcPutLine(rdc, edge.anchorX, edge.anchorY);
        if (!put) return false;
    }
    return true;
}

bool ReadPath(_rdc_t_* rdc, std::vector<EdgeDeltas>& edges) {
    rdcRestartGetting(rdc);
    while (rdcSucc(rdc)) {
        int cx = 0, cy = 0, ax = 0, ay = 0;
        if (rdcGetKind(rdc) == 1) {
            if (!rdcGetQuad(rdc, &cx, &cy, &ax, &ay)) return false;
            edges.push_back(EdgeDeltas::Curve(cx, cy, ax, ay));
        } else {
            if (!rdcGetLine(rdc, &ax, &ay)) return false;
            edges.push_back(EdgeDeltas::Line(ax, ay));
        }
    }
    return true;
}

// Reduces every run of the list; returns the box the new edges reach.
OutlineBox ReduceOutline(_rdc_t_* rdc, CShapeItem& shape) {
    OutlineRewrite rewrite;
    for (const OutlineRun& run : OutlineRuns(shape)) {
        if (run.Empty()) continue;
        const std::vector<EdgeDeltas> edges = RunEdges(shape, run);
        std::vector<EdgeDeltas> reduced;
        if (!PutPath(rdc, run.start, edges) || !rdcSimplify(rdc) || !ReadPath(rdc, reduced)) continue;
        rewrite.Offer(run, edges, std::move(reduced));
    }
    const OutlineBox box = rewrite.Box();
    rewrite.Apply(shape);
    return box;
}

// The kit with the pass's parameters; its kit is null when it could not be
// made, and the pass then changes nothing.
std::unique_ptr<CReducer> MakeReducer(double deviation, double rectifyTolerance, double jointAngle, double cutOffRatio,
                                      int mode) {
    auto reducer = std::make_unique<CReducer>();
    if (_rdc_t_* rdc = reducer->Kit()) {
        rdcPutDeviation(rdc, deviation);
        rdcPutRectifyTolerance(rdc, rectifyTolerance);
        rdcPutJointAngleThreshold(rdc, jointAngle);
        rdcPutCutOffRatio(rdc, cutOffRatio);
        rdcPutApproxMode(rdc, static_cast<unsigned>(mode));
    }
    return reducer;
}

}  // namespace

void OptimizeReduce(CSWF* doc, double deviation, double rectifyTolerance, double jointAngle, double cutOffRatio,
                    int mode) {
    if (doc == nullptr || doc->m_pTable == nullptr) return;
    const auto reducer = MakeReducer(deviation, rectifyTolerance, jointAngle, cutOffRatio, mode);
    if (reducer->Kit() == nullptr) return;
    for (CSWFObject* object : doc->m_pTable->m_pShapes->m_Items) {
        CShapeTag* tag = AsShapeTag(object);
        CShapeItem* shape = tag != nullptr ? ShapeRecordsOf(*tag) : nullptr;
        if (shape == nullptr) continue;
        GrowShapeBounds(*tag, ReduceOutline(reducer->Kit(), *shape));
    }
}

void OptimizeReduceFont(CSWF* doc, double deviation, double rectifyTolerance, double jointAngle, double cutOffRatio,
                        int mode) {
    if (doc == nullptr || doc->m_pTable == nullptr) return;
    const auto reducer = MakeReducer(deviation, rectifyTolerance, jointAngle, cutOffRatio, mode);
    if (reducer->Kit() == nullptr) return;
    for (CSWFObject* object : doc->m_pTable->m_pFonts->m_Items) {
        if (object == nullptr) continue;
        const int classId = object->GetClassID();
        if (classId != ClassId::CDefineFontTag && classId != ClassId::CDefineFont2Tag) continue;
        CGlyphShapeTableItem* glyphs = static_cast<CDefineFontTag*>(object)->m_pGlyphShapeTable;
        if (glyphs == nullptr) continue;
        for (int i = 0; i < glyphs->GetSize(); ++i) {
            CSWFItem* glyph = glyphs->GetAt(i);
            if (glyph != nullptr && glyph->GetClassID() == ClassId::CShapeItem)
                ReduceOutline(reducer->Kit(), *static_cast<CShapeItem*>(glyph));
        }
    }
}
