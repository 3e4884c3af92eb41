// The arithmetic of a player view: frames clamped to the movie, zoom,
// fitting, the region shown, panning, and refusals that keep the last valid
// state.
#include <gtest/gtest.h>

#include <limits>

#include "PlayerViewGeometry.h"

namespace {

// A 400 x 200 pixel movie in a 200 x 100 pixel view.
PlayerViewGeometry Wide() {
    PlayerViewGeometry geometry;
    EXPECT_TRUE(geometry.setMovieRect(QRectF(0, 0, 8000, 4000)));
    EXPECT_TRUE(geometry.setViewSize(QSizeF(200, 100)));
    return geometry;
}

TEST(PlayerViewTest, FramesAreClampedToTheMoviesOwnCount) {
    struct Case {
        int frame, count, expected;
    } cases[] = {{0, 10, 0}, {9, 10, 9}, {10, 10, 9}, {-3, 10, 0}, {5, 1, 0}, {0, 0, -1}, {4, -2, -1}};
    for (const Case& c : cases) EXPECT_EQ(ClampFrame(c.frame, c.count), c.expected) << c.frame << " of " << c.count;
}

TEST(PlayerViewTest, ZoomKeepsTheCentreAndTheMovieCoveringTheView) {
    PlayerViewGeometry geometry = Wide();
    // At 100 % the view shows the middle 200 x 100 of the movie.
    EXPECT_EQ(geometry.region(), QRectF(100, 50, 200, 100));
    EXPECT_EQ(geometry.movieTarget(), QRectF(-100, -50, 400, 200));
    ASSERT_TRUE(geometry.setZoomPercent(200));
    EXPECT_EQ(geometry.region(), QRectF(150, 75, 100, 50));
    // Panning stops where the movie's edge meets the view's.
    geometry.pan(QPointF(1000, 1000));
    EXPECT_EQ(geometry.region(), QRectF(0, 0, 100, 50));
    geometry.pan(QPointF(-40, 0));
    EXPECT_EQ(geometry.region(), QRectF(20, 0, 100, 50));
    // Smaller than the view, the movie is centred and does not pan.
    ASSERT_TRUE(geometry.setZoomPercent(25));
    geometry.pan(QPointF(30, 30));
    EXPECT_EQ(geometry.movieTarget(), QRectF(50, 25, 100, 50));
}

TEST(PlayerViewTest, FitFollowsTheViewAndRegionsTakeTheirScale) {
    PlayerViewGeometry geometry = Wide();
    ASSERT_TRUE(geometry.fit());
    EXPECT_DOUBLE_EQ(geometry.zoomPercent(), 50);
    EXPECT_EQ(geometry.movieTarget(), QRectF(0, 0, 200, 100));
    ASSERT_TRUE(geometry.setViewSize(QSizeF(100, 100)));
    EXPECT_DOUBLE_EQ(geometry.zoomPercent(), 25);
    EXPECT_EQ(geometry.movieTarget(), QRectF(0, 25, 100, 50));
    // A region is shown as large as it fits, centred.
    ASSERT_TRUE(geometry.setRegion(QRectF(40, 40, 50, 20)));
    EXPECT_FALSE(geometry.fitting());
    EXPECT_DOUBLE_EQ(geometry.zoomPercent(), 200);
    EXPECT_EQ(geometry.region(), QRectF(40, 25, 50, 50));
}

TEST(PlayerViewTest, NoSizeNoZoomAndNoFrameKeepTheLastValidState) {
    PlayerViewGeometry geometry = Wide();
    ASSERT_TRUE(geometry.setZoomPercent(200));
    const QRectF region = geometry.region();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(geometry.setZoomPercent(0));
    EXPECT_FALSE(geometry.setZoomPercent(-50));
    EXPECT_FALSE(geometry.setZoomPercent(nan));
    EXPECT_FALSE(geometry.setViewSize(QSizeF(0, 100)));
    EXPECT_FALSE(geometry.setViewSize(QSizeF(-5, -5)));
    EXPECT_FALSE(geometry.setMovieRect(QRectF(0, 0, 0, 4000)));
    EXPECT_FALSE(geometry.setRegion(QRectF(10, 10, 0, 0)));
    geometry.pan(QPointF(nan, 0));
    EXPECT_EQ(geometry.region(), region);
    // Huge zooms are bounded, so the scale never reaches zero or infinity.
    ASSERT_TRUE(geometry.setZoomPercent(1e-9));
    EXPECT_DOUBLE_EQ(geometry.scale(), PlayerViewGeometry::MinScale);
    ASSERT_TRUE(geometry.setZoomPercent(1e12));
    EXPECT_DOUBLE_EQ(geometry.scale(), PlayerViewGeometry::MaxScale);
    // Without a movie nothing is drawn.
    PlayerViewGeometry empty;
    EXPECT_FALSE(empty.fit());
    EXPECT_TRUE(empty.movieTarget().isEmpty());
}

}  // namespace
