#include "EdgeCleanup.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "Document.h"
#include "FontTables.h"
#include "FontTags.h"
#include "OutlineEdits.h"
#include "ShapeTagOutline.h"
#include "ShapeTags.h"

namespace {

bool IsZero(const EdgeDeltas& edge) {
    return edge.controlX == 0 && edge.controlY == 0 && edge.anchorX == 0 && edge.anchorY == 0;
}

// A curve with one zero delta is the straight edge of its other delta (its
// control point lies on an end point); anything else stays as it is.
EdgeDeltas Straightened(const EdgeDeltas& edge) {
    if (!edge.curved) return edge;
    if (edge.controlX == 0 && edge.controlY == 0) return EdgeDeltas::Line(edge.anchorX, edge.anchorY);
    if (edge.anchorX == 0 && edge.anchorY == 0) return EdgeDeltas::Line(edge.controlX, edge.controlY);
    return edge;
}

bool FitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// The one straight edge that draws a followed by b, when there is one.
bool Merge(const EdgeDeltas& a, const EdgeDeltas& b, bool stroked, EdgeDeltas& merged) {
    if (a.curved || b.curved) return false;
    if (int64_t{a.anchorX} * b.anchorY != int64_t{a.anchorY} * b.anchorX) return false;
    const bool turnsBack = int64_t{a.anchorX} * b.anchorX < 0 || int64_t{a.anchorY} * b.anchorY < 0;
    if (turnsBack && stroked) return false;
    const int64_t x = int64_t{a.anchorX} + b.anchorX, y = int64_t{a.anchorY} + b.anchorY;
    if (!FitsInt32(x) || !FitsInt32(y)) return false;
    merged = EdgeDeltas::Line(static_cast<int32_t>(x), static_cast<int32_t>(y));
    return true;
}

std::vector<EdgeDeltas> WithoutZeroEdges(const std::vector<EdgeDeltas>& edges, bool stroked) {
    std::vector<EdgeDeltas> kept;
    kept.reserve(edges.size());
    for (const EdgeDeltas& edge : edges)
        if (!IsZero(edge)) kept.push_back(Straightened(edge));
    if (kept.empty() && stroked && !edges.empty()) kept.push_back(EdgeDeltas::Line(0, 0));
    return kept;
}

// Each edge merged into the one after it while they line up, so a whole
// collinear run collapses into its last edge.
std::vector<EdgeDeltas> Concatenated(const std::vector<EdgeDeltas>& edges, bool stroked) {
    std::vector<EdgeDeltas> reversed;
    reversed.reserve(edges.size());
    for (auto edge = edges.rbegin(); edge != edges.rend(); ++edge) {
        EdgeDeltas merged;
        if (!reversed.empty() && Merge(*edge, reversed.back(), stroked, merged))
            reversed.back() = merged;
        else
            reversed.push_back(*edge);
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

// Hands every run's edges to `clean` (with whether a line style is in force)
// and rebuilds the list once with the runs that changed.
template <class Clean>
void CleanRuns(CShapeItem* shape, Clean clean) {
    if (shape == nullptr) return;
    OutlineEdits edits;
    for (const OutlineRun& run : OutlineRuns(*shape)) {
        if (run.Empty()) continue;
        std::vector<EdgeDeltas> edges = RunEdges(*shape, run);
        std::vector<EdgeDeltas> cleaned = clean(edges, run.styles.line != 0);
        if (cleaned != edges) edits.Replace(run, std::move(cleaned));
    }
    edits.Apply(*shape);
}

void CleanOutline(CShapeItem* shape) {
    RemoveZeroEdges(shape);
    ConcatStraightEdges(shape);
}

}  // namespace

void RemoveZeroEdges(CShapeItem* shape) { CleanRuns(shape, WithoutZeroEdges); }

void ConcatStraightEdges(CShapeItem* shape) { CleanRuns(shape, Concatenated); }

void OptimizeEdgesInShapes(CSWF* doc) {
    if (doc == nullptr || doc->m_pTable == nullptr) return;
    for (CSWFObject* object : doc->m_pTable->m_pShapes->m_Items)
        if (CShapeTag* tag = AsShapeTag(object)) CleanOutline(ShapeRecordsOf(*tag));
}

void OptimizeEdgesInFonts(CSWF* doc) {
    if (doc == nullptr || doc->m_pTags == nullptr) return;
    for (int t = 0; t < doc->m_pTags->GetSize(); ++t) {
        CSWFItem* tag = doc->m_pTags->GetAt(t);
        const int classId = tag != nullptr ? tag->GetClassID() : 0;
        if (classId != ClassId::CDefineFontTag && classId != ClassId::CDefineFont2Tag &&
            classId != ClassId::CDefineFont3Tag)
            continue;
        CGlyphShapeTableItem* glyphs = static_cast<CDefineFontTag*>(tag)->m_pGlyphShapeTable;
        for (int i = 0; glyphs != nullptr && i < glyphs->GetSize(); ++i) {
            CSWFItem* glyph = glyphs->GetAt(i);
            if (glyph != nullptr && glyph->GetClassID() == ClassId::CShapeItem)
                CleanOutline(static_cast<CShapeItem*>(glyph));
        }
    }
}
