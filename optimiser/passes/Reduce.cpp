#include "Reduce.h"

#include <deque>
#include <memory>
#include <optional>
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
    rdcReserveEdges(rdc, edges.size());  // short of memory, putting grows as it goes
    if (!start.FitsInt() || !rdcPutAnchor(rdc, int(start.x), int(start.y))) return false;
    for (const EdgeDeltas& edge : edges) {
        const int put = edge.curved ? rdcPutQuad(rdc, edge.controlX, edge.controlY, edge.anchorX, edge.anchorY)
                                    : rdcPutLine(rdc, edge.anchorX, edge.anchorY);
        if (!put) return false;
    }
    return true;
}

bool ReadPath(_rdc_t_* rdc, std::vector<EdgeDeltas>& edges) {
    edges.reserve(rdc->order.size());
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

// The runs of a record list that hold edges.
std::vector<OutlineRun> RunsWithEdges(const CShapeItem& records) {
    std::vector<OutlineRun> runs;
    for (const OutlineRun& run : OutlineRuns(records)) {
        if (!run.Empty()) runs.push_back(run);
    }
    return runs;
}

// A shape's record list or a glyph. Its runs are kept from the start only
// when they are reduced in more than one item of work; an item that holds
// the whole outline lists them itself, so that the outlines waiting for
// their turn cost next to nothing.
struct Outline {
    CShapeItem* records;
    CShapeTag* shape;  // whose bounds must hold the outline; null for a glyph
    std::vector<OutlineRun> runs;
};

// Edges in one item of work: enough that making its kit costs little, few
// enough that a shape of many runs spreads over the threads.
constexpr size_t ItemEdges = 256;

// Where an item of work begins: a run of an outline.
struct RunCursor {
    size_t outline;
    size_t run;
};

// What an item made of the runs it holds of one outline: the new edges
// that keep the path, waiting for the outline's turn.
struct ReducedPart {
    size_t outline;
    OutlineRewrite rewrite;
};

// Reduces the runs of every outline, each run on its own: the runs, in
// order, are cut into items of about ItemEdges edges, each reduced with a
// kit of its own on the threads of `workers`; an outline is rewritten, and a
// shape's bounds grow to hold it, once the item with its last run is done,
// in outline order.
void ReduceOutlines(CSWF* doc, std::vector<Outline>& outlines, double deviation, double rectifyTolerance,
                    double jointAngle, double cutOffRatio, int mode, WorkerPool* workers) {
    std::vector<RunCursor> starts;  // item i holds the runs from starts[i] up to starts[i + 1]
    size_t edgesInItem = ItemEdges;
    for (size_t o = 0; o < outlines.size(); ++o) {
        std::vector<OutlineRun> runs = RunsWithEdges(*outlines[o].records);
        size_t firstItem = 0;
        for (size_t r = 0; r < runs.size(); ++r) {
            if (edgesInItem >= ItemEdges) {
                starts.push_back({o, r});
                edgesInItem = 0;
            }
            edgesInItem += static_cast<size_t>(runs[r].end - runs[r].first);
            if (r == 0) firstItem = starts.size();
        }
        if (starts.size() != firstItem) outlines[o].runs = std::move(runs);
    }
    const RunCursor last{outlines.size(), 0};
    auto endOf = [&](size_t item) { return item + 1 < starts.size() ? starts[item + 1] : last; };

    std::vector<std::vector<ReducedPart>> parts(starts.size());
    std::deque<ReducedPart> waiting;  // parts of the outlines not yet rewritten, in order
    size_t nextOutline = 0;
    RunItemsInOrder(
        doc, workers, starts.size(),
        [&](size_t item) {
            const auto reducer = MakeReducer(deviation, rectifyTolerance, jointAngle, cutOffRatio, mode);
            if (reducer == nullptr) return;
            const RunCursor from = starts[item], to = endOf(item);
            // Other outlines may be rewritten meanwhile; these are not until
            // the item with their last run is done.
            for (size_t o = from.outline; o < to.outline || (o == to.outline && to.run > 0); ++o) {
                const Outline& outline = outlines[o];
                const std::vector<OutlineRun> listed =
                    outline.runs.empty() ? RunsWithEdges(*outline.records) : std::vector<OutlineRun>{};
                const std::vector<OutlineRun>& runs = outline.runs.empty() ? listed : outline.runs;
                if (runs.empty()) continue;
                ReducedPart& part = parts[item].emplace_back(ReducedPart{o, {}});
                for (size_t r = o == from.outline ? from.run : 0; r < (o == to.outline ? to.run : runs.size()); ++r) {
                    const std::vector<EdgeDeltas> edges = RunEdges(*outline.records, runs[r]);
                    if (auto reduced = ReduceRun(reducer->Kit(), runs[r], edges))
                        part.rewrite.Offer(runs[r], edges, std::move(*reduced));
                }
            }
        },
        [&](size_t item) {
            for (ReducedPart& part : parts[item]) waiting.push_back(std::move(part));
            parts[item] = {};
            for (const size_t done = endOf(item).outline; nextOutline < done; ++nextOutline) {
                OutlineRewrite rewrite;
                for (; !waiting.empty() && waiting.front().outline == nextOutline; waiting.pop_front())
                    rewrite.Take(std::move(waiting.front().rewrite));
                const OutlineBox box = rewrite.Box();
                Outline& outline = outlines[nextOutline];
                rewrite.Apply(*outline.records);
                if (outline.shape != nullptr) GrowShapeBounds(*outline.shape, box);
                outline.runs = {};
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
        if (records != nullptr) outlines.push_back({records, tag, {}});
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
                outlines.push_back({static_cast<CShapeItem*>(glyph), nullptr, {}});
        }
    }
    ReduceOutlines(doc, outlines, deviation, rectifyTolerance, jointAngle, cutOffRatio, mode, workers);
}
