// Coordinate precision of fonts: glyphs and layout scaled, texts
// compensated, fonts the pass cannot follow left alone, and factors kept to
// what the fields hold.
#include <gtest/gtest.h>

#include "AssetTags.h"
#include "EditTextTag.h"
#include "FontPrecision.h"
#include "FontTables.h"
#include "FontTags.h"
#include "PrecisionFixtures.h"
#include "TextTags.h"

namespace {

// A font of the tag code's class with one glyph: a move to (0, 0) and a
// straight edge of `length`; DefineFont2 and DefineFont3 get a layout with
// an advance of 1000.
CDefineFontTag& Font(TestMovie& movie, uint16_t code, uint16_t id, int32_t length = 100) {
    // The tag code picks the font class; for every code but 10 the casts below treat the returned
    // tag as a CDefineFont2Tag, and the DefineFont3 cases with code 75 go through the same cast.
    auto& font = movie.Add<CDefineFontTag>(code);
    font.m_FontID = id;
    font.m_pGlyphShapeTable->Add(0);
    auto& glyph = *static_cast<CShapeItem*>(font.m_pGlyphShapeTable->GetAt(0));
    // At the default length, Glyph reads this single glyph back as "S M0,0 f1:1 L100,0", the
    // string the cases compare against after scaling.
    Records(glyph).Change().MoveTo(0, 0).Fill1(1).Line(length, 0);
    // Code 10 gets no code table and no layout, so the tests skip Advance and the ascent for it.
    if (code != 10) {
        auto& font2 = static_cast<CDefineFont2Tag&>(font);
        font2.m_pCodeTable->GetData()->WriteU8('a');
        font2.SetFontFlagsHasLayout(true);
        font2.m_FontAscent = 800;
        // This is one advance for the one glyph. Advance reads it back, and the cases expect 1000
        // times the factor, so 500 at a factor of 0.5.
        font2.m_pFontAdvancedTable->GetData()->WriteS16(1000);
    }
    return font;
}

std::string Glyph(CDefineFontTag& font) {
    return Describe(*static_cast<CShapeItem*>(font.m_pGlyphShapeTable->GetAt(0)));
}

int16_t Advance(CDefineFontTag& font) {
    const uint8_t* bytes = static_cast<CDefineFont2Tag&>(font).m_pFontAdvancedTable->GetData()->GetData();
    // The two bytes are read little-endian as a signed 16-bit value, so an advance of 500 comes
    // back from the bytes 0xF4, 0x01.
    return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}

// A static text whose one record sets `font` at `height`, showing glyph 0.
CTextRecordType1Item& Text(TestMovie& movie, uint16_t id, uint16_t font, uint16_t height) {
    auto& text = movie.Add<CTextTag>(11);
    text.m_CharacterID = id;
    // A style record that names the font and height comes first, and a glyph record with index 0
    // follows it, so the text really draws the font's glyph.
    auto* style = new CTextRecordType1Item(&movie.doc, text.m_Style);
    style->m_TextRecordType = true;
    style->m_StyleFlagsHasFont = true;
    style->m_FontID = font;
    style->m_TextHeight = height;
    text.m_pTextRecords->Append(style);
    auto* glyphs = new CTextRecordType0Item(&movie.doc, text.m_Style);
    glyphs->Add(0);
    text.m_pTextRecords->Append(glyphs);
    // The style record is returned because it holds the height that the pass compensates.
    return *style;
}

CDefineEditTextTag& EditText(TestMovie& movie, uint16_t id, uint16_t font, uint16_t height, bool outlines, bool html) {
    auto& edit = movie.Add<CDefineEditTextTag>(37);
    edit.m_CharacterID = id;
    edit.m_HasFont = true;
    edit.m_FontID = font;
    edit.m_FontHeight = height;
    edit.m_UseOutlines = outlines;
    edit.m_HTML = html;
    // These layout values, one of them negative, are ones the edit text test expects to stay
    // unchanged after scaling.
    edit.m_HasLayout = true;
    edit.m_LeftMargin = 40;
    edit.m_Indent = 20;
    edit.m_Leading = -30;
    return edit;
}

TEST(FontPrecision, GlyphsLayoutAndTextsFollowTheFactor) {
    struct Case {
        const char* name;
        uint16_t code;
        double ratio;
        bool heuristic;
        const char* glyph;
        double factor;
        uint16_t height;  // of the text of height 240
    };
    // At factor 0.5 the glyph edge halves from 100 to 50 twips and the text of height 240 doubles
    // to 480, so 240 × 2 × 0.5 draws as before. At ratio 0 nothing changes.
    const Case cases[] = {
        {"ratio 0", 48, 0, false, "S M0,0 f1:1 L100,0", 1.0, 240},
        {"DefineFont2 at ratio 1", 48, 1, false, "S M0,0 f1:1 L50,0", 0.5, 480},
        {"DefineFont3 at ratio 1", 75, 1, false, "S M0,0 f1:1 L50,0", 0.5, 480},
        {"DefineFont2 under the heuristic", 48, 1, true, "S M0,0 f1:1 L50,0", 0.5, 480},
        // Text heights 240 and 350 at ratio 0: factor 350/700.
        {"DefineFont under the heuristic", 10, 0, true, "S M0,0 f1:1 L50,0", 0.5, 480},
    };
    for (const Case& c : cases) {
        TestMovie movie;
        CDefineFontTag& font = Font(movie, c.code, 1);
        CTextRecordType1Item& small = Text(movie, 2, 1, 240);
        // A second text uses the same font at 350. Its height matters only to the heuristic case
        // described by the note in the table.
        Text(movie, 3, 1, 350);
        // Index runs after all tags are added and before the pass, in every test here.
        movie.Index();
        OptimizeFonts(&movie.doc, c.ratio, c.heuristic);
        EXPECT_EQ(Glyph(font), c.glyph) << c.name;
        EXPECT_DOUBLE_EQ(font.m_Factor, c.factor) << c.name;
        EXPECT_EQ(small.m_TextHeight, c.height) << c.name;
        if (c.code != 10) {
            // Layout follows the glyphs: at factor 0.5 the advance goes from 1000 to 500 and the
            // ascent from 800 to 400.
            EXPECT_EQ(Advance(font), static_cast<int16_t>(1000 * c.factor)) << c.name;
            EXPECT_EQ(static_cast<CDefineFont2Tag&>(font).m_FontAscent, static_cast<int16_t>(800 * c.factor));
        }
        // The scaled font and the compensated texts must still write and read back.
        ExpectWritesAndReadsBack(movie.doc);
    }
}

TEST(FontPrecision, HeuristicFactorsOfDefineFonts) {
    // Unused: the ratio's factor. Used at 1400 twips at ratio 0: the
    // heuristic's 2 would only add bytes, so the glyphs stay.
    struct Case {
        uint16_t height;  // 0: no text
        double factor;
    };
    // Height 0 means the font has no text. That case runs at ratio 1, while the used font runs at
    // ratio 0, as the call below picks.
    for (const Case& c : {Case{0, 0.5}, Case{1400, 1.0}}) {
        TestMovie movie;
        CDefineFontTag& font = Font(movie, 10, 1);
        if (c.height != 0) Text(movie, 2, 1, c.height);
        movie.Index();
        OptimizeFonts(&movie.doc, c.height != 0 ? 0 : 1, true);
        EXPECT_DOUBLE_EQ(font.m_Factor, c.factor) << c.height;
    }
}

TEST(FontPrecision, EditTextsKeepTheirLayoutAndFollowOnlyWithOutlines) {
    TestMovie movie;
    Font(movie, 48, 1);
    CDefineEditTextTag& outlined = EditText(movie, 2, 1, 200, true, false);
    CDefineEditTextTag& device = EditText(movie, 3, 1, 200, false, false);
    movie.Index();
    // Ratio 1 halves the font as in the first test. The outlined edit text therefore doubles from
    // 200 to 400, while the one without outlines keeps 200.
    OptimizeFonts(&movie.doc, 1, false);
    EXPECT_EQ(outlined.m_FontHeight, 400);
    EXPECT_EQ(device.m_FontHeight, 200);
    EXPECT_EQ(outlined.m_LeftMargin, 40);
    EXPECT_EQ(outlined.m_Indent, 20);
    EXPECT_EQ(outlined.m_Leading, -30);
}

// Fonts whose glyphs may be drawn where no compensated height reaches.
TEST(FontPrecision, FontsDrawnAtUnseenSizesKeepTheirPrecision) {
    struct Case {
        const char* name;
        std::function<void(TestMovie&)> add;
    };
    // Each case adds one tag to a movie whose font would otherwise be halved at ratio 1, and the
    // test expects glyph, factor and text height to stay unchanged. The markup case keeps font 1
    // even though its edit text refers to id 9.
    const Case cases[] = {
        {"used by an HTML edit text", [](TestMovie& m) { EditText(m, 4, 1, 200, true, true); }},
        {"named by an HTML edit text's markup", [](TestMovie& m) { EditText(m, 4, 9, 200, true, true); }},
        {"exported",
         [](TestMovie& m) {
             auto& exported = m.Add<CExportAssetsTag>(56);
             exported.m_pAssets->Add(0);
             static_cast<CAssetItem*>(exported.m_pAssets->GetAt(0))->m_ID = 1;
         }},
        {"defined twice", [](TestMovie& m) { Font(m, 48, 1); }},
    };
    for (const Case& c : cases) {
        TestMovie movie;
        CDefineFontTag& font = Font(movie, 48, 1);
        CTextRecordType1Item& text = Text(movie, 2, 1, 240);
        // The extra tag comes after the font and text, so "defined twice" puts the second font of
        // id 1 later in the tag list.
        c.add(movie);
        movie.Index();
        OptimizeFonts(&movie.doc, 1, false);
        EXPECT_EQ(Glyph(font), "S M0,0 f1:1 L100,0") << c.name;
        EXPECT_DOUBLE_EQ(font.m_Factor, 1.0) << c.name;
        EXPECT_EQ(text.m_TextHeight, 240) << c.name;
    }
}

TEST(FontPrecision, CompensatedHeightsStayWithin16Bits) {
    // Height 60000 divided by 0.5 would wrap: the factor stays near 1.
    TestMovie movie;
    CDefineFontTag& font = Font(movie, 48, 1);
    CTextRecordType1Item& text = Text(movie, 2, 1, 60000);
    movie.Index();
    OptimizeFonts(&movie.doc, 1, false);
    // 60000 / 65535 ≈ 0.9155 is the smallest factor whose compensated height, 60000 divided by it,
    // still fits in 65535. The factor must also stay below 0.95, so the font still shrinks.
    EXPECT_GE(font.m_Factor, 60000.0 / 65535);
    EXPECT_LT(font.m_Factor, 0.95);
    // The height grows, so compensation still happens at the reduced factor.
    EXPECT_GT(text.m_TextHeight, 60000);
    ExpectWritesAndReadsBack(movie.doc);
}

}  // namespace
