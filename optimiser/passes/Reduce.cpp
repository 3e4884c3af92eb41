#include "Reduce.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "Document.h"
#include "FontTables.h"
#include "FontTags.h"
#include "ItemsInOrder.h"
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

// What the reducer makes of one run; nothing when it cannot take the path.
std::optional<std::vector<EdgeDeltas>> ReduceRun(_rdc_t_* rdc, const OutlineRun& run,
                                                 const std::vector<EdgeDeltas>& edges) {
    std::vector<EdgeDeltas> reduced;
    if (!PutPath(rdc, run.start, edges) || !rdcSimplify(rdc) || !ReadPath(rdc, reduced)) return std::nullopt;
    return reduced;
}

// A kit with the pass's parameters; null when it could not be made.
std::unique_ptr<CReducer> MakeReducer(double deviation, double rectifyTolerance, double jointAngle, double cutOffRatio,
                                      int mode) {
    auto reducer = std::make_unique<CReducer>();
    _rdc_t_* rdc = reducer->Kit();
    if (rdc == nullptr) return nullptr;
    rdcPutDeviation(rdc, deviation);
    rdcPutRectifyTolerance(rdc, rectifyTolerance);
    rdcPutJointAngleThreshold(rdc, jointAngle);
    rdcPutCutOffRatio(rdc, cutOffRatio);
    rdcPutApproxMode(rdc, static_cast<unsigned>(mode));
    return reducer;
}

// A shape's record list or a glyph, with the runs that hold edges as they
// were before any was reduced. A run's edges, and what the reducer made of
// them, are read and kept by the work on the run, until the outline is
// rewritten: only the outlines in work hold copies of their edges.
struct Outline {
    CShapeItem* records;
    CShapeTag* shape;  // whose bounds must hold the outline; null for a glyph
    std::vector<OutlineRun> runs;
    std::vector<std::vector<EdgeDeltas>> edges;
    std::vector<std::optional<std::vector<EdgeDeltas>>> reduced;
};

Outline ReadOutline(CShapeItem* records, CShapeTag* shape) {
    Outline outline{records, shape, {}, {}, {}};
    for (const OutlineRun& run : OutlineRuns(*records)) {
        if (!run.Empty()) outline.runs.push_back(run);
    }
    outline.edges.resize(outline.runs.size());
    outline.reduced.resize(outline.runs.size());
    return outline;
}

// Puts the reduced runs that keep the path into the record list; a shape's
// bounds grow to hold them.
void RewriteOutline(Outline& outline) {
    OutlineRewrite rewrite;
    for (size_t r = 0; r < outline.runs.size(); ++r) {
        if (outline.reduced[r]) rewrite.Offer(outline.runs[r], outline.edges[r], std::move(*outline.reduced[r]));
    }
    const OutlineBox box = rewrite.Box();
    rewrite.Apply(*outline.records);
    if (outline.shape != nullptr) GrowShapeBounds(*outline.shape, box);
    outline = {outline.records, outline.shape, {}, {}, {}};
}

// Edges in one item of work: enough that making its kit costs little, few
// enough that a shape of many runs spreads over the threads.
constexpr size_t ItemEdges = 256;

// Reduces the runs of every outline, each run on its own: the runs, in
// order, are cut into items of about ItemEdges edges, each reduced with a
// kit of its own on the threads of `workers`; an outline is rewritten once
// the item with its last run is done, in outline order.
void ReduceOutlines(CSWF* doc, std::vector<Outline>& outlines, double deviation, double rectifyTolerance,
                    double jointAngle, double cutOffRatio, int mode, WorkerPool* workers) {
    struct Path {
        size_t outline;
        size_t run;
    };
    std::vector<Path> paths;
    std::vector<size_t> cuts{0};  // item i holds the paths from cuts[i] to cuts[i + 1]
    size_t edgesInItem = 0;
    for (size_t o = 0; o < outlines.size(); ++o) {
        for (size_t r = 0; r < outlines[o].runs.size(); ++r) {
            paths.push_back({o, r});
            const OutlineRun& run = outlines[o].runs[r];
            edgesInItem += static_cast<size_t>(run.end - run.first);
            if (edgesInItem >= ItemEdges) {
                cuts.push_back(paths.size());
                edgesInItem = 0;
            }
        }
    }
    if (cuts.back() < paths.size()) cuts.push_back(paths.size());
    auto pathsOf = [&](size_t item) { return std::span(paths).subspan(cuts[item], cuts[item + 1] - cuts[item]); };
    RunItemsInOrder(
        doc, workers, cuts.size() - 1,
        [&](size_t item) {
            const auto reducer = MakeReducer(deviation, rectifyTolerance, jointAngle, cutOffRatio, mode);
            if (reducer == nullptr) return;
            // Other outlines may be rewritten meanwhile; this one is not
            // until the item with its last run is done.
            for (const Path& path : pathsOf(item)) {
                Outline& outline = outlines[path.outline];
                const OutlineRun& run = outline.runs[path.run];
                outline.edges[path.run] = RunEdges(*outline.records, run);
                outline.reduced[path.run] = ReduceRun(reducer->Kit(), run, outline.edges[path.run]);
            }
        },
        [&](size_t item) {
            for (const Path& path : pathsOf(item)) {
                if (path.run + 1 == outlines[path.outline].runs.size()) RewriteOutline(outlines[path.outline]);
            }
        });
}

}  // namespace

void OptimizeReduce(CSWF* doc, double deviation, double rectifyTolerance, double jointAngle, double cutOffRatio,
                    int mode, WorkerPool* workers) {
    if (doc == nullptr || doc->m_pTable == nullptr) return;
    std::vector<Outline> outlines;
    for (CSWFObject* object : doc->m_pTable->m_pShapes->m_Items) {
        CShapeTag* tag = AsShapeTag(object);
        CShapeItem* records = tag != nullptr ? ShapeRecordsOf(*tag) : nullptr;
        if (records != nullptr) outlines.push_back(ReadOutline(records, tag));
    }
    ReduceOutlines(doc, outlines, deviation, rectifyTolerance, jointAngle, cutOffRatio, mode, workers);
}

void OptimizeReduceFont(CSWF* doc, double deviation, double rectifyTolerance, double jointAngle, double cutOffRatio,
                        int mode, WorkerPool* workers) {
    if (doc == nullptr || doc->m_pTable == nullptr) return;
    std::vector<Outline> outlines;
    for (CSWFObject* object : doc->m_pTable->m_pFonts->m_Items) {
        if (object == nullptr) continue;
        const int classId = object->GetClassID();
        if (classId != ClassId::CDefineFontTag && classId != ClassId::CDefineFont2Tag) continue;
        CGlyphShapeTableItem* glyphs = static_cast<CDefineFontTag*>(object)->m_pGlyphShapeTable;
        if (glyphs == nullptr) continue;
        for (int i = 0; i < glyphs->GetSize(); ++i) {
            CSWFItem* glyph = glyphs->GetAt(i);
            if (glyph != nullptr && glyph->GetClassID() == ClassId::CShapeItem)
                outlines.push_back(ReadOutline(static_cast<CShapeItem*>(glyph), nullptr));
        }
    }
    ReduceOutlines(doc, outlines, deviation, rectifyTolerance, jointAngle, cutOffRatio, mode, workers);
}
