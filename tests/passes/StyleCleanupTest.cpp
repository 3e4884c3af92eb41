// The style clean-up: unused styles go and the kept ones keep their order,
// equal line styles merge where nothing is drawn between them, and every
// selection is renumbered within its scope.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "OutlineFixtures.h"
#include "StyleCleanup.h"

namespace {

// A style is named by its colour's red channel; line styles also by width.
struct LineStyleValues {
    uint16_t width;
    uint8_t red;
    // Defaults to opaque; equal line styles are expected to merge only when opaque, as the
    // translucent case shows.
    uint8_t alpha = 255;
};

// Each Add(0) appends a fill whose style object is read as a colour item, and only its red channel
// is set, so that value names the fill.
void AddFills(CFillStyleArrayItem& fills, const std::vector<uint8_t>& reds) {
    for (uint8_t red : reds) {
        fills.Add(0);
        static_cast<CColorItem*>(static_cast<CFillStyleItem*>(fills.GetAt(fills.GetSize() - 1))->m_pFillStyleObject)
            ->m_Red = red;
    }
}

void AddLines(CLineStyleArrayItem& lines, const std::vector<LineStyleValues>& styles) {
    for (const LineStyleValues& values : styles) {
        lines.Add(0);
        auto* style = static_cast<CLineStyleItem*>(lines.GetAt(lines.GetSize() - 1));
        style->m_Width = values.width;
        style->m_pColor->m_Red = values.red;
        style->m_pColor->m_Alpha = values.alpha;
    }
}

// Gives the reds separated by commas, in array order; an empty array gives an empty string.
std::string FillsOf(const CFillStyleArrayItem& fills) {
    std::string text;
    for (int i = 0; i < fills.GetSize(); ++i)
        text += (i ? "," : "") +
                std::to_string(
                    static_cast<CColorItem*>(static_cast<CFillStyleItem*>(fills.GetAt(i))->m_pFillStyleObject)->m_Red);
    return text;
}

// Gives width/red pairs separated by commas, in array order.
std::string LinesOf(const CLineStyleArrayItem& lines) {
    std::string text;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const auto* style = static_cast<CLineStyleItem*>(lines.GetAt(i));
        text += (i ? "," : "") + std::to_string(style->m_Width) + "/" + std::to_string(style->m_pColor->m_Red);
    }
    return text;
}

// The shape's arrays and those of every record with new arrays, "|" between.
std::string ArraysOf(CShapeTag& tag) {
    // Fills and lines are joined by one space, so " " means both arrays are empty, and "1,3 "
    // means fills only.
    const CShapeWithStyleItem& body = *tag.m_pShapeWithStyle;
    std::string text = FillsOf(*body.m_pFillStyles) + " " + LinesOf(*body.m_pLineStyles);
    for (int i = 0; i < body.m_pShapeRecords->GetSize(); ++i) {
        const CSWFItem* record = body.m_pShapeRecords->GetAt(i);
        if (record->GetClassID() != ClassId::CStyleChangeRecordItem) continue;
        const auto* change = static_cast<const CStyleChangeRecordItem*>(record);
        if (change->HasNewStyles())
            text += " | " + FillsOf(*change->m_pFillStyles) + " " + LinesOf(*change->m_pLineStyles);
    }
    return text;
}

// Searches backwards from the last record. The shape must hold a style-change record, because the
// loop has no stop of its own.
CStyleChangeRecordItem& LastChange(CShapeItem& shape) {
    for (int i = shape.GetSize() - 1;; --i)
        if (shape.GetAt(i)->GetClassID() == ClassId::CStyleChangeRecordItem)
            return *static_cast<CStyleChangeRecordItem*>(shape.GetAt(i));
}

// Each case builds one shape, runs the clean-up over the movie, and compares the records and
// arrays. In the first case fills 1 and 3 are used, so 2 goes and the selection of 3 becomes 2. In
// the merging cases a later equal line style, such as 3 equal to 1 with an unused 2 between them,
// is selected as 1 and dropped.
TEST(RemoveNotUsedStyles, KeepsWhatIsSelectedInOrderAndRenumbers) {
    struct Case {
        const char* name;
        std::vector<uint8_t> fills;
        std::vector<LineStyleValues> lines;
        std::function<void(Records&, CShapeItem&)> build;
        const char* records;
        const char* arrays;
    };
    const Case cases[] = {
        {"an unused fill between two used ones goes",
         {1, 2, 3},
         {},
         [](Records& r, CShapeItem&) { r.Change().Fill0(1).Line(10, 0).Change().Fill1(3).Line(0, 10); },
         "S f0:1 L10,0 S f1:2 L0,10",
         "1,3 "},
        {"nothing selected, nothing kept",
         {1, 2},
         {{20, 1}},
         [](Records& r, CShapeItem&) { r.Line(10, 0); },
         "L10,0",
         " "},
        {"equal fills both stay",
         {5, 5},
         {},
         [](Records& r, CShapeItem&) { r.Change().Fill0(1).Fill1(2).Line(10, 0); },
         "S f0:1 f1:2 L10,0",
         "5,5 "},
        {"an equal line style after a kept one merges into it",
         {},
         {{20, 1}, {20, 1}},
         [](Records& r, CShapeItem&) { r.Change().Stroke(1).Line(10, 0).Change().Stroke(2).Line(0, 10); },
         "S ln:1 L10,0 S ln:1 L0,10",
         " 20/1"},
        {"an unused style between equal ones does not keep them apart",
         {},
         {{20, 1}, {30, 2}, {20, 1}},
         [](Records& r, CShapeItem&) { r.Change().Stroke(3).Line(10, 0).Change().Stroke(1).Line(0, 10); },
         "S ln:1 L10,0 S ln:1 L0,10",
         " 20/1"},
        {"a used style between equal ones keeps the stroke order",
         {},
         {{20, 1}, {30, 2}, {20, 1}},
         [](Records& r, CShapeItem&) {
             r.Change().Stroke(3).Line(10, 0).Change().Stroke(2).Line(0, 10).Change().Stroke(1).Line(-10, 0);
         },
         "S ln:3 L10,0 S ln:2 L0,10 S ln:1 L-10,0",
         " 20/1,30/2,20/1"},
        {"translucent equal line styles stay apart",
         {},
         {{20, 1, 128}, {20, 1, 128}},
         [](Records& r, CShapeItem&) { r.Change().Stroke(1).Line(10, 0).Change().Stroke(2).Line(0, 10); },
         "S ln:1 L10,0 S ln:2 L0,10",
         " 20/1,20/1"},
        {"a selection past its array leaves the scope alone",
         {1, 2},
         {{20, 1}},
         [](Records& r, CShapeItem&) { r.Change().Fill0(3).Line(10, 0); },
         "S f0:3 L10,0",
         "1,2 20/1"},
        {"the record with new arrays selects from them; the next scope is its own",
         {1, 2},
         {{20, 1}, {20, 1}},
         [](Records& r, CShapeItem& shape) {
             // NewStyles(0, 0) opens empty arrays that are filled right after, and the fill and
             // stroke selected in this record already index them. The kept fills 8 and 9 become 1
             // and 2, which renumbers the later Fill1(3) to 2, and the unused 40/4 goes.
             r.Change().Fill0(2).Stroke(2).Line(10, 0).Change().NewStyles(0, 0).Fill0(2).Stroke(1).Line(0, 10);
             AddFills(*LastChange(shape).m_pFillStyles, {7, 8, 9});
             AddLines(*LastChange(shape).m_pLineStyles, {{20, 1}, {40, 4}});
             r.Change().Fill1(3).Line(-10, 0);
         },
         "S f0:1 ln:1 L10,0 S f0:1 ln:1 new L0,10 S f1:2 L-10,0",
         "2 20/1 | 8,9 20/1"},
    };
    // Uses a fresh movie and tag for each case; Index comes before the clean-up runs over the
    // whole document.
    for (const Case& c : cases) {
        TestMovie movie;
        auto& tag = movie.Add<CShapeTag>(32);
        tag.m_ShapeID = 1;
        AddFills(*tag.m_pShapeWithStyle->m_pFillStyles, c.fills);
        AddLines(*tag.m_pShapeWithStyle->m_pLineStyles, c.lines);
        CShapeItem& shape = *tag.m_pShapeWithStyle->m_pShapeRecords;
        Records records(shape);
        c.build(records, shape);
        movie.Index();
        RemoveNotUsedStyles(&movie.doc);
        EXPECT_EQ(Describe(shape), c.records) << c.name;
        EXPECT_EQ(ArraysOf(tag), c.arrays) << c.name;
    }
}

// Of 300 fills only the last is selected. Its red is 299 stored in a byte, so 43, and after the
// clean-up it is the only fill and is selected as 1. The shrunk shape must then write and read
// back with the same arrays and records.
TEST(RemoveNotUsedStyles, ShrunkShapeWritesAndReadsBack) {
    TestMovie movie;
    auto& tag = movie.Add<CShapeTag>(32);
    tag.m_ShapeID = 1;
    std::vector<uint8_t> reds(300);
    for (size_t i = 0; i < reds.size(); ++i) reds[i] = static_cast<uint8_t>(i);
    AddFills(*tag.m_pShapeWithStyle->m_pFillStyles, reds);
    Records(*tag.m_pShapeWithStyle->m_pShapeRecords).Change().MoveTo(0, 0).Fill0(300).Line(10, 0).Line(0, 10);
    movie.Index();
    RemoveNotUsedStyles(&movie.doc);
    ASSERT_EQ(ArraysOf(tag), "43 ");

    CSWFStream out;
    ASSERT_TRUE(movie.doc.WriteSWF(&out));
    out.SetPosition(0);
    CSWF back(nullptr, NoItemStyle, false);
    ASSERT_TRUE(back.ReadSWF(&out));
    auto& read = *static_cast<CShapeTag*>(back.m_pTags->GetAt(0));
    EXPECT_EQ(ArraysOf(read), "43 ");
    EXPECT_EQ(Describe(*read.m_pShapeWithStyle->m_pShapeRecords), "S M0,0 f0:1 L10,0 L0,10");
}

// Reserved bits are ignored, and so is the miter limit unless the join is a miter. Width, end cap,
// join, the no-close flag and alpha all count. Styles carrying a fill are not reported equal even
// when built alike, and a plain style never equals an extended one.
TEST(CmpLineStyles, ExtendedStylesCompareWhatIsDrawn) {
    struct Case {
        const char* name;
        std::function<void(CLineStyle2Item&)> change;
        bool equal;
    };
    const Case cases[] = {
        {"same", [](CLineStyle2Item&) {}, true},
        {"reserved bits do not count", [](CLineStyle2Item& s) { s.m_Reserved = 3; }, true},
        {"width", [](CLineStyle2Item& s) { s.m_Width = 21; }, false},
        {"end cap", [](CLineStyle2Item& s) { s.m_EndCapStyle = 1; }, false},
        {"join", [](CLineStyle2Item& s) { s.m_JoinStyle = 1; }, false},
        {"no-close flag", [](CLineStyle2Item& s) { s.m_NoClose = true; }, false},
        {"miter limit without a miter join", [](CLineStyle2Item& s) { s.m_MiterLimitFactor = 3.0f; }, true},
        {"alpha", [](CLineStyle2Item& s) { s.m_pColor->m_Alpha = 254; }, false},
    };
    for (const Case& c : cases) {
        // Both styles start alike at width 20, then each case changes one field of b.
        CLineStyle2Item a(nullptr, 4), b(nullptr, 4);
        a.m_Width = b.m_Width = 20;
        c.change(b);
        EXPECT_EQ(CmpLineStyles(&a, &b), c.equal) << c.name;
    }
    CLineStyle2Item miterA(nullptr, 4), miterB(nullptr, 4);
    miterA.m_JoinStyle = miterB.m_JoinStyle = CLineStyle2Fields::MiterJoin;
    miterB.m_MiterLimitFactor = 3.0f;
    EXPECT_FALSE(CmpLineStyles(&miterA, &miterB));
    CLineStyle2Item filledA(nullptr, 4), filledB(nullptr, 4);
    filledA.SetHasFillFlag(true);
    filledB.SetHasFillFlag(true);
    EXPECT_FALSE(CmpLineStyles(&filledA, &filledB));
    CLineStyleItem plain(nullptr, 3);
    CLineStyle2Item extended(nullptr, 4);
    EXPECT_FALSE(CmpLineStyles(&plain, &extended));
}

// Colours of different kinds are unequal even with default channels, and alpha counts between two
// RGBA colours. Once alpha is back to 255 the pair compares equal, so the other defaults match,
// and changing blue makes them unequal again.
TEST(CmpColors, AlphaCountsOnlyWhenBothCarryIt) {
    CColorItem rgb(nullptr, 1), rgba(nullptr, 3), otherRgba(nullptr, 3);
    otherRgba.m_Alpha = 10;
    EXPECT_FALSE(CmpColors(&rgb, &rgba));
    EXPECT_FALSE(CmpColors(&rgba, &otherRgba));
    otherRgba.m_Alpha = 255;
    EXPECT_TRUE(CmpColors(&rgba, &otherRgba));
    otherRgba.m_Blue = 0;
    EXPECT_FALSE(CmpColors(&rgba, &otherRgba));
}

}  // namespace
