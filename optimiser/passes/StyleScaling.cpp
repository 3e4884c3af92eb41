/*
 * Applies coordinate factors to style data and outline points, and, in the Limit functions, walks
 * the same values without changing them to feed FactorLimits with each value and the field it must
 * fit, so a caller can fit factors before scaling. Fill matrices are scaled through SetScale and
 * line widths by the mean of the two factors; fills nested in a line style with its fill flag set
 * are reached in both halves. Widths of strokes with a NoHScale or NoVScale flag are neither
 * scaled nor limited. With withStyles, the outline functions also descend into new style arrays
 * that style change records bring.
 */
#include "StyleScaling.h"

#include <algorithm>

#include "MorphStyles.h"
#include "OutlineEdits.h"
#include "Scaling.h"
#include "ShapeItem.h"

namespace {

// The matrix of a gradient or bitmap fill; null for a solid fill or any
// other object.
CMatrixItem* FillMatrix(CSWFObject* fill) {
    // Only gradient and bitmap fills carry a matrix; a solid fill and any other object give null,
    // which LimitFillMatrix ignores.
    if (fill == nullptr || fill->GetClassID() != ClassId::CFillStyleItem) return nullptr;
    CSWFItem* object = static_cast<CFillStyleItem*>(fill)->m_pFillStyleObject;
    if (object == nullptr) return nullptr;
    switch (object->GetClassID()) {
        case ClassId::CLinearGradientItem:
        case ClassId::CRadialGradientItem:
        // The three gradient kinds share CFillGradientItem's matrix, the five bitmap kinds
        // CFillBitMapItem's.
        case ClassId::CFocalRadialGradientItem: return static_cast<CFillGradientItem*>(object)->m_pMatrix;
        case ClassId::CFillBitMapItem:
        case ClassId::CTiledBitMapItem:
        case ClassId::CClippedBitMapItem:
        case ClassId::CNoSmoothTiledBitMapItem:
        case ClassId::CNoSmoothClippedBitMapItem: return static_cast<CFillBitMapItem*>(object)->m_pMatrix;
        default: return nullptr;
    }
}

struct MatrixPair {
    CMatrixItem* start = nullptr;
    CMatrixItem* end = nullptr;
};

// The start and end matrices of a morph gradient or bitmap fill.
MatrixPair MorphFillMatrices(CSWFObject* fill) {
    // A non-morph fill, a solid morph fill or a missing fill object gives a pair of nulls.
    if (fill == nullptr || fill->GetClassID() != ClassId::CMorphFillStyleItem) return {};
    CSWFItem* object = static_cast<CMorphFillStyleItem*>(fill)->m_pFillStyleObject;
    if (object == nullptr) return {};
    switch (object->GetClassID()) {
        case ClassId::CMorphLinearGradientItem:
        case ClassId::CMorphRadialGradientItem:
        case ClassId::CMorphFocalRadialGradientItem: {
            auto* gradient = static_cast<CMorphFillGradientItem*>(object);
            return {gradient->m_pStartMatrix, gradient->m_pEndMatrix};
        }
        case ClassId::CMorphFillBitMapItem:
        case ClassId::CMorphTiledBitMapItem:
        case ClassId::CMorphClippedBitMapItem:
        case ClassId::CMorphNoSmoothTiledBitMapItem:
        case ClassId::CMorphNoSmoothClippedBitMapItem: {
            auto* bitmap = static_cast<CMorphFillBitMapItem*>(object);
            return {bitmap->m_pStartMatrix, bitmap->m_pEndMatrix};
        }
        default: return {};
    }
}

// A stroke drawn at its width whatever the matrix.
bool KeepsWidth(const CLineStyle2Fields& fields) { return fields.m_NoHScaleFlag || fields.m_NoVScaleFlag; }

uint16_t ScaleWidth(uint16_t width, double kx, double ky) {
    // One factor serves both axes, the mean of kx and ky, and the result is clamped to 0 through
    // U16; e.g. width 40 with kx 0.5 and ky 0.25 scales by 0.375 to 15.
    return static_cast<uint16_t>(std::clamp<int64_t>(ScaleRound(width, (kx + ky) * 0.5), 0, FieldLimit::U16));
}

void LimitWidth(double width, FactorLimits& limits) {
    // Because the mean uses both factors, the width bounds each of them against the U16 field.
    limits.x.Scaled(width, FieldLimit::U16);
    limits.y.Scaled(width, FieldLimit::U16);
}

// SetScale multiplies the first row by kx and the second by ky.
void LimitFillMatrix(const CMatrixItem* m, FactorLimits& limits) {
    if (m == nullptr) return;
    // Scale and skew terms get no slack; translations are held to the Coordinate field with
    // RoundingSlack.
    limits.x.Scaled(m->m_ScaleX, FieldLimit::MatrixTerm, 0);
    limits.x.Scaled(m->m_RotateSkew1, FieldLimit::MatrixTerm, 0);
    limits.x.Scaled(m->m_TranslateX, FieldLimit::Coordinate, RoundingSlack);
    limits.y.Scaled(m->m_RotateSkew0, FieldLimit::MatrixTerm, 0);
    limits.y.Scaled(m->m_ScaleY, FieldLimit::MatrixTerm, 0);
    limits.y.Scaled(m->m_TranslateY, FieldLimit::Coordinate, RoundingSlack);
}

void LimitPoint(OutlinePoint p, FactorLimits& limits) {
    // Absolute points, unlike deltas, must fit the Coordinate field after scaling.
    limits.x.Scaled(static_cast<double>(p.x), FieldLimit::Coordinate, RoundingSlack);
    limits.y.Scaled(static_cast<double>(p.y), FieldLimit::Coordinate, RoundingSlack);
}

void LimitDelta(int32_t dx, int32_t dy, double limit, FactorLimits& limits) {
    limits.x.Scaled(dx, limit, RoundingSlack);
    limits.y.Scaled(dy, limit, RoundingSlack);
}

const CStyleChangeRecordItem* AsChange(const CSWFItem* item) {
    return item != nullptr && item->GetClassID() == ClassId::CStyleChangeRecordItem
               ? static_cast<const CStyleChangeRecordItem*>(item)
               : nullptr;
}

}  // namespace

// Only the matrix changes; colours and gradient records stay as they are.
void OptimizeFillStyle(CSWFObject* fill, double kx, double ky) { SetScale(FillMatrix(fill), kx, ky); }

void OptimizeMorphFillStyle(CSWFObject* fill, double kx, double ky) {
    const MatrixPair matrices = MorphFillMatrices(fill);
    SetScale(matrices.start, kx, ky);
    SetScale(matrices.end, kx, ky);
}

void OptimizeFillStyleArray(CFillStyleArrayItem* fills, double kx, double ky) {
    for (int i = 0; fills != nullptr && i < fills->GetSize(); ++i) OptimizeFillStyle(fills->GetAt(i), kx, ky);
}

void OptimizeMorphFillStyleArray(CMorphFillStylesItem* fills, double kx, double ky) {
    for (int i = 0; fills != nullptr && i < fills->GetSize(); ++i) OptimizeMorphFillStyle(fills->GetAt(i), kx, ky);
}

void OptimizeLineStyleArray(CLineStyleArrayItem* lines, double kx, double ky, int& maxWidth) {
    // Reset first, then takes the largest width of the array after scaling, unscaled widths
    // included; null items and other classes are skipped.
    maxWidth = 0;
    for (int i = 0; lines != nullptr && i < lines->GetSize(); ++i) {
        CSWFItem* item = lines->GetAt(i);
        if (item == nullptr) continue;
        const int id = item->GetClassID();
        if (id != ClassId::CLineStyleItem && id != ClassId::CLineStyle2Item) continue;
        auto* line = static_cast<CLineStyleItem*>(item);
        bool keepsWidth = false;
        if (id == ClassId::CLineStyle2Item) {
            auto* line2 = static_cast<CLineStyle2Item*>(item);
            keepsWidth = KeepsWidth(*line2);
            // The fill matrix is scaled even when the width is kept.
            if (line2->m_HasFillFlag) OptimizeFillStyle(line2->m_pFillType, kx, ky);
        }
        if (!keepsWidth) line->m_Width = ScaleWidth(line->m_Width, kx, ky);
        maxWidth = std::max<int>(maxWidth, line->m_Width);
    }
}

// Unlike OptimizeLineStyleArray, no width is reported, since OptimizeMorphShape grows no bounds by
// it.
void OptimizeMorphLineStyleArray(CMorphLineStylesItem* lines, double kx, double ky) {
    for (int i = 0; lines != nullptr && i < lines->GetSize(); ++i) {
        CSWFItem* item = lines->GetAt(i);
        if (item == nullptr) continue;
        const int id = item->GetClassID();
        if (id != ClassId::CMorphLineStyleItem && id != ClassId::CMorphLineStyle2Item) continue;
        auto* line = static_cast<CMorphLineStyleItem*>(item);
        bool keepsWidth = false;
        if (id == ClassId::CMorphLineStyle2Item) {
            auto* line2 = static_cast<CMorphLineStyle2Item*>(item);
            keepsWidth = KeepsWidth(*line2);
            if (line2->m_HasFillFlag) OptimizeMorphFillStyle(line2->m_pFillType, kx, ky);
        }
        if (keepsWidth) continue;
        // Start and end widths share the same mean factor.
        line->m_StartWidth = ScaleWidth(line->m_StartWidth, kx, ky);
        line->m_EndWidth = ScaleWidth(line->m_EndWidth, kx, ky);
    }
}

bool OptimizeEdgesAndStylesInShape(CShapeItem* records, double kx, double ky, bool withStyles) {
    if (records == nullptr) return true;
    // Each point's x and y are rounded with their own factor; if MapOutlinePoints reports failure,
    // no style is touched.
    const bool mapped = MapOutlinePoints(*records, [kx, ky](OutlinePoint p) {
        return OutlinePoint{ScaleRound(p.x, kx), ScaleRound(p.y, ky)};
    });
    if (!mapped) return false;
    if (!withStyles) return true;
    for (int i = 0; i < records->GetSize(); ++i) {
        CSWFItem* item = records->GetAt(i);
        if (AsChange(item) == nullptr) continue;
        auto* change = static_cast<CStyleChangeRecordItem*>(item);
        if (!change->HasNewStyles()) continue;
        // Widths in nested arrays are scaled but not reported, so they never grow the caller's
        // bounds.
        int unused = 0;
        OptimizeLineStyleArray(change->m_pLineStyles, kx, ky, unused);
        OptimizeFillStyleArray(change->m_pFillStyles, kx, ky);
    }
    return true;
}

void LimitFillStyleArray(const CFillStyleArrayItem* fills, FactorLimits& limits) {
    for (int i = 0; fills != nullptr && i < fills->GetSize(); ++i) LimitFillMatrix(FillMatrix(fills->GetAt(i)), limits);
}

void LimitMorphFillStyleArray(const CMorphFillStylesItem* fills, FactorLimits& limits) {
    for (int i = 0; fills != nullptr && i < fills->GetSize(); ++i) {
        const MatrixPair matrices = MorphFillMatrices(fills->GetAt(i));
        LimitFillMatrix(matrices.start, limits);
        LimitFillMatrix(matrices.end, limits);
    }
}

void LimitLineStyleArray(const CLineStyleArrayItem* lines, FactorLimits& limits) {
    for (int i = 0; lines != nullptr && i < lines->GetSize(); ++i) {
        const CSWFItem* item = lines->GetAt(i);
        if (item == nullptr) continue;
        const int id = item->GetClassID();
        if (id != ClassId::CLineStyleItem && id != ClassId::CLineStyle2Item) continue;
        bool keepsWidth = false;
        if (id == ClassId::CLineStyle2Item) {
            const auto* line2 = static_cast<const CLineStyle2Item*>(item);
            keepsWidth = KeepsWidth(*line2);
            if (line2->m_HasFillFlag) LimitFillMatrix(FillMatrix(line2->m_pFillType), limits);
        }
        // The width bounds the factors only when it will be scaled.
        if (!keepsWidth) LimitWidth(static_cast<const CLineStyleItem*>(item)->m_Width, limits);
    }
}

void LimitMorphLineStyleArray(const CMorphLineStylesItem* lines, FactorLimits& limits) {
    for (int i = 0; lines != nullptr && i < lines->GetSize(); ++i) {
        const CSWFItem* item = lines->GetAt(i);
        if (item == nullptr) continue;
        const int id = item->GetClassID();
        if (id != ClassId::CMorphLineStyleItem && id != ClassId::CMorphLineStyle2Item) continue;
        bool keepsWidth = false;
        if (id == ClassId::CMorphLineStyle2Item) {
            const auto* line2 = static_cast<const CMorphLineStyle2Item*>(item);
            keepsWidth = KeepsWidth(*line2);
            if (line2->m_HasFillFlag) {
                const MatrixPair matrices = MorphFillMatrices(line2->m_pFillType);
                LimitFillMatrix(matrices.start, limits);
                LimitFillMatrix(matrices.end, limits);
            }
        }
        if (keepsWidth) continue;
        const auto* line = static_cast<const CMorphLineStyleItem*>(item);
        // Both widths scale by the same factors, so the larger one bounds them.
        LimitWidth(std::max(line->m_StartWidth, line->m_EndWidth), limits);
    }
}

void LimitOutline(const CShapeItem* records, bool withStyles, double straightLimit, FactorLimits& limits) {
    if (records == nullptr) return;
    // Per run: its change record's new styles when withStyles holds and run.change is not
    // negative, then its start point, then every edge's deltas and end point, with pen following
    // the edges through EndFrom.
    for (const OutlineRun& run : OutlineRuns(*records)) {
        if (withStyles && run.change >= 0)
            if (const CStyleChangeRecordItem* change = AsChange(records->GetAt(run.change));
                change != nullptr && change->HasNewStyles()) {
                LimitLineStyleArray(change->m_pLineStyles, limits);
                LimitFillStyleArray(change->m_pFillStyles, limits);
            }
        OutlinePoint pen = run.start;
        LimitPoint(pen, limits);
        for (const EdgeDeltas& edge : RunEdges(*records, run)) {
            if (edge.curved) {
                // Curved edges hold both deltas to FieldLimit::Delta and their control point, as
                // an absolute position, to the Coordinate field; straight edges use straightLimit,
                // LongDelta for shapes and Delta for morph shapes.
                LimitDelta(edge.controlX, edge.controlY, FieldLimit::Delta, limits);
                LimitDelta(edge.anchorX, edge.anchorY, FieldLimit::Delta, limits);
                LimitPoint({pen.x + edge.controlX, pen.y + edge.controlY}, limits);
            } else {
                LimitDelta(edge.anchorX, edge.anchorY, straightLimit, limits);
            }
            pen = edge.EndFrom(pen);
            LimitPoint(pen, limits);
        }
    }
}
