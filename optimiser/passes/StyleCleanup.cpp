/*
 * Drops the fill and line styles no style change record selects and merges repeated line styles,
 * one shape and one scope at a time. ScopesOf splits a shape's records into scopes, each tied to
 * the arrays its indices refer to; CleanScope marks the indices its records select, builds a
 * Renumbering for each array from the original positions, and only then compacts the arrays and
 * rewrites the indices, so Renumber must run before Compact. The exported comparisons decide which
 * line styles count as equal.
 */
#include "StyleCleanup.h"

#include <cstdint>
#include <vector>

#include "Document.h"
#include "ShapeTagOutline.h"
#include "ShapeTags.h"

namespace {

// One scope: the arrays its indices refer to and its style change records.
struct Scope {
    CFillStyleArrayItem* fills = nullptr;
    CLineStyleArrayItem* lines = nullptr;
    std::vector<CStyleChangeRecordItem*> changes;
};

std::vector<Scope> ScopesOf(CShapeWithStyleItem& body) {
    // The first scope holds the body's own arrays; a record that brings new styles opens a new
    // scope and is itself placed in it, e.g. records C1, edge, C2 (new styles), C3 give scopes
    // {C1} and {C2, C3}.
    std::vector<Scope> scopes(1);
    scopes.back().fills = body.m_pFillStyles;
    scopes.back().lines = body.m_pLineStyles;
    const CShapeItem& records = *body.m_pShapeRecords;
    for (int i = 0; i < records.GetSize(); ++i) {
        CSWFItem* item = records.GetAt(i);
        if (item == nullptr || item->GetClassID() != ClassId::CStyleChangeRecordItem) continue;
        auto* change = static_cast<CStyleChangeRecordItem*>(item);
        if (change->HasNewStyles()) scopes.push_back({change->m_pFillStyles, change->m_pLineStyles, {}});
        scopes.back().changes.push_back(change);
    }
    return scopes;
}

int SizeOf(const CSWFItems* styles) { return styles != nullptr ? styles->GetSize() : 0; }

// Marks a selected index; false when it lies past the array.
bool MarkUse(uint8_t state, uint32_t index, std::vector<bool>& used) {
    // A zero state flag means the record does not set this style and index 0 selects none, so
    // neither marks anything; used has one slot more than the array, so with 3 styles index 4 is
    // out of range.
    if (!state || index == 0) return true;
    if (index >= used.size()) return false;
    used[index] = true;
    return true;
}

// Whether strokes of the style look the same drawn as one path or as several:
// an opaque colour (overlaps do not darken) with round caps and joins (where
// two strokes meet, their caps cover what a join would).
bool Mergeable(const CLineStyleItem& style) {
    const CColorItem* color = style.m_pColor;
    if (color == nullptr || (color->m_HasAlpha && color->m_Alpha != 255)) return false;
    if (style.GetClassID() != ClassId::CLineStyle2Item) return true;
    const auto& extended = static_cast<const CLineStyle2Item&>(style);
    return !extended.m_HasFillFlag && extended.m_StartCapStyle == 0 && extended.m_EndCapStyle == 0 &&
           extended.m_JoinStyle == 0;
}

// New 1-based indices of an array's styles (entry 0 stays 0: no style), and
// which styles stay.
struct Renumbering {
    std::vector<uint32_t> index;
    std::vector<bool> keep;
    // Both vectors hold styles + 1 entries so they can be read with the 1-based indices records
    // use.
    explicit Renumbering(size_t styles) : index(styles + 1, 0), keep(styles + 1, false) {}
};

// Unused styles go; with `lines`, a mergeable line style equal to the one
// kept before it takes that one's index and goes too.
Renumbering Renumber(const std::vector<bool>& used, CLineStyleArrayItem* lines) {
    // Unused indices keep 0 and stay unkept; each used style takes the next number unless it is
    // mergeable and equal to the last kept line style, in which case it shares that number, e.g.
    // used 1, 2, 3 with 2 equal to 1 gives 1, 1, 2 and keeps 1 and 3. With no line array, style is
    // null and nothing merges.
    Renumbering r(used.size() - 1);
    uint32_t next = 0;
    CLineStyleItem* previous = nullptr;
    for (size_t index = 1; index < used.size(); ++index) {
        if (!used[index]) continue;
        CLineStyleItem* style =
            lines != nullptr ? static_cast<CLineStyleItem*>(lines->GetAt(static_cast<int>(index - 1))) : nullptr;
        if (previous != nullptr && style != nullptr && Mergeable(*style) && CmpLineStyles(previous, style)) {
            r.index[index] = next;
            continue;
        }
        r.index[index] = ++next;
        r.keep[index] = true;
        previous = style;
    }
    return r;
}

// Keeps the styles marked, in their order, and deletes the others, in one
// pass over the array.
void Compact(CSWFItems* styles, const std::vector<bool>& keep) {
    if (styles == nullptr) return;
    // keep is 1-based, hence i + 1 below; kept items move down in place in their order, and a
    // dropped one is deleted only when the container owns its items.
    std::vector<CSWFObject*>& items = styles->m_pItems->m_Items;
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (keep[i + 1])
            items[kept++] = items[i];
        else if (styles->m_pItems->m_Owns)
            delete items[i];
    }
    items.resize(kept);
}

void CleanScope(Scope& scope) {
    std::vector<bool> fillUsed(static_cast<size_t>(SizeOf(scope.fills)) + 1, false);
    std::vector<bool> lineUsed(static_cast<size_t>(SizeOf(scope.lines)) + 1, false);
    // Every selection is checked before any change, so one out-of-range index leaves the whole
    // scope as it was.
    for (const CStyleChangeRecordItem* change : scope.changes)
        if (!MarkUse(change->m_StateFillStyle0, change->m_FillStyle0, fillUsed) ||
            !MarkUse(change->m_StateFillStyle1, change->m_FillStyle1, fillUsed) ||
            !MarkUse(change->m_StateLineStyle, change->m_LineStyle, lineUsed))
            return;
    const Renumbering fills = Renumber(fillUsed, nullptr);
    const Renumbering lines = Renumber(lineUsed, scope.lines);
    Compact(scope.fills, fills.keep);
    Compact(scope.lines, lines.keep);
    for (CStyleChangeRecordItem* change : scope.changes) {
        // Only selections whose state flag is set are rewritten; each index read here was checked
        // by MarkUse.
        if (change->m_StateFillStyle0) change->m_FillStyle0 = fills.index[change->m_FillStyle0];
        if (change->m_StateFillStyle1) change->m_FillStyle1 = fills.index[change->m_FillStyle1];
        if (change->m_StateLineStyle) change->m_LineStyle = lines.index[change->m_LineStyle];
    }
}

}  // namespace

bool CmpColors(CColorItem* a, CColorItem* b) {
    if (a == nullptr || b == nullptr) return false;
    if (a->m_Red != b->m_Red || a->m_Green != b->m_Green || a->m_Blue != b->m_Blue) return false;
    if (a->m_HasAlpha != b->m_HasAlpha) return false;
    // Colours without alpha compare on red, green and blue alone.
    return !a->m_HasAlpha || a->m_Alpha == b->m_Alpha;
}

bool CmpFillStyles(CFillStyleItem*, CFillStyleItem*) { return false; }

bool CmpLineStyles(CLineStyleItem* a, CLineStyleItem* b) {
    if (a == nullptr || b == nullptr || a->GetClassID() != b->GetClassID()) return false;
    if (a->GetClassID() == ClassId::CLineStyleItem)
        return a->m_Width == b->m_Width && CmpColors(a->m_pColor, b->m_pColor);
    if (a->GetClassID() != ClassId::CLineStyle2Item) return false;
    auto* x = static_cast<CLineStyle2Item*>(a);
    auto* y = static_cast<CLineStyle2Item*>(b);
    if (x->m_HasFillFlag != y->m_HasFillFlag || x->m_Width != y->m_Width || x->m_StartCapStyle != y->m_StartCapStyle ||
        x->m_EndCapStyle != y->m_EndCapStyle || x->m_JoinStyle != y->m_JoinStyle ||
        x->m_NoHScaleFlag != y->m_NoHScaleFlag || x->m_NoVScaleFlag != y->m_NoVScaleFlag ||
        x->m_PixelHintingFlag != y->m_PixelHintingFlag || x->m_NoClose != y->m_NoClose)
        return false;
    // The miter limit counts only for a miter join.
    if (x->m_JoinStyle == CLineStyle2Fields::MiterJoin && x->m_MiterLimitFactor != y->m_MiterLimitFactor) return false;
    return x->m_HasFillFlag ? CmpFillStyles(x->m_pFillType, y->m_pFillType) : CmpColors(x->m_pColor, y->m_pColor);
}

void RemoveNotUsedStylesFromShape(CShapeTag* tag) {
    if (tag == nullptr || tag->m_pShapeWithStyle == nullptr || tag->m_pShapeWithStyle->m_pShapeRecords == nullptr)
        return;
    // Scopes are cleaned one by one, each against its own arrays.
    for (Scope& scope : ScopesOf(*tag->m_pShapeWithStyle)) CleanScope(scope);
}

void RemoveNotUsedStyles(CSWF* doc) {
    if (doc == nullptr || doc->m_pTable == nullptr) return;
    // Only the shape list is cleaned; morph shapes keep their styles.
    for (CSWFObject* object : doc->m_pTable->m_pShapes->m_Items) RemoveNotUsedStylesFromShape(AsShapeTag(object));
}
