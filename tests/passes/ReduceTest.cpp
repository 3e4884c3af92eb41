// Curve reduction over shapes and glyphs: each run between style change
// records is one path; the records around the runs stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "FontTables.h"
#include "FontTags.h"
#include "KitGuards.h"
#include "MorphShapes.h"
#include "OutlineEdits.h"
#include "OutlineFixtures.h"
#include "OutlineRuns.h"
#include "Reduce.h"
#include "WorkerPool.h"

namespace {

// The default preset's values for shapes.
constexpr double Deviation = 4.9;
constexpr double Rectify = 0.000145;
constexpr double JointAngle = 104.2;
constexpr double CutOff = 19.0;

// This runs the shape pass only. Glyphs need OptimizeReduceFont, as
// EachPassReducesItsOwnOutlinesOnly shows.
void Reduce(TestMovie& movie) { OptimizeReduce(&movie.doc, Deviation, Rectify, JointAngle, CutOff, 0); }

// Returns the record list of a shape tag, which Describe prints with S for a style change, M for a
// move, f0 or f1 for fill styles, new for new style arrays, and L for each straight edge.
CShapeItem& RecordsOf(CShapeTag& tag) { return *tag.m_pShapeWithStyle->m_pShapeRecords; }

TEST(OptimizeReduce, RunsBetweenStyleChangesAreReducedOneByOne) {
    struct Case {
        const char* name;
        std::function<void(Records&)> build;
        const char* reduced;
    };
    // Worked example: in the bevel case, the edges 1000,0 and 0,1000 extended meet at (1010, 0).
    // Replacing the 10,10 bevel with that corner keeps the end point at (1010, 1010).
    const Case cases[] = {
        {"one style change, then one run reduced at the end of the list",
         [](Records& r) { r.Change().MoveTo(0, 0).Fill0(1).Line(100, 0).Line(100, 0); }, "S M0,0 f0:1 L200,0"},
        {"two style changes in a row leave an empty run",
         [](Records& r) { r.Change().Fill0(1).Change().MoveTo(10, 10).Line(100, 0).Line(100, 0); },
         "S f0:1 S M10,10 L200,0"},
        {"an almost straight curve becomes a straight edge",
         [](Records& r) { r.Change().Fill0(1).Curve(500, 1, 500, -1); }, "S f0:1 L1000,0"},
        {"a run of zero-length edges goes",
         [](Records& r) { r.Change().Fill0(1).Line(0, 0).Line(0, 0).Change().Fill1(1).Line(10, 0); },
         "S f0:1 S f1:1 L10,0"},
        {"edges before the first style change form the first run, from (0, 0)",
         [](Records& r) { r.Line(100, 0).Line(100, 0).Change().MoveTo(0, 50).Line(0, 100); }, "L200,0 S M0,50 L0,100"},
        {"a move starts a new path: no merge across it",
         [](Records& r) { r.Change().MoveTo(0, 0).Line(100, 0).Change().MoveTo(100, 0).Line(100, 0); },
         "S M0,0 L100,0 S M100,0 L100,0"},
        {"new style arrays stay and cut the runs",
         [](Records& r) {
             r.Change().Fill0(1).Line(50, 0).Line(50, 0).Change().NewStyles(1, 1).Fill1(1).Line(0, 5).Line(0, 5);
         },
         "S f0:1 L100,0 S f1:1 new L0,10"},
        {"a short bevel between long straight edges is sharpened into a corner",
         [](Records& r) { r.Change().Fill0(1).Line(1000, 0).Line(10, 10).Line(0, 1000); }, "S f0:1 L1010,0 L0,1010"},
    };
    // The shape is the only tag, so index 0 reads back the reduced shape.
    for (const Case& c : cases) {
        TestMovie movie;
        Records records(RecordsOf(movie.Shape(1)));
        c.build(records);
        movie.Index();
        Reduce(movie);
        EXPECT_EQ(Describe(RecordsOf(*static_cast<CShapeTag*>(movie.doc.m_pTags->GetAt(0)))), c.reduced) << c.name;
    }
}

TEST(OptimizeReduce, StyleChangeRecordsStayInPlace) {
    TestMovie movie;
    CShapeItem& shape = RecordsOf(movie.Shape(1));
    Records(shape)
        .Change()
        .MoveTo(5, 5)
        .Fill0(1)
        .Line(50, 0)
        .Line(50, 0)
        .Change()
        .NewStyles(2, 1)
        .Fill1(2)
        .Line(0, 9)
        .Line(0, 9);
    // Before reduction the records run S, L, L, S, so the second style change sits at index 3.
    // After the first run merges into one edge it must be the same object at index 2.
    CSWFItem* first = shape.GetAt(0);
    auto* second = static_cast<CStyleChangeRecordItem*>(shape.GetAt(3));
    CFillStyleArrayItem* arrays = second->m_pFillStyles;
    movie.Index();
    Reduce(movie);
    ASSERT_EQ(Describe(shape), "S M5,5 f0:1 L100,0 S f1:2 new L0,18");
    EXPECT_EQ(shape.GetAt(0), first);
    EXPECT_EQ(shape.GetAt(2), second);
    // The new style arrays stay the same object and keep both of their entries.
    EXPECT_EQ(second->m_pFillStyles, arrays);
    EXPECT_EQ(arrays->GetSize(), 2);
}

TEST(OptimizeReduce, BoundsGrowToHoldTheReducedOutlineAndNeverShrink) {
    TestMovie movie;
    // A roof whose short ridge is sharpened into a corner above the ridge.
    CShapeTag& roof = movie.Shape(1);
    // The roof runs (0,0), (1000,1000), (1020,1000), (2020,0). The lines y = x and y = 2020 - x
    // meet at (1010, 1010), which is 10 above the stored YMax of 1000.
    Records(RecordsOf(roof)).Change().MoveTo(0, 0).Fill0(1).Line(1000, 1000).Line(20, 0).Line(1000, -1000);
    roof.m_pShapeBounds->m_XMin = -50;
    roof.m_pShapeBounds->m_XMax = 2020;
    roof.m_pShapeBounds->m_YMax = 1000;
    // Edges before any style change start at (0, 0) in every shape, however
    // far the shape before ended.
    CShapeTag& second = movie.Shape(2);
    Records(RecordsOf(second)).Line(100, 0).Line(100, 0);
    second.m_pShapeBounds->m_XMax = 200;
    movie.Index();
    Reduce(movie);
    ASSERT_EQ(Describe(RecordsOf(roof)), "S M0,0 f0:1 L1010,1010 L1010,-1010");
    // XMin -50 lies beyond the outline but is kept, and YMax grows to 1010 to hold the new corner.
    EXPECT_EQ(roof.m_pShapeBounds->m_XMin, -50);
    EXPECT_EQ(roof.m_pShapeBounds->m_XMax, 2020);
    EXPECT_EQ(roof.m_pShapeBounds->m_YMin, 0);
    EXPECT_EQ(roof.m_pShapeBounds->m_YMax, 1010);
    // The second shape starts at (0, 0), not where the roof ended at (2020, 0), so its bounds run
    // from 0 to 200.
    ASSERT_EQ(Describe(RecordsOf(second)), "L200,0");
    EXPECT_EQ(second.m_pShapeBounds->m_XMin, 0);
    EXPECT_EQ(second.m_pShapeBounds->m_XMax, 200);
    EXPECT_EQ(second.m_pShapeBounds->m_YMax, 0);
}

TEST(OptimizeReduce, RunTheReducerCannotWriteStaysAsItWas) {
    // Pieces of one flat parabola merge into long curves; across 200000
    // twips a merged curve's control point lies beyond what a curved edge
    // record holds, across 60000 it does not.
    for (const int32_t half : {30000, 100000}) {
        SCOPED_TRACE(half);
        TestMovie movie;
        CShapeItem& shape = RecordsOf(movie.Shape(1));
        // Each curve's control point is where the parabola's tangents at x and x + 2000 meet, x(x
        // + 2000) / 2000000. Each piece therefore lies on the parabola, apart from integer
        // truncation.
        auto height = [](int64_t x) { return int32_t(x * x / 2000000); };
        Records records(shape);
        records.Change().MoveTo(-half, height(half)).Fill0(1);
        for (int64_t x = -half; x < half; x += 2000) {
            const int32_t controlY = int32_t(x * (x + 2000) / 2000000);
            records.Curve(1000, controlY - height(x), 1000, height(x + 2000) - controlY);
        }
        records.Change().MoveTo(0, 0).Line(100, 0).Line(100, 0);

        // The parabola follows the first style change, so it is run 1 of the shape. Run 0 is the
        // empty run before that change.
        const OutlineRun run = OutlineRuns(shape)[1];
        CReducer reducer;
        rdcPutDeviation(reducer.Kit(), Deviation);
        rdcPutRectifyTolerance(reducer.Kit(), Rectify);
        rdcPutJointAngleThreshold(reducer.Kit(), JointAngle);
        rdcPutCutOffRatio(reducer.Kit(), CutOff);
        // The reducer is driven in this order: settings, restart putting, the anchor, every quad,
        // simplify, then restart getting before the results are walked.
        rdcRestartPutting(reducer.Kit());
        rdcPutAnchor(reducer.Kit(), -half, height(half));
        for (const EdgeDeltas& e : RunEdges(shape, run))
            rdcPutQuad(reducer.Kit(), e.controlX, e.controlY, e.anchorX, e.anchorY);
        ASSERT_TRUE(rdcSimplify(reducer.Kit()));
        bool writable = true;
        rdcRestartGetting(reducer.Kit());
        while (rdcSucc(reducer.Kit())) {
            int cx = 0, cy = 0, ax = 0, ay = 0;
            // Only results of kind 1 that read back as quads are checked against what a curved
            // edge record holds.
            if (rdcGetKind(reducer.Kit()) == 1 && rdcGetQuad(reducer.Kit(), &cx, &cy, &ax, &ay))
                writable = writable && EdgeWritable(EdgeDeltas::Curve(cx, cy, ax, ay));
        }
        // Across 60000 twips every merged curve fits a curved edge record; across 200000 at least
        // one does not.
        EXPECT_EQ(writable, half == 30000);

        const std::string before = Describe(shape);
        movie.Index();
        Reduce(movie);
        const std::string after = Describe(shape);
        const std::string secondRun = " S M0,0 ";
        EXPECT_EQ(after.substr(after.find(secondRun)), " S M0,0 L200,0");  // the other runs are still reduced
        // Written unmerged, the parabola takes 30 curves, or 34 records with the style changes and
        // the other run. Fewer than 8 records means it was merged.
        if (writable)
            EXPECT_LT(shape.GetSize(), 8);
        else
            EXPECT_EQ(after.substr(0, after.find(secondRun)), before.substr(0, before.find(secondRun)));
    }
}

TEST(OptimizeReduce, EachPassReducesItsOwnOutlinesOnly) {
    TestMovie movie;
    CShapeItem& shape = RecordsOf(movie.Shape(1));
    Records(shape).Change().Fill0(1).Line(50, 0).Line(50, 0);
    auto& morph = movie.Add<CDefineMorphShapeTag>(46);
    morph.m_CharacterID = 2;
    Records(*morph.m_pStartEdges).Change().Fill0(1).Line(50, 0).Line(50, 0);
    Records(*morph.m_pEndEdges).Change().Fill0(1).Line(50, 0).Line(50, 0);
    std::vector<CShapeItem*> glyphs;
    uint16_t id = 3;
    // Codes 10, 48 and 75 give one glyph each, with font ids 3, 4 and 5.
    for (const uint16_t code : {10, 48, 75}) {  // DefineFont, DefineFont2, DefineFont3
        auto& font = movie.Add<CDefineFontTag>(code);
        font.m_FontID = id++;
        auto* glyph = new CShapeItem(&movie.doc, 3);
        Records(*glyph).Change().Fill1(1).Line(50, 0).Line(50, 0);
        font.m_pGlyphShapeTable->Append(glyph);
        glyphs.push_back(glyph);
    }
    movie.Index();
    const std::string whole = "S f0:1 L50,0 L50,0";
    const std::string glyphWhole = "S f1:1 L50,0 L50,0";

    // The shape pass merges only the shape's two edges. Morph shapes and glyphs keep both edges.
    Reduce(movie);
    EXPECT_EQ(Describe(shape), "S f0:1 L100,0");
    EXPECT_EQ(Describe(*morph.m_pStartEdges), whole);
    EXPECT_EQ(Describe(*morph.m_pEndEdges), whole);
    for (CShapeItem* glyph : glyphs) EXPECT_EQ(Describe(*glyph), glyphWhole);

    // The font pass merges the glyphs of DefineFont and DefineFont2 and still leaves the morph
    // shape alone.
    OptimizeReduceFont(&movie.doc, 2.9, 0.000545, 124.0, 8.5, 0);
    EXPECT_EQ(Describe(*glyphs[0]), "S f1:1 L100,0");
    EXPECT_EQ(Describe(*glyphs[1]), "S f1:1 L100,0");
    EXPECT_EQ(Describe(*glyphs[2]), glyphWhole);  // DefineFont3 glyphs are left alone
    EXPECT_EQ(Describe(*morph.m_pStartEdges), whole);
}

// Shapes of many runs of wavy edges, some shapes with runs enough to be
// reduced in several pieces of work, and glyphs: on four threads every
// outline and every shape's bounds come out as on one.
TEST(OptimizeReduce, FourThreadsReduceAsOneThreadDoes) {
    auto reduced = [](unsigned threads) {
        TestMovie movie;
        uint32_t seed = 12345;
        auto wobble = [&seed] {
            // A fixed-seed linear congruential step, so both calls build the same movie. Bits 16
            // to 21 minus 32 give wobbles from -32 to 31.
            seed = seed * 1103515245 + 12345;
            return static_cast<int32_t>(seed >> 16 & 0x3F) - 32;
        };
        auto wavyRuns = [&](Records& records, int runs, int edges) {
            for (int run = 0; run < runs; ++run) {
                records.Change().MoveTo(run * 40, run * 30).Fill0(1);
                for (int e = 0; e < edges; ++e) {
                    if (e % 3 == 0)
                        records.Curve(40 + wobble(), wobble(), 40 + wobble(), wobble());
                    else
                        records.Line(60 + wobble(), wobble());
                }
            }
        };
        // Shape id has id × 5 runs of 20 + id × 7 edges, giving 5285 edges over six shapes. The 40
        // glyphs of 2 runs × 12 edges add 960, for the 6245 the check below cites.
        for (uint16_t id = 1; id <= 6; ++id) {
            Records records(RecordsOf(movie.Shape(id)));
            wavyRuns(records, id * 5, 20 + id * 7);
        }
        auto& font = movie.Add<CDefineFontTag>(48);
        font.m_FontID = 7;
        for (int g = 0; g < 40; ++g) {
            auto* glyph = new CShapeItem(&movie.doc, 3);
            Records records(*glyph);
            wavyRuns(records, 2, 12);
            font.m_pGlyphShapeTable->Append(glyph);
        }
        movie.Index();
        WorkerPool workers(threads);
        OptimizeReduce(&movie.doc, Deviation, Rectify, JointAngle, CutOff, 0, &workers);
        OptimizeReduceFont(&movie.doc, 2.9, 0.000545, 124.0, 8.5, 0, &workers);
        std::vector<std::string> outlines;
        for (int i = 0; i < movie.doc.m_pTags->GetSize(); ++i) {
            CSWFItem* tag = movie.doc.m_pTags->GetAt(i);
            // Only the DefineFont2 holds glyphs. Every other tag in this movie is one of the six
            // shapes, printed with its bounds so that bound growth is compared too.
            if (tag->GetClassID() == ClassId::CDefineFont2Tag) {
                const auto& glyphs = *static_cast<CDefineFontTag*>(tag)->m_pGlyphShapeTable;
                for (int g = 0; g < glyphs.GetSize(); ++g)
                    outlines.push_back(Describe(*static_cast<CShapeItem*>(glyphs.GetAt(g))));
                continue;
            }
            auto& shape = *static_cast<CShapeTag*>(tag);
            const CRectItem& bounds = *shape.m_pShapeBounds;
            outlines.push_back(Describe(RecordsOf(shape)) + " in " + std::to_string(bounds.m_XMin) + ',' +
                               std::to_string(bounds.m_YMin) + ',' + std::to_string(bounds.m_XMax) + ',' +
                               std::to_string(bounds.m_YMax));
        }
        return outlines;
    };
    const std::vector<std::string> alone = reduced(1);
    // 46 outlines are the 6 shapes plus the 40 glyphs.
    ASSERT_EQ(alone.size(), 46u);
    size_t edges = 0;
    for (const std::string& outline : alone) {
        // Straight edges print as L and curved ones as C, so counting both letters gives the
        // number of edges left.
        edges += static_cast<size_t>(std::count(outline.begin(), outline.end(), 'L') +
                                     std::count(outline.begin(), outline.end(), 'C'));
    }
    EXPECT_LT(edges, 4000u) << "of 6245 edges, many merge";
    // Four workers must give every outline and bound exactly as one worker does.
    EXPECT_EQ(reduced(4), alone);
}

}  // namespace
