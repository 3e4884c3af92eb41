// The player draws text exactly where the glyphs are whole pixels: square
// glyphs one em wide, so every glyph covers a square of the text's height.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "DrawnPictures.h"
#include "EditTextTag.h"
#include "FixtureMovie.h"

namespace {

const QColor Black(0, 0, 0), Blue(0, 0, 255), White(255, 255, 255);

// Glyphs of 10 pixels: the first baseline lies two pixels and one ascent
// (the em) below the top of the bounds, the text two pixels in from the
// side it is aligned to.
TEST(TextDrawing, EditTextPlacesEmbeddedGlyphsByAlignment) {
    struct Case {
        bool font3;
        uint8_t align;
        int left;
    };
    for (const Case& c : {Case{false, 0, 12}, Case{true, 0, 12}, Case{false, 1, 32}, Case{true, 2, 22}}) {
        SCOPED_TRACE(testing::Message() << "font3 " << c.font3 << " align " << int(c.align));
        FixtureMovie movie(80, 40);
        CDefineEditTextTag& text =
            movie.AddEditText(QRect(10, 10, 44, 20), movie.AddSquareFont2(c.font3, 'A'), 200, "AA");
        text.m_HasLayout = true;
        text.m_Align = c.align;
        movie.Place(1, text.m_CharacterID);
        movie.ShowFrame();
        const QImage image = Draw(movie);
        EXPECT_TRUE(Filled(image, QRect(c.left, 12, 20, 10), Black));
        EXPECT_EQ(CountOf(image, Black), 200);
    }
}

TEST(TextDrawing, WordWrapBreaksAtSpacesAndLeadingSeparatesLines) {
    FixtureMovie movie(60, 60);
    CDefineEditTextTag& text = movie.AddEditText(QRect(10, 10, 29, 40), movie.AddSquareFont2(false, 'A'), 200, "AA AA");
    text.m_WordWrap = text.m_Multiline = true;
    text.m_HasLayout = true;
    text.m_Leading = 40;
    movie.Place(1, text.m_CharacterID);
    movie.ShowFrame();
    const QImage image = Draw(movie);
    EXPECT_TRUE(Filled(image, QRect(12, 12, 20, 10), Black));
    EXPECT_TRUE(Filled(image, QRect(12, 24, 20, 10), Black));
    EXPECT_EQ(CountOf(image, Black), 400);
}

TEST(TextDrawing, EditTextIsClippedToItsBounds) {
    FixtureMovie movie(80, 40);
    const uint16_t id =
        movie.AddEditText(QRect(10, 10, 30, 20), movie.AddSquareFont2(false, 'A'), 200, "AAAAA").m_CharacterID;
    movie.Place(1, id);
    movie.ShowFrame();
    const QImage image = Draw(movie);
    EXPECT_TRUE(Filled(image, QRect(12, 12, 28, 10), Black));
    EXPECT_EQ(CountOf(image, Black), 280);
}

// Character references are decoded; one that is not known shows as it is,
// in glyphs this font does not have.
TEST(TextDrawing, HtmlSpansTakeTheirColourAndParagraphAlignment) {
    FixtureMovie movie(80, 40);
    CDefineEditTextTag& text =
        movie.AddEditText(QRect(10, 10, 44, 20), movie.AddSquareFont2(true, 'A'), 200,
                          R"(<p align="right"><font color="#0000ff">&#65;</font>&#x41;&bogus;</p>)");
    text.m_HTML = true;
    movie.Place(1, text.m_CharacterID);
    movie.ShowFrame();
    const QImage image = Draw(movie);
    EXPECT_TRUE(Filled(image, QRect(32, 12, 10, 10), Blue));
    EXPECT_TRUE(Filled(image, QRect(42, 12, 10, 10), Black));
    EXPECT_EQ(CountOf(image, Blue) + CountOf(image, Black), 200);
}

TEST(TextDrawing, BorderDrawsAWhiteBoxInABlackLineOnTheBoundsPixels) {
    FixtureMovie movie(40, 30);
    movie.Place(1, movie.AddRectangles({{QRect(0, 0, 40, 30), Blue}}));
    CDefineEditTextTag& text = movie.AddEditText(QRect(10, 10, 20, 10), 0, 200, "");
    text.m_Border = true;
    movie.Place(2, text.m_CharacterID);
    movie.ShowFrame();
    const QImage image = Draw(movie);
    EXPECT_TRUE(Filled(image, QRect(11, 11, 19, 9), White));
    for (const QRect& side : {QRect(10, 10, 21, 1), QRect(10, 20, 21, 1), QRect(10, 10, 1, 11), QRect(30, 10, 1, 11)})
        EXPECT_TRUE(Filled(image, side, Black));
    EXPECT_EQ(CountOf(image, Black), 60);
    EXPECT_EQ(CountOf(image, Blue), 40 * 30 - 21 * 11);
}

TEST(TextDrawing, SystemFontTextDrawsInsideItsBounds) {
    int argc = 1;
    char name[] = "player_tests";
    char* argv[] = {name, nullptr};
    const QGuiApplication application(argc, argv);  // for the system's fonts
    FixtureMovie movie(100, 40);
    // A font without outlines to use: the text draws with a system font.
    CDefineEditTextTag& text = movie.AddEditText(QRect(10, 10, 60, 20), movie.AddSquareFont2(false, 'A'), 240, "Text");
    text.m_UseOutlines = false;
    movie.Place(1, text.m_CharacterID);
    movie.ShowFrame();
    const QImage image = Draw(movie);
    const int inside = 60 * 20 - CountOf(image.copy(QRect(10, 10, 60, 20)), White);
    EXPECT_GT(inside, 20);
    EXPECT_EQ(100 * 40 - CountOf(image, White), inside);
}

}  // namespace
