// Coordinate precision of shapes and morph shapes: points on their rounded
// positions, styles and bounds that follow, the heuristic factors, the
// compensation of every placement, and factors kept to what the fields hold.
#include <gtest/gtest.h>

#include <functional>

#include "Buttons.h"
#include "MorphShapes.h"
#include "PlacementScaling.h"
#include "PrecisionFixtures.h"
#include "ShapePrecision.h"
#include "SpriteTag.h"
#include "StyleScaling.h"

namespace {

// Has no checks, so it is only for tags whose shape-with-style body and record list exist, as
// every TestMovie::Shape tag used here has.
CShapeItem& RecordsOf(CShapeTag& tag) { return *tag.m_pShapeWithStyle->m_pShapeRecords; }

// Casts entry index of the shape's line-style array, so that entry must exist; the default 0 is
// the style these tests rely on.
CLineStyleItem& LineStyle(CShapeTag& tag, int index = 0) {
    return *static_cast<CLineStyleItem*>(tag.m_pShapeWithStyle->m_pLineStyles->GetAt(index));
}

// Points are scaled as absolute positions and rounded, and each record keeps the difference
// between them, so rounding errors never add up. Two edges of 3 at 0.5 end at 1.5 and 3.0, which
// round to 2 and 3 and give deltas 2 and 1. The move-to (-3,7) lands on (-2,4) and the next point
// (0,10) on (0,5), hence L2,1.
TEST(ShapePrecision, PointsLandOnTheirRoundedPositions) {
    struct Case {
        const char* name;
        std::function<void(Records&)> build;
        double kx, ky;
        const char* expected;
    };
    const Case cases[] = {
        {"straight edges from the origin", [](Records& r) { r.Line(3, 0).Line(3, 0); }, 0.5, 0.5, "L2,0 L1,0"},
        {"curve", [](Records& r) { r.Curve(5, 0, 4, 0); }, 0.5, 0.5, "C3,0,2,0"},
        {"move-to", [](Records& r) { r.Change().MoveTo(-3, 7).Line(3, 3); }, 0.5, 0.5, "S M-2,4 L2,1"},
        {"each axis its factor", [](Records& r) { r.Line(100, 100).Curve(10, 10, 10, 10); }, 0.5, 0.25,
         "L50,25 C5,3,5,2"},
        {"factor 1", [](Records& r) { r.Change().MoveTo(-7, 9).Line(3, 5).Curve(1, 1, 1, -1); }, 1.0, 1.0,
         "S M-7,9 L3,5 C1,1,1,-1"},
    };
    // A fresh movie for each case keeps records from piling up across cases.
    for (const Case& c : cases) {
        TestMovie movie;
        CShapeTag& tag = movie.Shape(1);
        Records records(RecordsOf(tag));
        c.build(records);
        ASSERT_TRUE(OptimizeEdgesAndStylesInShape(&RecordsOf(tag), c.kx, c.ky, true));
        EXPECT_EQ(Describe(RecordsOf(tag)), c.expected) << c.name;
    }
}

// At 0.5 the shape's line width halves from 20 to 10, and the width in the record's new arrays
// from 40 to 20. The expected bounds fit the scaled 0..50 widened on each side by 10, half the
// widest new width. The gradient matrix follows the coordinates like a fill, with 101*0.5 rounding
// to 51.
TEST(ShapePrecision, StylesAndBoundsFollowTheCoordinates) {
    TestMovie movie;
    CShapeTag& tag = movie.Shape(1);
    tag.m_pShapeBounds->m_XMax = 100;
    tag.m_pShapeBounds->m_YMax = 100;
    LineStyle(tag).m_Width = 20;
    // A rotated gradient fill, and new style arrays in the records.
    auto* fill = static_cast<CFillStyleItem*>(tag.m_pShapeWithStyle->m_pFillStyles->GetAt(0));
    fill->SetFillStyle(0x10);
    CMatrixItem& gradient = *static_cast<CFillGradientItem*>(fill->m_pFillStyleObject)->m_pMatrix;
    gradient.m_ScaleX = 2.0f;
    gradient.m_ScaleY = 2.0f;
    gradient.m_RotateSkew0 = 1.0f;
    gradient.m_RotateSkew1 = -1.0f;
    gradient.m_TranslateX = 101;
    Records(RecordsOf(tag)).Change().NewStyles(0, 1).Stroke(1).Line(10, 0);
    auto* change = static_cast<CStyleChangeRecordItem*>(RecordsOf(tag).GetAt(0));
    static_cast<CLineStyleItem*>(change->m_pLineStyles->GetAt(0))->m_Width = 40;

    ASSERT_TRUE(OptimizeShape(&tag, 0.5, 0.5));
    EXPECT_EQ(LineStyle(tag).m_Width, 10);
    EXPECT_EQ(static_cast<CLineStyleItem*>(change->m_pLineStyles->GetAt(0))->m_Width, 20);
    EXPECT_EQ(tag.m_pShapeBounds->m_XMin, -10);
    EXPECT_EQ(tag.m_pShapeBounds->m_XMax, 60);
    EXPECT_EQ(tag.m_pShapeBounds->m_YMin, -10);
    EXPECT_EQ(tag.m_pShapeBounds->m_YMax, 60);
    EXPECT_FLOAT_EQ(gradient.m_ScaleX, 1.0f);
    EXPECT_FLOAT_EQ(gradient.m_RotateSkew1, -0.5f);
    EXPECT_FLOAT_EQ(gradient.m_RotateSkew0, 0.5f);
    EXPECT_EQ(gradient.m_TranslateX, 51);
}

// Widths scale and round, but a nonzero width never drops to 0: 1*0.5 stays 1. A style with
// m_NoHScaleFlag set keeps its width, and the widest value reported is the final width.
TEST(ShapePrecision, LineWidths) {
    struct Case {
        uint16_t width;
        double k;
        bool noScale;
        uint16_t expected;
    };
    for (const Case& c : {Case{20, 0.5, false, 10}, Case{1, 0.5, false, 1}, Case{0, 0.5, false, 0},
                          Case{65535, 1.0, false, 65535}, Case{20, 0.5, true, 20}}) {
        CLineStyleArrayItem lines(nullptr, 4);
        lines.Add(0);
        auto* line = static_cast<CLineStyle2Item*>(lines.GetAt(0));
        line->m_Width = c.width;
        line->m_NoHScaleFlag = c.noScale;
        int widest = 0;
        OptimizeLineStyleArray(&lines, c.k, c.k, widest);
        EXPECT_EQ(line->m_Width, c.expected) << c.width << " * " << c.k;
        EXPECT_EQ(widest, c.expected);
    }
}

// For each shape, mx and my return the largest placement scale on each axis times the factor.
// Shape 1 is placed at (0.5,0.25) and (3,0.1), giving 3 and 0.25 at factor 1 and half that at 0.5.
// Sign and rotation do not hide a scale: the mirrored -2 counts as 2, and the turned skews of 3
// count as 3, giving 1.5. Shape 2, seen only through the unmeasured PlaceObject3, gets just the
// factor 0.5.
TEST(ShapePrecision, HeuristicTakesTheLargestScaleOfThePlacements) {
    TestMovie movie;
    movie.Shape(1);
    movie.Shape(2);
    movie.Shape(3);
    Place(*movie.doc.m_pTags, 1, 1, 0.5f, 0.25f);
    Place(*movie.doc.m_pTags, 1, 2, 3.0f, 0.1f);
    // Shape 2 is placed by a PlaceObject3, which is not measured; shape 3
    // mirrored, then turned by 90 degrees at scale 3.
    movie.doc.m_pTags->Add(70);
    auto& place3 = *static_cast<CPlaceObject3Tag*>(movie.doc.m_pTags->GetAt(movie.doc.m_pTags->GetSize() - 1));
    place3.m_PlaceFlagHasCharacter = true;
    place3.m_CharacterID = 2;
    place3.SetHasMatrix(true);
    place3.m_pMatrix->m_ScaleX = 4.0f;
    Place(*movie.doc.m_pTags, 3, 3, -2.0f, -2.0f);
    CPlaceObject2Tag& turned = Place(*movie.doc.m_pTags, 3, 4, 0.0f, 0.0f);
    turned.SetHasMatrix(true);
    turned.m_pMatrix->m_ScaleX = turned.m_pMatrix->m_ScaleY = 0.0f;
    turned.m_pMatrix->m_RotateSkew0 = 3.0f;
    turned.m_pMatrix->m_RotateSkew1 = -3.0f;
    // Index runs only after every tag is in place, because the lookups below go through
    // doc.m_pTable.
    movie.Index();
    struct Case {
        int id;
        double k, mx, my;
    };
    for (const Case& c :
         {Case{1, 1.0, 3.0, 0.25}, Case{1, 0.5, 1.5, 0.125}, Case{2, 0.5, 0.5, 0.5}, Case{3, 0.5, 1.5, 1.5}}) {
        double mx = 0, my = 0;
        GetMxMyForShape(movie.doc.m_pTable, c.id, mx, my, c.k, c.k);
        EXPECT_DOUBLE_EQ(mx, c.mx) << c.id;
        EXPECT_DOUBLE_EQ(my, c.my) << c.id;
    }
}

// With ratio 0 the shape is kept unless the heuristic is on. With the heuristic, the placement's
// scale 2 becomes the factor, so coordinates double (10 to 20, 33 to 66), m_FactorX records 2, and
// the placement's scale drops to 1 to keep the picture the same.
TEST(ShapePrecision, RatioZeroKeepsShapesAndHeuristicFollowsThePlacement) {
    for (bool heuristic : {false, true}) {
        TestMovie movie;
        CShapeTag& tag = movie.Shape(1);
        Records(RecordsOf(tag)).Change().MoveTo(10, 10).Fill0(1).Line(33, 0).Line(0, 33);
        CPlaceObject2Tag& place = Place(*movie.doc.m_pTags, 1, 1, 2.0f, 2.0f);
        movie.Index();
        OptimizeShapes(&movie.doc, 0, heuristic);
        EXPECT_EQ(Describe(RecordsOf(tag)), heuristic ? "S M20,20 f0:1 L66,0 L0,66" : "S M10,10 f0:1 L33,0 L0,33");
        EXPECT_DOUBLE_EQ(tag.m_FactorX, heuristic ? 2.0 : 1.0);
        EXPECT_FLOAT_EQ(place.m_pMatrix->m_ScaleX, heuristic ? 1.0f : 2.0f);
    }
}

// Shape 1 shown every way a movie can show it; every matrix that shows it
// must end up with the scale 2 that undoes a factor of 0.5.
TEST(ShapePrecision, EveryPlacementIsCompensated) {
    // Both shapes get detail so that scaling them saves bytes, and the pass does not keep them as
    // they are.
    TestMovie movie;
    for (uint16_t id : {1, 2}) {
        Records records(RecordsOf(movie.Shape(id)));
        records.Change().MoveTo(0, 0).Fill0(1);
        Detail(records, 200);
    }
    CTagsItem& tags = *movie.doc.m_pTags;
    // Each entry reads its matrix only after the pass runs, because placements that had none, like
    // the bare one and the button record, must have one by then.
    std::vector<std::function<const CMatrixItem*()>> shown;
    // Placed without a matrix.
    CPlaceObject2Tag& bare = Place(tags, 1, 1);
    shown.push_back([&] { return bare.m_pMatrix; });
    // Shape 2 at depth 2, then replaced there by shape 1 keeping its matrix.
    Place(tags, 2, 2, 1.0f, 1.0f);
    // With the move flag and character 1, this replaces shape 2 at depth 2 and keeps the matrix
    // already there, which must still be scaled for shape 1.
    CPlaceObject2Tag& replaced = Place(tags, 1, 2);
    replaced.m_PlaceFlagMove = true;
    shown.push_back([&] { return replaced.m_pMatrix; });
    // A move that gives the shape at depth 1 a new matrix.
    CPlaceObject2Tag& moved = Place(tags, 0, 1, 1.0f, 1.0f);
    moved.m_PlaceFlagMove = true;
    shown.push_back([&] { return moved.m_pMatrix; });
    // In a sprite.
    auto& sprite = movie.Add<CDefineSpriteTag>(39);
    sprite.m_SpriteID = 7;
    CPlaceObject2Tag& inner = Place(*sprite.m_pControlTags, 1, 1, 1.0f, 1.0f);
    shown.push_back([&] { return inner.m_pMatrix; });
    // In a button state, without a matrix.
    auto& button = movie.Add<CDefineButton2Tag>(34);
    button.m_CharacterID = 8;
    auto* record = new CButtonRecord(&movie.doc, Button2Style);
    record->m_ButtonStateUp = true;
    record->m_CharacterID = 1;
    button.m_pCharacters->Append(record);
    shown.push_back([&] { return record->m_pMatrix; });
    movie.Index();

    OptimizeShapes(&movie.doc, 1, false);
    for (size_t i = 0; i < shown.size(); ++i) {
        const CMatrixItem* m = shown[i]();
        ASSERT_NE(m, nullptr) << i;
        EXPECT_FLOAT_EQ(m->m_ScaleX, 2.0f) << i;
        EXPECT_FLOAT_EQ(m->m_ScaleY, 2.0f) << i;
    }
    // The compensated movie must still write and parse.
    ExpectWritesAndReadsBack(movie.doc);
}

// A character whose content or placements cannot take the factor gets the
// nearest factor that they can, and then writes.
TEST(ShapePrecision, FactorsKeepEveryValueWithinItsField) {
    struct Case {
        const char* name;
        std::function<void(CShapeTag&, CMatrixItem&)> build;
        double k;
        double lowest, highest;  // the factor that must result
    };
    const Case cases[] = {
        {"a curve scaled up past 17 bits",
         [](CShapeTag& tag, CMatrixItem&) {
             Records(RecordsOf(tag)).Change().MoveTo(0, 0).Fill0(1).Curve(40000, 0, 0, 100).Line(-40000, -100);
         },
         4, 1.6, 65535.0 / 40000},
        {"a line width scaled up past 16 bits", [](CShapeTag& tag, CMatrixItem&) { LineStyle(tag).m_Width = 30000; }, 4,
         2.1, 65535.0 / 30000},
        {"a move-to scaled up past 31 bits",
         [](CShapeTag& tag, CMatrixItem&) {
             Records(RecordsOf(tag)).Change().MoveTo(1 << 29, 0).Fill0(1).Line(100, 0);
         },
         4, 1.99, 2.0},
        {"a placement scale divided past what a matrix holds",
         [](CShapeTag& tag, CMatrixItem& placement) {
             Records(RecordsOf(tag)).Change().MoveTo(0, 0).Fill0(1).Line(100, 0);
             placement.m_ScaleX = 10000.0f;
         },
         0.5, 10000 / 16384.0, 0.62},
    };
    for (const Case& c : cases) {
        TestMovie movie;
        CShapeTag& tag = movie.Shape(1);
        CPlaceObject2Tag& place = Place(*movie.doc.m_pTags, 1, 1, 1.0f, 1.0f);
        c.build(tag, *place.m_pMatrix);
        movie.Index();
        // Limits are gathered from the line widths, the outline and every placement of character 1
        // before Fit changes the factors. OptimizeShape and CompensatePlacements then run with the
        // fitted values. For example, a 40000 curve at 4 would be 160000, so the upper bound is
        // 65535/40000, about 1.64. For the placement, 10000/k must stay within 16384, so k may not
        // go below about 0.61.
        FactorLimits limits;
        LimitLineStyleArray(tag.m_pShapeWithStyle->m_pLineStyles, limits);
        LimitOutline(&RecordsOf(tag), true, FieldLimit::LongDelta, limits);
        LimitPlacements(*movie.doc.m_pTable, 1, limits);
        double kx = c.k, ky = c.k;
        ASSERT_TRUE(limits.Fit(kx, ky)) << c.name;
        EXPECT_GE(kx, c.lowest) << c.name;
        EXPECT_LE(kx, c.highest) << c.name;
        ASSERT_TRUE(OptimizeShape(&tag, kx, ky)) << c.name;
        CompensatePlacements(*movie.doc.m_pTable, 1, kx, ky);
        ExpectWritesAndReadsBack(movie.doc);
    }
}

TEST(ShapePrecision, ShapeKeptWhenScalingItWouldAddBytes) {
    // Two short edges save less than five placements' new scale terms cost.
    TestMovie movie;
    CShapeTag& tag = movie.Shape(1);
    Records(RecordsOf(tag)).Change().MoveTo(0, 0).Fill0(1).Line(100, 0).Line(0, 100);
    std::vector<CPlaceObject2Tag*> placements;
    for (uint16_t depth = 1; depth <= 5; ++depth) placements.push_back(&Place(*movie.doc.m_pTags, 1, depth));
    movie.Index();
    OptimizeShapes(&movie.doc, 1, false);
    EXPECT_EQ(Describe(RecordsOf(tag)), "S M0,0 f0:1 L100,0 L0,100");
    EXPECT_DOUBLE_EQ(tag.m_FactorX, 1.0);
    for (const CPlaceObject2Tag* place : placements) EXPECT_FALSE(place->m_pMatrix->GetHasScale());
}

// Both definitions of id 1 and the placement are expected to stay unchanged, even with ratio 1.
TEST(ShapePrecision, IdDefinedTwiceIsLeftAlone) {
    TestMovie movie;
    Records(RecordsOf(movie.Shape(1))).Change().MoveTo(0, 0).Fill0(1).Line(100, 0);
    Records(RecordsOf(movie.Shape(1))).Change().MoveTo(0, 0).Fill0(1).Line(100, 0);
    CPlaceObject2Tag& place = Place(*movie.doc.m_pTags, 1, 1, 1.0f, 1.0f);
    movie.Index();
    OptimizeShapes(&movie.doc, 1, false);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Describe(RecordsOf(*static_cast<CShapeTag*>(movie.doc.m_pTags->GetAt(i)))), "S M0,0 f0:1 L100,0");
    EXPECT_FLOAT_EQ(place.m_pMatrix->m_ScaleX, 1.0f);
}

// A morph shape with a straight edge on one side and a curve on the other,
// then some detail.
CDefineMorphShapeTag& Morph(TestMovie& movie, int32_t length) {
    auto& morph = movie.Add<CDefineMorphShapeTag>(46);
    morph.m_CharacterID = 1;
    morph.m_pStartBounds->m_XMax = length;
    morph.m_pEndBounds->m_XMax = length;
    morph.m_pEndBounds->m_YMax = 20;
    morph.m_pMorphFillStyles->Add(0);
    morph.m_pMorphLineStyles->Add(0);
    auto* line = static_cast<CMorphLineStyleItem*>(morph.m_pMorphLineStyles->GetAt(0));
    line->m_StartWidth = 20;
    line->m_EndWidth = 40;
    Records start(*morph.m_pStartEdges);
    start.Change().MoveTo(0, 0).Fill0(1).Stroke(1).Line(length, 0).Line(-length, 0);
    Records end(*morph.m_pEndEdges);
    end.Change().MoveTo(0, 0).Curve(length / 2, 20, length / 2, -20).Line(-length, 0);
    Detail(start, 100);
    Detail(end, 100);
    return morph;
}

// At 0.5, 101 becomes 50.5 and rounds to 51 in both edge lists, and the curve's (50,20) and
// (50,-20) halve to (25,10) and (25,-10). Widths 20 and 40 halve, the bounds follow, and the
// placement gets scale 2. Only the prefix before the detail is compared.
TEST(MorphShapePrecision, BothShapesScaleAndPlacementsFollow) {
    TestMovie movie;
    CDefineMorphShapeTag& morph = Morph(movie, 101);
    CPlaceObject2Tag& place = Place(*movie.doc.m_pTags, 1, 1, 1.0f, 1.0f);
    movie.Index();
    OptimizeMorphShapes(&movie.doc, 1, false);
    EXPECT_EQ(Describe(*morph.m_pStartEdges).substr(0, 29), "S M0,0 f0:1 ln:1 L51,0 L-51,0");
    EXPECT_EQ(Describe(*morph.m_pEndEdges).substr(0, 27), "S M0,0 C25,10,25,-10 L-51,0");
    EXPECT_EQ(morph.m_pStartBounds->m_XMax, 51);
    EXPECT_EQ(morph.m_pEndBounds->m_YMax, 10);
    const auto* line = static_cast<CMorphLineStyleItem*>(morph.m_pMorphLineStyles->GetAt(0));
    EXPECT_EQ(line->m_StartWidth, 10);
    EXPECT_EQ(line->m_EndWidth, 20);
    EXPECT_FLOAT_EQ(place.m_pMatrix->m_ScaleX, 2.0f);
    ExpectWritesAndReadsBack(movie.doc);
}

// Morph outlines are limited with FieldLimit::Delta, so the fitted factor must keep 40000*kx
// within 65535, which means above 1.6 but at most about 1.64.
TEST(MorphShapePrecision, EveryEdgeStaysOneRecord) {
    // Scaled by 2, the 40000-twip straight edges would need two records each
    // and no longer pair up with the end edges.
    TestMovie movie;
    CDefineMorphShapeTag& morph = Morph(movie, 40000);
    FactorLimits limits;
    LimitOutline(morph.m_pStartEdges, false, FieldLimit::Delta, limits);
    LimitOutline(morph.m_pEndEdges, false, FieldLimit::Delta, limits);
    double kx = 2, ky = 2;
    ASSERT_TRUE(limits.Fit(kx, ky));
    EXPECT_GT(kx, 1.6);
    EXPECT_LE(kx * 40000, 65535);
    ASSERT_TRUE(OptimizeMorphShape(&morph, kx, ky));
    ExpectWritesAndReadsBack(movie.doc);
}

}  // namespace
