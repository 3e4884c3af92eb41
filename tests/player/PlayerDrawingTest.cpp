// The player draws hand-made movies exactly: every value is in whole pixels,
// so the pictures can be checked pixel for pixel.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <random>

#include "BasicTags.h"
#include "DisplayList.h"
#include "DrawnPictures.h"
#include "FillStyles.h"
#include "FixtureMovie.h"
#include "MoviePlayer.h"
#include "SWFStream.h"

namespace {

// White is also the stage background, so CountOf(image, White) counts the pixels that no shape
// covers.
const QColor Red(255, 0, 0), Blue(0, 0, 255), Green(0, 255, 0), White(255, 255, 255);

TEST(PlayerDrawing, RedSquareCoversExactlyItsPixels) {
    FixtureMovie movie(100, 80);
    movie.Place(1, movie.AddRectangles({{QRect(20, 10, 40, 30), Red}}));
    movie.ShowFrame();
    const QImage image = Draw(movie);
    ASSERT_EQ(image.size(), QSize(100, 80));
    EXPECT_TRUE(Filled(image, QRect(20, 10, 40, 30), Red));
    // Together the two counts account for all 8000 pixels, 1200 red and 6800 white, so no edge
    // pixel is blended.
    EXPECT_EQ(CountOf(image, Red), 40 * 30);
    EXPECT_EQ(CountOf(image, White), 100 * 80 - 40 * 30);
}

// Shapes of a thousand edges and more are drawn as pictures of their own:
// a grid of 300 squares in whole pixels covers exactly their pixels, and a
// shape of 3,000 edges that cross each other all over the stage draws in a
// fraction of the two seconds Qt's filling alone takes for it.
TEST(PlayerDrawing, BigShapesDrawExactlyAndFast) {
    FixtureMovie grid(200, 100);
    std::vector<std::vector<QPoint>> squares;
    for (int i = 0; i < 300; ++i) {
        // Each square is 2 pixels a side on a pitch of 4, with 30 to a row in 10 rows; the last
        // one, i = 299, starts at (10 + 4*29, 10 + 4*9) = (126, 46), the one checked below.
        const QPoint at(10 + 4 * (i % 30), 10 + 4 * (i / 30));
        // Each run ends on its start point, so every square is a closed contour of four edges,
        // 1200 edges in all.
        squares.push_back({at, at + QPoint(2, 0), at + QPoint(2, 2), at + QPoint(0, 2), at});
    }
    grid.Place(1, grid.AddEdgeRuns(squares, Red));
    grid.ShowFrame();
    const QImage cells = Draw(grid);
    EXPECT_EQ(CountOf(cells, Red), 300 * 4);
    EXPECT_EQ(CountOf(cells, White), 200 * 100 - 300 * 4);
    EXPECT_TRUE(Filled(cells, QRect(126, 46, 2, 2), Red));

    FixtureMovie crossing(550, 400);
    // The fixed seed makes the same walk, and so the same timing, on every run.
    std::mt19937 random(3);
    std::vector<QPoint> walk;
    for (int i = 0; i < 3000; ++i)
        walk.emplace_back(std::uniform_int_distribution(0, 550)(random), std::uniform_int_distribution(0, 400)(random));
    // Going back to the first point closes the walk into one contour of 3000 crossing edges.
    walk.push_back(walk.front());
    crossing.Place(1, crossing.AddEdgeRuns({walk}, Red));
    crossing.ShowFrame();
    QElapsedTimer timer;
    timer.start();
    const QImage crossed = Draw(crossing);
#ifndef TREVASSE_SANITIZED_BUILD
    EXPECT_LT(timer.elapsed(), 700);
#endif
    // At most a tenth of the 220,000 stage pixels, 22,000, may stay white under the crossing walk.
    EXPECT_LT(CountOf(crossed, White), 550 * 400 / 10);
}

TEST(PlayerDrawing, NestedContoursOfOneStyleLeaveAHole) {
    FixtureMovie movie(100, 100);
    // Both rectangles are red, so they share one fill style, and the inner contour cuts a hole:
    // 6400 - 1600 = 4800 red pixels.
    movie.Place(1, movie.AddRectangles({{QRect(10, 10, 80, 80), Red}, {QRect(30, 30, 40, 40), Red}}));
    movie.ShowFrame();
    const QImage image = Draw(movie);
    EXPECT_TRUE(Filled(image, QRect(30, 30, 40, 40), White));
    EXPECT_EQ(CountOf(image, Red), 80 * 80 - 40 * 40);
}

TEST(PlayerDrawing, EdgesGivingTheWrongSideStillCloseTheirArea) {
    // One rectangle from its top-left corner: a run down its left side and
    // a run round its other three sides, both with the fill on their left.
    FixtureMovie movie(60, 40);
    // The runs meet only at (10,10) and (10,30), and their left sides point to opposite sides of
    // the rectangle; the 40 x 20 area between them must still fill.
    movie.Place(1, movie.AddEdgeRuns({{{10, 10}, {10, 30}}, {{10, 10}, {50, 10}, {50, 30}, {10, 30}}}, Red));
    movie.ShowFrame();
    const QImage image = Draw(movie);
    EXPECT_TRUE(Filled(image, QRect(10, 10, 40, 20), Red));
    EXPECT_EQ(CountOf(image, Red), 40 * 20);
}

TEST(PlayerDrawing, FillsSharingAnEdgeLetNothingBelowShowThrough) {
    // The shared edge falls in the middle of a pixel column, which both
    // fills cover half: red and blue, no white from the background.
    FixtureMovie movie(40, 20);
    // A translation of 10 twips, half a pixel, moves the shared edge from x = 20 to x = 20.5, the
    // middle of pixel column 20.
    movie.Place(1, movie.AddSplitSquare(QRect(10, 5, 20, 10), Red, Blue)).m_pMatrix->m_TranslateX = 10;
    movie.ShowFrame();
    const QImage image = Draw(movie);
    // Rows 6 to 13 keep clear of the square's top and bottom edges at rows 5 and 15, which are
    // only partly covered.
    for (int y = 6; y < 14; ++y) {
        EXPECT_EQ(image.pixelColor(20, y).green(), 0) << y;
        // Green 0 means no white background mixed in, and red and blue above 64 mean that both
        // fills covered part of the pixel.
        EXPECT_GT(image.pixelColor(20, y).red(), 64) << y;
        EXPECT_GT(image.pixelColor(20, y).blue(), 64) << y;
    }
}

TEST(PlayerDrawing, PlacementMatrixScalesAndMoves) {
    FixtureMovie movie(100, 100);
    CPlaceObject2Tag& place = movie.Place(1, movie.AddRectangles({{QRect(0, 0, 10, 10), Blue}}), QPoint(30, 20));
    // The scale applies about the shape's origin before the move, so the 10 x 10 square becomes 20
    // x 30 at (30, 20).
    place.m_pMatrix->m_ScaleX = 2.0f;
    place.m_pMatrix->m_ScaleY = 3.0f;
    movie.ShowFrame();
    const QImage image = Draw(movie);
    EXPECT_TRUE(Filled(image, QRect(30, 20, 20, 30), Blue));
    EXPECT_EQ(CountOf(image, Blue), 20 * 30);
}

TEST(PlayerDrawing, ColorTransformsChangeFillColours) {
    struct Case {
        std::array<int32_t, 4> mult;
        std::array<int32_t, 4> add;
        QColor expected;
    };
    // Terms are in 256ths: 200*128/256 = 100, 100*128/256 = 50, 50*128/256 = 25; then red 0 + 255,
    // green 100 + 100, blue 50 + 0; then 200 + 100 = 300 and the like clamp to 255; alpha times 0
    // leaves the white stage.
    const Case cases[] = {
        {{128, 128, 128, 256}, {0, 0, 0, 0}, QColor(100, 50, 25)},
        {{0, 256, 256, 256}, {255, 100, 0, 0}, QColor(255, 200, 50)},
        {{256, 256, 256, 256}, {100, 200, 250, 0}, QColor(255, 255, 255)},  // clamped
        {{256, 256, 256, 0}, {0, 0, 0, 0}, White},                          // transparent
    };
    for (const Case& c : cases) {
        FixtureMovie movie(20, 20);
        CPlaceObject2Tag& place = movie.Place(1, movie.AddRectangles({{QRect(0, 0, 10, 10), QColor(200, 100, 50)}}));
        place.SetHasColorTransform(true);
        CCXFormItem& cx = *place.m_pColorTransform;
        cx.m_HasAlpha = true;
        std::tie(cx.m_RedMultTerm, cx.m_GreenMultTerm, cx.m_BlueMultTerm, cx.m_AlphaMultTerm) =
            std::tuple(c.mult[0], c.mult[1], c.mult[2], c.mult[3]);
        std::tie(cx.m_RedAddTerm, cx.m_GreenAddTerm, cx.m_BlueAddTerm, cx.m_AlphaAddTerm) =
            std::tuple(c.add[0], c.add[1], c.add[2], c.add[3]);
        movie.ShowFrame();
        const QImage image = Draw(movie);
        EXPECT_TRUE(Filled(image, QRect(0, 0, 10, 10), c.expected)) << c.expected.name().toStdString();
    }
}

TEST(PlayerDrawing, ClipLayerMasksOnlyTheDepthsItCovers) {
    FixtureMovie movie(100, 100);
    const uint16_t mask = movie.AddRectangles({{QRect(20, 20, 40, 40), Green}});
    const uint16_t blue = movie.AddRectangles({{QRect(0, 0, 100, 100), Blue}});
    const uint16_t red = movie.AddRectangles({{QRect(0, 0, 10, 10), Red}});
    // Clip depth 2 makes the green mask clip depth 2 alone: blue shows only inside the mask's 40 x
    // 40, red at depth 3 is drawn whole, and the mask itself never shows.
    movie.Place(1, mask, {}, 2);
    movie.Place(2, blue);
    movie.Place(3, red);
    movie.ShowFrame();
    const QImage image = Draw(movie);
    EXPECT_TRUE(Filled(image, QRect(20, 20, 40, 40), Blue));
    EXPECT_EQ(CountOf(image, Blue), 40 * 40);
    EXPECT_EQ(CountOf(image, Red), 10 * 10);
    EXPECT_EQ(CountOf(image, Green), 0);
}

TEST(PlayerDrawing, LineStyleStrokesItsWidthWithRoundCaps) {
    FixtureMovie movie(100, 100);
    // 80 twips is 4 pixels, centred on y = 50, which covers rows 48 to 51.
    movie.Place(1, movie.AddLine(QPoint(10, 50), QPoint(90, 50), 80, Blue));
    movie.ShowFrame();
    const QImage image = Draw(movie);
    EXPECT_TRUE(Filled(image, QRect(10, 48, 80, 4), Blue));
    // Rows 46, 47 and 52, next to the stroke, are left unchecked.
    EXPECT_TRUE(Filled(image, QRect(0, 0, 100, 46), White));
    EXPECT_TRUE(Filled(image, QRect(0, 53, 100, 47), White));
    // The round caps reach half the width beyond each end.
    EXPECT_EQ(image.pixelColor(9, 50), Blue);
    // A cap of half the width reaches 2 pixels, to x = 8, so x = 9 is blue and x = 6 lies beyond.
    EXPECT_EQ(image.pixelColor(6, 50), White);
}

TEST(PlayerDrawing, LinearGradientRunsAcrossItsSquare) {
    FixtureMovie movie(256, 10);
    movie.Place(1, movie.AddFilledRectangle(QRect(0, 0, 256, 10), [](CFillStyleItem& fill) {
        // 0x10 makes this a linear gradient fill, whose own object the fill then holds.
        fill.SetFillStyle(0x10);
        auto* gradient = static_cast<CFillGradientItem*>(fill.m_pFillStyleObject);
        // The gradient square of 32768 twips mapped onto the 256 pixels.
        gradient->m_pMatrix->m_ScaleX = gradient->m_pMatrix->m_ScaleY = 256.0f * 20 / 32768;
        gradient->m_pMatrix->m_TranslateX = 128 * 20;
        // Stops of black at ratio 0 and white at 255 make each pixel's red level about its x, and
        // never falling left to right.
        for (const uint8_t ratio : {0, 255}) {
            gradient->m_pGradient->Add(0);
            auto* stop =
                static_cast<CGradRecordItem*>(gradient->m_pGradient->GetAt(gradient->m_pGradient->GetSize() - 1));
            stop->m_Ratio = ratio;
            stop->m_pColor->m_Red = stop->m_pColor->m_Green = stop->m_pColor->m_Blue = ratio;
        }
    }));
    movie.ShowFrame();
    const QImage image = Draw(movie);
    int previous = -1;
    for (int x = 0; x < 256; ++x) {
        const int level = image.pixelColor(x, 5).red();
        EXPECT_NEAR(level, x, 2) << "at x " << x;
        EXPECT_GE(level, previous);
        previous = level;
    }
}

TEST(PlayerDrawing, BitmapFillsClipOrTileTheirPicture) {
    const struct {
        uint8_t fillType;
        int shapeSide;
        QPoint repeated;  // a pixel that shows the top left picture pixel again, when tiled
    } cases[] = {{0x43, 20, {-1, -1}}, {0x42, 40, {25, 5}}};
    for (const auto& c : cases) {
        FixtureMovie movie(40, 40);
        const uint16_t bitmap = movie.AddBitmap(2, 2, {Red, Green, Blue, White});
        movie.Place(1, movie.AddFilledRectangle(QRect(0, 0, c.shapeSide, c.shapeSide), [&](CFillStyleItem& fill) {
            fill.SetFillStyle(c.fillType);
            auto* bitmapFill = static_cast<CFillBitMapItem*>(fill.m_pFillStyleObject);
            bitmapFill->m_BitmapID = bitmap;
            // Each picture pixel covers 10 x 10 stage pixels.
            bitmapFill->m_pMatrix->m_ScaleX = bitmapFill->m_pMatrix->m_ScaleY = 200.0f;
        }));
        movie.ShowFrame();
        const QImage image = Draw(movie);
        EXPECT_TRUE(Filled(image, QRect(0, 0, 10, 10), Red)) << int(c.fillType);
        EXPECT_TRUE(Filled(image, QRect(10, 0, 10, 10), Green)) << int(c.fillType);
        EXPECT_TRUE(Filled(image, QRect(0, 10, 10, 10), Blue)) << int(c.fillType);
        EXPECT_TRUE(Filled(image, QRect(10, 10, 10, 10), White)) << int(c.fillType);
        if (c.repeated.x() >= 0) {
            EXPECT_EQ(image.pixelColor(c.repeated), Red);
        }
    }
}

TEST(PlayerDrawing, MorphShapesBlendEdgesAndColoursAtTheirRatio) {
    const struct {
        uint16_t ratio;
        QRect area;
        QColor color;
    } cases[] = {{0, QRect(0, 0, 10, 10), Red},
                 {65535, QRect(20, 0, 10, 10), Blue},
                 {32768, QRect(10, 0, 10, 10), QColor(127, 0, 128)}};
    for (const auto& c : cases) {
        FixtureMovie movie(30, 10);
        CPlaceObject2Tag& place = movie.Place(1, movie.AddMorph(QRect(0, 0, 10, 10), QRect(20, 0, 10, 10), Red, Blue));
        place.m_PlaceFlagHasRatio = true;
        place.m_Ratio = c.ratio;
        movie.ShowFrame();
        const QImage image = Draw(movie);
        EXPECT_TRUE(Filled(image, c.area, c.color)) << "ratio " << c.ratio;
        // The square stays 10 x 10 at every ratio, so 100 of the 300 pixels are covered.
        EXPECT_EQ(CountOf(image, White), 300 - 100) << "ratio " << c.ratio;
    }
}

TEST(PlayerDrawing, ButtonsShowTheirUpState) {
    FixtureMovie movie(10, 10);
    const uint16_t red = movie.AddRectangles({{QRect(0, 0, 10, 10), Red}});
    const uint16_t blue = movie.AddRectangles({{QRect(0, 0, 10, 10), Blue}});
    // With no pointer over the button, only its up state, red, shows.
    movie.Place(1, movie.AddButton(red, blue));
    movie.ShowFrame();
    EXPECT_EQ(CountOf(Draw(movie), Red), 100);
}

TEST(PlayerDrawing, BlendModesComposeWithWhatIsBelow) {
    const struct {
        uint8_t mode;
        QColor over;  // red drawn over grey
    } cases[] = {{0, Red},
                 {3, QColor(128, 0, 0)},
                 {4, QColor(255, 128, 128)},
                 {5, QColor(255, 128, 128)},
                 {6, QColor(128, 0, 0)},
                 {8, QColor(255, 128, 128)}};
    for (const auto& c : cases) {
        FixtureMovie movie(20, 10);
        movie.Place(1, movie.AddRectangles({{QRect(0, 0, 10, 10), QColor(128, 128, 128)}}));
        movie.PlaceBlended(2, movie.AddRectangles({{QRect(0, 0, 20, 10), Red}}), c.mode);
        movie.ShowFrame();
        const QImage image = Draw(movie);
        // Only the left half lies over the grey, so only it is checked.
        EXPECT_TRUE(Filled(image, QRect(0, 0, 10, 10), c.over)) << "mode " << int(c.mode);
    }
}

TEST(PlayerDrawing, StaticTextDrawsItsGlyphOutlines) {
    FixtureMovie movie(40, 20);
    // Glyphs 10 pixels high on a baseline 15 pixels down, from 5 pixels in.
    movie.Place(1, movie.AddText(movie.AddSquareFont(), 200, Blue, 100, 300, 3));
    movie.ShowFrame();
    const QImage image = Draw(movie);
    EXPECT_TRUE(Filled(image, QRect(5, 5, 30, 10), Blue));
    EXPECT_EQ(CountOf(image, Blue), 30 * 10);
}

TEST(PlayerDrawing, VideoFrameFillsItsStreamArea) {
    FixtureMovie movie(40, 30);
    // 16 x 8 fits in one block; the 10-pixel move gives the area (10, 10, 16, 8).
    movie.Place(1, movie.AddScreenVideo(16, 8, Blue), QPoint(10, 10));
    movie.ShowFrame();
    const QImage image = Draw(movie);
    EXPECT_TRUE(Filled(image, QRect(10, 10, 16, 8), Blue));
    EXPECT_EQ(CountOf(image, Blue), 16 * 8);
}

// Frame 2 places blue over red at depth 1, as a move naming blue or as a
// new placement: only a move swaps the character, and only between
// characters of one kind (here shapes), never sprites.
TEST(PlayerDrawing, PlacingOnAnOccupiedDepthFollowsTheCharacterKinds) {
    struct Case {
        bool redSprite;
        bool blueSprite;
        bool move;
        QColor shown;
    };
    // Of the five cases, only a move from one shape to another shows blue.
    for (const Case& c : {Case{false, false, true, Blue}, Case{true, false, true, Red}, Case{false, true, true, Red},
                          Case{true, true, true, Red}, Case{false, false, false, Red}}) {
        SCOPED_TRACE(testing::Message() << c.redSprite << c.blueSprite << c.move);
        FixtureMovie movie(10, 10);
        const auto character = [&movie](const QColor& color, bool sprite) {
            const uint16_t shape = movie.AddRectangles({{QRect(0, 0, 10, 10), color}});
            if (!sprite) return shape;
            const uint16_t id = movie.BeginSprite();
            movie.Place(1, shape);
            movie.ShowFrame();
            movie.EndSprite();
            return id;
        };
        const uint16_t red = character(Red, c.redSprite), blue = character(Blue, c.blueSprite);
        movie.Place(1, red);
        movie.ShowFrame();
        movie.Place(1, blue).m_PlaceFlagMove = c.move;
        movie.Stop();
        // The Stop in frame 2 keeps the root on that frame instead of going back to frame 1.
        movie.ShowFrame();
        const QImage image = Draw(movie, 2);
        EXPECT_EQ(image.pixelColor(5, 5), c.shown);
    }
}

TEST(PlayerDrawing, SpritesPlayTheirOwnTimelinesAndStopHoldsTheRoot) {
    FixtureMovie movie(30, 10);
    const uint16_t red = movie.AddRectangles({{QRect(0, 0, 10, 10), Red}});
    const uint16_t blue = movie.AddRectangles({{QRect(0, 0, 10, 10), Blue}});
    const uint16_t green = movie.AddRectangles({{QRect(20, 0, 10, 10), Green}});
    const uint16_t sprite = movie.BeginSprite();
    movie.Place(1, red);
    movie.ShowFrame();
    movie.Remove(1);
    movie.Place(1, blue);
    movie.ShowFrame();
    movie.EndSprite();
    movie.Place(1, sprite);
    movie.ShowFrame();
    movie.Stop();
    movie.ShowFrame();
    movie.Place(2, green);
    movie.ShowFrame();
    const struct {
        int frame;
        QColor sprite;
    } cases[] = {{1, Red}, {2, Blue}, {3, Red}, {4, Blue}, {1, Red}};
    MoviePlayer player;
    ASSERT_TRUE(player.Load(movie.Bytes()));
    for (const auto& c : cases) {
        player.GoToFrame(c.frame);
        const QImage image = player.Render().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image.pixelColor(5, 5), c.sprite) << "frame " << c.frame;
        EXPECT_EQ(CountOf(image, Green), 0) << "frame " << c.frame;
    }
}

TEST(PlayerDrawing, DamagedOrOddMoviesDrawWhatTheyCan) {
    FixtureMovie movie(40, 40);
    movie.Place(1, movie.AddRectangles({{QRect(0, 0, 20, 20), Red}}));
    movie.ShowFrame();
    const std::vector<uint8_t> whole = movie.Bytes();
    // Every third length from 0 bytes up must give either no picture or the full 40 x 40 stage,
    // after going to frame 5 of a one-frame movie.
    for (size_t cut = 0; cut < whole.size(); cut += 3) {
        MoviePlayer player;
        player.Load(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)));
        player.GoToFrame(5);
        const QImage image = player.Render();
        EXPECT_TRUE(image.isNull() || image.size() == QSize(40, 40)) << "cut at " << cut;
    }

    const struct {
        int width;
        int height;
        QSize expected;
    } stages[] = {{0, 40, QSize()}, {65535, 65535, QSize(4096, 4096)}, {65535, 10, QSize(4096, 1)}};
    for (const auto& stage : stages) {
        FixtureMovie odd(stage.width, stage.height);
        odd.ShowFrame();
        MoviePlayer player;
        ASSERT_TRUE(player.Load(odd.Bytes()));
        EXPECT_EQ(player.StageSize(), stage.expected) << stage.width << " x " << stage.height;
    }
}

TEST(PlayerDrawing, PlacementsWithDamagedClipActionsArePlacedWithoutThem) {
    FixtureMovie movie(20, 20);
    const uint16_t red = movie.AddRectangles({{QRect(0, 0, 10, 10), Red}});
    // A PlaceObject2 of the square at depth 1 whose clip actions stop short,
    // which the reader keeps as bytes.
    const std::vector<uint8_t> body{0x86, 1, 0, static_cast<uint8_t>(red), static_cast<uint8_t>(red >> 8), 0, 0, 0};
    // As an unknown tag, the body is written out as given, even though its clip actions are short.
    auto* place = new CUnKnownTag();
    place->m_Code = 26;
    CSWFStream bytes;
    bytes.WriteBuf(body.data(), static_cast<uint32_t>(body.size()));
    place->m_pData->SetData(&bytes);
    movie.m_Movie.m_pTags->Append(place);
    movie.ShowFrame();
    // The square still shows at depth 1, placed without its clip actions.
    EXPECT_EQ(Draw(movie).pixelColor(5, 5), Red);
}

}  // namespace
