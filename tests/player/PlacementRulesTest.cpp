// Placements on depths that are taken, as players treat them: a new
// placement there is ignored, and a moved one swaps its character only for
// one of the same kind.
#include <gtest/gtest.h>

#include <QImage>

#include "DisplayList.h"
#include "FixtureMovie.h"
#include "MoviePlayer.h"

namespace {

const QColor Red(255, 0, 0), Blue(0, 0, 255);

// Frame 1 places the first character on depth 1, and frame 2 places the second there, either fresh
// or with the move flag; only a move from one shape to another changes the pixel from red to blue.
TEST(PlacementRules, TakenDepthsKeepTheirCharacterUnlessSwappedForItsKind) {
    enum class Second { FreshPlacement, MoveToShape, MoveToSprite };
    const struct {
        const char* name;
        bool spriteFirst;
        Second second;
        QColor shown;
    } cases[] = {
        {"a new placement on a taken depth is ignored", false, Second::FreshPlacement, Red},
        {"a shape swaps for a shape", false, Second::MoveToShape, Blue},
        {"a shape stays when moved to a sprite", false, Second::MoveToSprite, Red},
        {"a sprite stays when moved to a shape", true, Second::MoveToShape, Red},
    };
    // Each case builds its own movie, because every builder call appends tags to the same movie.
    for (const auto& c : cases) {
        FixtureMovie movie(10, 10);
        const uint16_t red = movie.AddRectangles({{QRect(0, 0, 10, 10), Red}});
        const uint16_t blue = movie.AddRectangles({{QRect(0, 0, 10, 10), Blue}});
        // The sprite is built before any root placement, because between BeginSprite and EndSprite
        // the builder appends Place and ShowFrame to the sprite's timeline instead of the root's.
        const auto spriteOf = [&](uint16_t shape) {
            const uint16_t sprite = movie.BeginSprite();
            movie.Place(1, shape);
            movie.ShowFrame();
            movie.EndSprite();
            return sprite;
        };
        const uint16_t first = c.spriteFirst ? spriteOf(red) : red;
        const uint16_t second = c.second == Second::MoveToSprite ? spriteOf(blue) : blue;
        movie.Place(1, first);
        movie.ShowFrame();
        CPlaceObject2Tag& place = movie.Place(1, second);
        // With the flag left false, frame 2 holds a second new placement on depth 1, which is
        // taken, so red stays.
        place.m_PlaceFlagMove = c.second != Second::FreshPlacement;
        movie.ShowFrame();
        MoviePlayer player;
        ASSERT_TRUE(player.Load(movie.Bytes()));
        // Frames count from 1 here, so this draws the frame after the second placement.
        player.GoToFrame(2);
        EXPECT_EQ(player.Render().pixelColor(5, 5), c.shown) << c.name;
    }
}

}  // namespace
