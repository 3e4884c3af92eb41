// The edge clean-up: zero-length edges and degenerate curves, collinear runs
// merged within a run, shapes of the dictionary and glyphs of every font
// tag; morph shapes are never touched.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EdgeCleanup.h"
#include "FontTables.h"
#include "FontTags.h"
#include "MorphShapes.h"
#include "OutlineFixtures.h"

namespace {

// Returns the tag's shape records by dereferencing both pointers without checking them.
CShapeItem& RecordsOf(CShapeTag& tag) { return *tag.m_pShapeWithStyle->m_pShapeRecords; }

TEST(OptimizeEdgesInShapes, CleansEveryRunOnItsOwn) {
    struct Case {
        const char* name;
        std::function<void(Records&)> build;
        const char* cleaned;
    };
    // The cases cover zero edges, degenerate curves, collinear merges, the things that split runs,
    // stroked and unstroked spikes and dots, and sums too large for 32 bits.
    const Case cases[] = {
        {"a closing zero edge goes", [](Records& r) { r.Change().Fill0(1).Line(10, 0).Line(0, 10).Line(0, 0); },
         "S f0:1 L10,0 L0,10"},
        {"a curve with its control on the start is straight",
         [](Records& r) { r.Change().Fill0(1).Curve(0, 0, 40, 20); }, "S f0:1 L40,20"},
        {"a curve with its anchor on the control is straight",
         [](Records& r) { r.Change().Fill0(1).Curve(10, 0, 0, 0).Line(0, 5); }, "S f0:1 L10,0 L0,5"},
        {"a curve of nothing goes", [](Records& r) { r.Change().Fill0(1).Line(0, 5).Curve(0, 0, 0, 0); },
         "S f0:1 L0,5"},
        {"a collinear run becomes its sum",
         [](Records& r) { r.Change().Fill0(1).Line(10, 5).Line(20, 10).Line(-4, -2); }, "S f0:1 L26,13"},
        {"a corner stays", [](Records& r) { r.Change().Fill0(1).Line(10, 0).Line(0, 10); }, "S f0:1 L10,0 L0,10"},
        {"a style change keeps edges apart",
         [](Records& r) { r.Change().Fill0(1).Line(10, 0).Change().Fill1(1).Line(10, 0); },
         "S f0:1 L10,0 S f1:1 L10,0"},
        {"a curve keeps edges apart",
         [](Records& r) { r.Change().Fill0(1).Line(10, 0).Curve(5, 5, 5, -5).Line(10, 0); },
         "S f0:1 L10,0 C5,5,5,-5 L10,0"},
        {"long edges merge exactly", [](Records& r) { r.Change().Fill0(1).Line(60000, 60000).Line(50000, 50000); },
         "S f0:1 L110000,110000"},
        {"long edges at a corner stay", [](Records& r) { r.Change().Fill0(1).Line(-65536, 0).Line(0, -65536); },
         "S f0:1 L-65536,0 L0,-65536"},
        {"a filled spike folds", [](Records& r) { r.Change().Fill0(1).Line(5, 0).Line(-3, 0); }, "S f0:1 L2,0"},
        {"a stroked spike stays", [](Records& r) { r.Change().Fill0(1).Stroke(1).Line(5, 0).Line(-3, 0); },
         "S f0:1 ln:1 L5,0 L-3,0"},
        {"a stroked straight run merges", [](Records& r) { r.Change().Stroke(1).Line(5, 0).Line(3, 0); },
         "S ln:1 L8,0"},
        {"a sum past 32 bits is not made",
         [](Records& r) { r.Change().Fill0(1).Line(2000000000, 0).Line(2000000000, 0); },
         "S f0:1 L2000000000,0 L2000000000,0"},
        {"a stroked dot stays", [](Records& r) { r.Change().MoveTo(7, 7).Stroke(1).Line(0, 0).Line(0, 0); },
         "S M7,7 ln:1 L0,0"},
        {"an unstroked dot goes", [](Records& r) { r.Change().MoveTo(7, 7).Fill0(1).Line(0, 0); }, "S M7,7 f0:1"},
        {"edges before the first style change are a run", [](Records& r) { r.Line(3, 3).Line(0, 0).Line(4, 4); },
         "L7,7"},
    };
    for (const Case& c : cases) {
        TestMovie movie;
        // Each case builds its records on shape 1 of a fresh movie and calls Index before the pass
        // runs.
        Records records(RecordsOf(movie.Shape(1)));
        c.build(records);
        movie.Index();
        OptimizeEdgesInShapes(&movie.doc);
        // Shape 1 is the movie's only tag, so it is read back as the first tag.
        EXPECT_EQ(Describe(RecordsOf(*static_cast<CShapeTag*>(movie.doc.m_pTags->GetAt(0)))), c.cleaned) << c.name;
    }
}

// The two 60000 edges merge into one 120000 edge; when the movie is written and read back, that
// edge appears as several straight records.
TEST(OptimizeEdgesInShapes, MergedLongEdgeWritesAsPiecesAndReadsBack) {
    TestMovie movie;
    CShapeTag& tag = movie.Shape(1);
    Records(RecordsOf(tag)).Change().MoveTo(0, 0).Fill0(1).Line(60000, 0).Line(60000, 0).Line(0, 10).Line(-120000, 0);
    movie.Index();
    OptimizeEdgesInShapes(&movie.doc);
    ASSERT_EQ(Describe(RecordsOf(tag)), "S M0,0 f0:1 L120000,0 L0,10 L-120000,0");

    CSWFStream out;
    ASSERT_TRUE(movie.doc.WriteSWF(&out));
    out.SetPosition(0);
    CSWF back(nullptr, NoItemStyle, false);
    ASSERT_TRUE(back.ReadSWF(&out));
    // The offsets are summed as int64 so that adding the deltas cannot overflow.
    int64_t x = 0;
    int edges = 0;
    const CShapeItem& read = RecordsOf(*static_cast<CShapeTag*>(back.m_pTags->GetAt(0)));
    for (int i = 0; i < read.GetSize(); ++i)
        if (read.GetAt(i)->GetClassID() == ClassId::CStraightedEdgeRecordItem) {
            x += static_cast<const CStraightedEdgeRecordItem*>(read.GetAt(i))->m_DeltaX;
            ++edges;
            // Stops at 120000 so that the later -120000 edge back is not counted.
            if (x == 120000) break;
        }
    EXPECT_EQ(x, 120000);
    EXPECT_GT(edges, 1);
}

TEST(OptimizeEdgesInFonts, CleansGlyphsOfEveryFontTagAndNothingElse) {
    TestMovie movie;
    CShapeItem& shape = RecordsOf(movie.Shape(1));
    Records(shape).Change().Fill0(1).Line(50, 0).Line(50, 0);
    auto& morph = movie.Add<CDefineMorphShapeTag>(46);
    morph.m_CharacterID = 2;
    Records(*morph.m_pStartEdges).Change().Fill0(1).Line(50, 0).Line(0, 0).Line(50, 0);
    std::vector<CShapeItem*> glyphs;
    uint16_t id = 3;
    // Each glyph loses its zero line, its curve turns straight because its control sits on its
    // start, and then the two 50-long lines merge into one 100-long line.
    for (const uint16_t code : {10, 48, 75}) {  // DefineFont, DefineFont2, DefineFont3
        auto& font = movie.Add<CDefineFontTag>(code);
        font.m_FontID = id++;
        auto* glyph = new CShapeItem(&movie.doc, 3);
        Records(*glyph).Change().Fill1(1).Line(50, 0).Line(0, 0).Curve(0, 0, 50, 0);
        font.m_pGlyphShapeTable->Append(glyph);
        glyphs.push_back(glyph);
    }
    movie.Index();

    // The font pass changes only glyphs: the shape and the morph shape keep their edges.
    OptimizeEdgesInFonts(&movie.doc);
    for (CShapeItem* glyph : glyphs) EXPECT_EQ(Describe(*glyph), "S f1:1 L100,0");
    EXPECT_EQ(Describe(shape), "S f0:1 L50,0 L50,0");
    EXPECT_EQ(Describe(*morph.m_pStartEdges), "S f0:1 L50,0 L0,0 L50,0");

    // The shape pass then merges the shape's two lines, and the morph shape still keeps its zero
    // edge.
    OptimizeEdgesInShapes(&movie.doc);
    EXPECT_EQ(Describe(shape), "S f0:1 L100,0");
    EXPECT_EQ(Describe(*morph.m_pStartEdges), "S f0:1 L50,0 L0,0 L50,0");
}

}  // namespace
