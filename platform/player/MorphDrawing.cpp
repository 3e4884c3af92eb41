/*
 * Turns a morph shape at a ratio into an ordinary ShapeDrawing. Each morph fill and line style is
 * blended into a new plain style at t. The start edges keep their runs and styles, and each one is
 * blended, by its position in order, with the edge at the same position among the end shape's
 * flattened edges. The outline is then assembled as for a static shape, and the drawing owns the
 * two style arrays it paints with.
 */
#include "MorphDrawing.h"

#include "FillStyles.h"
#include "LineStyles.h"
#include "MorphShapes.h"
#include "MorphStyles.h"
#include "ShapeItem.h"

namespace {

// Shapes of DefineShape4, whose colours carry alpha.
constexpr uint8_t RgbaStyle = 4;

// Linear interpolation: t 0 gives start, t 1 gives end.
double Blend(double start, double end, double t) { return start + (end - start) * t; }

QPointF Blend(const QPointF& start, const QPointF& end, double t) {
    return {Blend(start.x(), end.x(), t), Blend(start.y(), end.y(), t)};
}

// Rounds to the nearest byte; 0 to 255 at t 0.5 is 127.5, which becomes 128.
uint8_t BlendByte(int start, int end, double t) { return static_cast<uint8_t>(std::lround(Blend(start, end, t))); }

// A missing start or end colour leaves `out` as constructed. The result always carries alpha,
// since the styles are built in the alpha-carrying version.
void BlendColor(const CColorItem* start, const CColorItem* end, double t, CColorItem& out) {
    if (start == nullptr || end == nullptr) return;
    out.m_Red = BlendByte(start->m_Red, end->m_Red, t);
    out.m_Green = BlendByte(start->m_Green, end->m_Green, t);
    out.m_Blue = BlendByte(start->m_Blue, end->m_Blue, t);
    out.m_Alpha = BlendByte(start->m_Alpha, end->m_Alpha, t);
    out.m_HasAlpha = true;
}

// Scale and skew stay fractional, while translations round to whole twips. A missing matrix leaves
// `out` as it is.
void BlendMatrix(const CMatrixItem* start, const CMatrixItem* end, double t, CMatrixItem& out) {
    if (start == nullptr || end == nullptr) return;
    out.m_ScaleX = static_cast<float>(Blend(start->m_ScaleX, end->m_ScaleX, t));
    out.m_ScaleY = static_cast<float>(Blend(start->m_ScaleY, end->m_ScaleY, t));
    out.m_RotateSkew0 = static_cast<float>(Blend(start->m_RotateSkew0, end->m_RotateSkew0, t));
    out.m_RotateSkew1 = static_cast<float>(Blend(start->m_RotateSkew1, end->m_RotateSkew1, t));
    out.m_TranslateX = static_cast<int32_t>(std::lround(Blend(start->m_TranslateX, end->m_TranslateX, t)));
    out.m_TranslateY = static_cast<int32_t>(std::lround(Blend(start->m_TranslateY, end->m_TranslateY, t)));
}

// A new fill style is returned even when the morph style has no fill object, so that style still
// takes its place in the array.
CFillStyleItem* FillAt(const CMorphFillStyleItem& morph, double t) {
    auto* fill = new CFillStyleItem(nullptr, RgbaStyle);
    const CSWFItem* source = morph.m_pFillStyleObject;
    if (source == nullptr) return fill;
    // The target's fill object comes from the style type; when the type yields none, the fill is
    // returned empty.
    fill->SetFillStyle(morph.m_FillStyleType);
    CSWFItem* target = fill->m_pFillStyleObject;
    if (target == nullptr) return fill;
    // Colours are matched by exact class id. Gradients and bitmaps use dynamic_cast, so derived
    // kinds such as focal gradients match too.
    if (source->GetClassID() == ClassId::CMorphColorItem && target->GetClassID() == ClassId::CColorItem) {
        const auto* color = static_cast<const CMorphColorItem*>(source);
        BlendColor(color->m_pStartColor, color->m_pEndColor, t, *static_cast<CColorItem*>(target));
    } else if (dynamic_cast<const CMorphFillGradientItem*>(source) != nullptr &&
               dynamic_cast<CFillGradientItem*>(target) != nullptr) {
        const auto* from = static_cast<const CMorphFillGradientItem*>(source);
        auto* to = static_cast<CFillGradientItem*>(target);
        BlendMatrix(from->m_pStartMatrix, from->m_pEndMatrix, t, *to->m_pMatrix);
        if (from->m_pGradient == nullptr || to->m_pGradient == nullptr) return fill;
        to->m_pGradient->m_SpreadMode = from->m_pGradient->m_SpreadMode;
        to->m_pGradient->m_InterpolationMode = from->m_pGradient->m_InterpolationMode;
        // The records are appended in the morph's order with blended ratios; a record going from 0
        // to 200 sits at 50 when t is 0.25.
        for (int i = 0; i < from->m_pGradient->GetSize(); ++i) {
            const auto* stop = static_cast<const CMorphGradRecordItem*>(from->m_pGradient->GetAt(i));
            if (stop == nullptr) continue;
            auto* out = new CGradRecordItem(nullptr, RgbaStyle);
            out->m_Ratio = BlendByte(stop->m_StartRatio, stop->m_EndRatio, t);
            BlendColor(stop->m_pStartColor, stop->m_pEndColor, t, *out->m_pColor);
            to->m_pGradient->Append(out);
        }
        // The focal point is blended only when both the morph and the built gradient are focal;
        // otherwise it keeps its constructed value.
        if (from->m_pGradient->GetClassID() == ClassId::CMorphFocalGradientItem &&
            to->m_pGradient->GetClassID() == ClassId::CFocalGradientItem) {
            const auto* focal = static_cast<const CMorphFocalGradientItem*>(from->m_pGradient);
            static_cast<CFocalGradientItem*>(to->m_pGradient)->m_FocalPoint =
                static_cast<float>(Blend(focal->m_StartFocalPoint, focal->m_EndFocalPoint, t));
        }
    } else if (dynamic_cast<const CMorphFillBitMapItem*>(source) != nullptr &&
               dynamic_cast<CFillBitMapItem*>(target) != nullptr) {
        const auto* from = static_cast<const CMorphFillBitMapItem*>(source);
        auto* to = static_cast<CFillBitMapItem*>(target);
        // The bitmap itself cannot be blended, so the id is copied and only its matrix moves.
        to->m_BitmapID = from->m_BitmapID;
        BlendMatrix(from->m_pStartMatrix, from->m_pEndMatrix, t, *to->m_pMatrix);
    }
    return fill;
}

CLineStyleItem* LineAt(const CMorphLineStyleItem& morph, double t) {
    // A width going from 20 to 60 twips is 40 at t 0.5.
    const uint16_t width = static_cast<uint16_t>(std::lround(Blend(morph.m_StartWidth, morph.m_EndWidth, t)));
    // Morph line styles of the first kind give a plain line style with only width and colour.
    if (morph.GetClassID() != ClassId::CMorphLineStyle2Item) {
        auto* line = new CLineStyleItem(nullptr, RgbaStyle - 1);
        line->m_Width = width;
        BlendColor(morph.m_pStartColor, morph.m_pEndColor, t, *line->m_pColor);
        return line;
    }
    const auto& morph2 = static_cast<const CMorphLineStyle2Item&>(morph);
    auto* line = new CLineStyle2Item(nullptr, RgbaStyle);
    line->m_Width = width;
    line->m_StartCapStyle = morph2.m_StartCapStyle;
    line->m_EndCapStyle = morph2.m_EndCapStyle;
    line->m_JoinStyle = morph2.m_JoinStyle;
    line->m_MiterLimitFactor = morph2.m_MiterLimitFactor;
    line->m_NoHScaleFlag = morph2.m_NoHScaleFlag;
    line->m_NoVScaleFlag = morph2.m_NoVScaleFlag;
    // A line with a fill paints with the fill blended at the same t; otherwise its colour is
    // blended.
    if (morph2.m_HasFillFlag && morph2.m_pFillType != nullptr) {
        std::unique_ptr<CFillStyleItem> fill(FillAt(*morph2.m_pFillType, t));
        line->SetFillType(fill.get());
    } else if (line->m_pColor != nullptr) {
        BlendColor(morph.m_pStartColor, morph.m_pEndColor, t, *line->m_pColor);
    }
    return line;
}

// Joins all runs' edges into one list, so a single counter can walk the end edges across the start
// shape's run boundaries.
std::vector<OutlineEdge> Flattened(const std::vector<EdgeRun>& runs) {
    std::vector<OutlineEdge> edges;
    for (const EdgeRun& run : runs) edges.insert(edges.end(), run.edges.begin(), run.edges.end());
    return edges;
}

// A straight edge as a curve, its control point halfway, to blend with a curve.
QPointF ControlOf(const OutlineEdge& e) { return e.curved ? e.control : (e.from + e.to) / 2; }

}  // namespace

std::unique_ptr<ShapeDrawing> MorphDrawing(const CDefineMorphShapeTag& morph, uint16_t ratio) {
    auto drawing = std::make_unique<ShapeDrawing>();
    if (morph.m_pStartEdges == nullptr || morph.m_pEndEdges == nullptr) return drawing;
    // A ratio of 32768 gives t of about 0.5.
    const double t = ratio / 65535.0;
    auto fills = std::make_unique<CFillStyleArrayItem>(nullptr, RgbaStyle);
    for (int i = 0; morph.m_pMorphFillStyles != nullptr && i < morph.m_pMorphFillStyles->GetSize(); ++i)
        if (const auto* style = static_cast<const CMorphFillStyleItem*>(morph.m_pMorphFillStyles->GetAt(i)))
            fills->Append(FillAt(*style, t));
    auto lines = std::make_unique<CLineStyleArrayItem>(nullptr, RgbaStyle);
    for (int i = 0; morph.m_pMorphLineStyles != nullptr && i < morph.m_pMorphLineStyles->GetSize(); ++i)
        if (const auto* style = static_cast<const CMorphLineStyleItem*>(morph.m_pMorphLineStyles->GetAt(i)))
            lines->Append(LineAt(*style, t));

    // Only the start shape's runs keep their structure; the end shape supplies positions alone.
    std::vector<EdgeRun> runs = EdgeRunsOf(*morph.m_pStartEdges);
    const std::vector<OutlineEdge> ends = Flattened(EdgeRunsOf(*morph.m_pEndEdges));
    size_t k = 0;
    for (EdgeRun& run : runs) {
        for (OutlineEdge& edge : run.edges) {
            // When the end shape has fewer edges, the extra start edges are blended with
            // themselves and stay put.
            const OutlineEdge end = k < ends.size() ? ends[k] : edge;
            ++k;
            // A straight edge paired with a curve becomes a curve. Its midpoint acts as the
            // control, so (0,0) to (100,0) against a control of (50,40) bends to (50,20) at t 0.5.
            const bool curved = edge.curved || end.curved;
            edge = {Blend(edge.from, end.from, t), Blend(ControlOf(edge), ControlOf(end), t), Blend(edge.to, end.to, t),
                    curved};
        }
    }
    drawing->outline = AssembleOutline(runs, drawing->rule);
    // The raw pointers are taken before the arrays move into `owned`; moving the unique_ptr keeps
    // the objects where they are.
    drawing->fills.push_back(fills.get());
    drawing->lines.push_back(lines.get());
    drawing->owned.push_back(std::move(fills));
    drawing->owned.push_back(std::move(lines));
    return drawing;
}
