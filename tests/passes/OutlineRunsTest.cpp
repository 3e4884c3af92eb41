// The outline walk: runs with their pens and styles, edits applied in one
// rebuild, and the point mapping that rounds absolute positions.
#include <gtest/gtest.h>

#include "OutlineEdits.h"
#include "OutlineRuns.h"
#include "ShapeItem.h"

namespace {

CStyleChangeRecordItem* Change(CShapeItem& shape) {
    auto* change = new CStyleChangeRecordItem;
    shape.Append(change);
    return change;
}

CStyleChangeRecordItem* MoveTo(CShapeItem& shape, int32_t x, int32_t y) {
    CStyleChangeRecordItem* change = Change(shape);
    change->m_StateMoveTo = 1;
    change->m_MoveDeltaX = x;
    change->m_MoveDeltaY = y;
    return change;
}

void Line(CShapeItem& shape, int32_t dx, int32_t dy) {
    auto* line = new CStraightedEdgeRecordItem;
    line->m_DeltaX = dx;
    line->m_DeltaY = dy;
    shape.Append(line);
}

void Curve(CShapeItem& shape, int32_t cx, int32_t cy, int32_t ax, int32_t ay) {
    auto* curve = new CCurvedEdgeRecordItem;
    curve->m_ControlDeltaX = cx;
    curve->m_ControlDeltaY = cy;
    curve->m_AnchorDeltaX = ax;
    curve->m_AnchorDeltaY = ay;
    shape.Append(curve);
}

// Every record as edge deltas, a style change as a zero-length marker curve
// that no real list holds.
std::vector<EdgeDeltas> Records(const CShapeItem& shape) {
    std::vector<EdgeDeltas> records;
    for (const OutlineRun& run : OutlineRuns(shape)) {
        if (run.change >= 0) records.push_back(EdgeDeltas::Curve(0, 0, 0, 0));
        for (const EdgeDeltas& edge : RunEdges(shape, run)) records.push_back(edge);
    }
    return records;
}

TEST(OutlineRuns, CutAtStyleChangesWithPenStylesAndScope) {
    CShapeItem shape;
    Line(shape, 10, 0);  // before any style change: pen from (0, 0)
    CStyleChangeRecordItem* first = MoveTo(shape, 100, 50);
    first->m_StateFillStyle0 = 1;
    first->m_FillStyle0 = 2;
    Line(shape, 0, 10);
    Curve(shape, 5, 5, 5, -5);
    CStyleChangeRecordItem* arrays = Change(shape);
    arrays->SetStateNewStyles(true);
    arrays->m_StateLineStyle = 1;
    arrays->m_LineStyle = 1;
    Change(shape)->m_StateFillStyle1 = 1;

    const std::vector<OutlineRun> runs = OutlineRuns(shape);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].first, 0);
    EXPECT_EQ(runs[0].end, 1);
    EXPECT_EQ(runs[0].change, -1);
    EXPECT_EQ(runs[0].start, (OutlinePoint{0, 0}));

    EXPECT_EQ(runs[1].change, 1);
    EXPECT_EQ(runs[1].first, 2);
    EXPECT_EQ(runs[1].end, 4);
    EXPECT_EQ(runs[1].start, (OutlinePoint{100, 50}));
    EXPECT_EQ(runs[1].styles.fill0, 2u);
    EXPECT_EQ(runs[1].scope, 0);
    EXPECT_EQ(RunEdges(shape, runs[1]),
              (std::vector<EdgeDeltas>{EdgeDeltas::Line(0, 10), EdgeDeltas::Curve(5, 5, 5, -5)}));

    // New arrays start a scope with no style in force but those they set;
    // the pen goes on from the last edge.
    EXPECT_TRUE(runs[2].Empty());
    EXPECT_EQ(runs[2].start, (OutlinePoint{110, 60}));
    EXPECT_EQ(runs[2].scope, 1);
    EXPECT_EQ(runs[2].styles.fill0, 0u);
    EXPECT_EQ(runs[2].styles.line, 1u);
    EXPECT_EQ(runs[3].first, 6);
    EXPECT_EQ(runs[3].end, 6);
    EXPECT_EQ(runs[3].styles.line, 1u);
}

TEST(OutlineEdits, ReplaceRunsInOneRebuild) {
    CShapeItem shape;
    MoveTo(shape, 0, 0);
    Line(shape, 10, 0);
    Line(shape, 10, 0);
    MoveTo(shape, 5, 5);
    Curve(shape, 1, 1, 1, 1);
    Change(shape);
    const std::vector<OutlineRun> runs = OutlineRuns(shape);
    ASSERT_EQ(runs.size(), 4u);

    OutlineEdits edits;
    EXPECT_TRUE(edits.Replace(runs[1], {EdgeDeltas::Line(20, 0)}));
    EXPECT_TRUE(edits.Replace(runs[3], {EdgeDeltas::Line(-7, -7), EdgeDeltas::Line(0, 1)}));
    edits.Apply(shape);

    const EdgeDeltas mark = EdgeDeltas::Curve(0, 0, 0, 0);
    EXPECT_EQ(Records(shape),
              (std::vector<EdgeDeltas>{mark, EdgeDeltas::Line(20, 0), mark, EdgeDeltas::Curve(1, 1, 1, 1), mark,
                                       EdgeDeltas::Line(-7, -7), EdgeDeltas::Line(0, 1)}));
    EXPECT_EQ(shape.GetSize(), 7);
}

TEST(OutlineEdits, CurveBeyondItsFieldsLeavesTheRunAsItWas) {
    CShapeItem shape;
    Line(shape, 1, 1);
    const std::vector<OutlineRun> runs = OutlineRuns(shape);
    OutlineEdits edits;
    EXPECT_FALSE(edits.Replace(runs[0], {EdgeDeltas::Curve(70000, 0, 1, 1)}));
    EXPECT_TRUE(edits.Empty());
    // A long straight edge is fine: the writer cuts it into pieces.
    EXPECT_TRUE(edits.Replace(runs[0], {EdgeDeltas::Line(70000, 0)}));
}

// Rounds halves away from zero, as the precision passes do.
OutlinePoint Half(OutlinePoint p) {
    auto round = [](int64_t v) { return v >= 0 ? (v + 1) / 2 : -((-v + 1) / 2); };
    return {round(p.x), round(p.y)};
}

TEST(MapOutlinePoints, DeltasComeFromMappedAbsolutePositions) {
    CShapeItem shape;
    Line(shape, 3, 0);
    Line(shape, 3, 0);         // absolute x 0, 3, 6 -> 0, 2, 3
    MoveTo(shape, -3, 7);      // -> (-2, 4)
    Curve(shape, 8, 0, 4, 0);  // control at x 5, anchor at 9 -> 3 and 5, from -2
    ASSERT_TRUE(MapOutlinePoints(shape, Half));
    const EdgeDeltas mark = EdgeDeltas::Curve(0, 0, 0, 0);
    EXPECT_EQ(Records(shape), (std::vector<EdgeDeltas>{EdgeDeltas::Line(2, 0), EdgeDeltas::Line(1, 0), mark,
                                                       EdgeDeltas::Curve(5, 0, 2, 0)}));
    const auto* move = static_cast<const CStyleChangeRecordItem*>(shape.GetAt(2));
    EXPECT_EQ(move->m_MoveDeltaX, -2);
    EXPECT_EQ(move->m_MoveDeltaY, 4);
}

TEST(MapOutlinePoints, ImageBeyondItsFieldLeavesTheListAsItWas) {
    const auto twice = [](OutlinePoint p) { return OutlinePoint{p.x * 2, p.y * 2}; };
    CShapeItem moves;
    Line(moves, 5, 5);
    MoveTo(moves, 600'000'000, 0);  // doubled, past the 31-bit move field
    EXPECT_FALSE(MapOutlinePoints(moves, twice));
    EXPECT_EQ(static_cast<const CStraightedEdgeRecordItem*>(moves.GetAt(0))->m_DeltaX, 5);

    CShapeItem curves;
    Curve(curves, 40000, 0, 1, 0);  // doubled, past the 17-bit curve field
    EXPECT_FALSE(MapOutlinePoints(curves, twice));
    EXPECT_EQ(static_cast<const CCurvedEdgeRecordItem*>(curves.GetAt(0))->m_ControlDeltaX, 40000);
}

}  // namespace
