// Placements as players treat them: a new placement on a taken depth is
// ignored, a moved one swaps its character only for one of the same kind, and
// an opaque background fills the object's bounds.
#include <gtest/gtest.h>

#include <QImage>
#include <tuple>

#include "ColorItem.h"
#include "DisplayList.h"
#include "FixtureMovie.h"
#include "MoviePlayer.h"

namespace {

const QColor Red(255, 0, 0), Blue(0, 0, 255);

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
    for (const auto& c : cases) {
        FixtureMovie movie(10, 10);
        const uint16_t red = movie.AddRectangles({{QRect(0, 0, 10, 10), Red}});
        const uint16_t blue = movie.AddRectangles({{QRect(0, 0, 10, 10), Blue}});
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
        place.m_PlaceFlagMove = c.second != Second::FreshPlacement;
        movie.ShowFrame();
        MoviePlayer player;
        ASSERT_TRUE(player.Load(movie.Bytes()));
        player.GoToFrame(2);
        EXPECT_EQ(player.Render().pixelColor(5, 5), c.shown) << c.name;
    }
}

TEST(PlacementRules, OpaqueBackgroundsFillTheBoundsBehindTheObject) {
    FixtureMovie movie(10, 10);
    // A blue frame around a hole.
    const uint16_t frame = movie.AddRectangles({{QRect(0, 0, 10, 10), Blue}, {QRect(3, 3, 4, 4), Blue}});
    CPlaceObject3Tag& place = movie.PlaceBlended(1, frame, 0);
    place.SetHasBackgroundColor(true);
    std::tie(place.m_pBackgroundColor->m_Red, place.m_pBackgroundColor->m_Green, place.m_pBackgroundColor->m_Blue) =
        std::tuple(255, 0, 0);
    movie.ShowFrame();
    MoviePlayer player;
    ASSERT_TRUE(player.Load(movie.Bytes()));
    const QImage image = player.Render();
    EXPECT_EQ(image.pixelColor(5, 5), Red);
    EXPECT_EQ(image.pixelColor(1, 1), Blue);
}

}  // namespace
