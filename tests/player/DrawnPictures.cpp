#include "DrawnPictures.h"

#include <gtest/gtest.h>

#include "MoviePlayer.h"

QImage Draw(FixtureMovie& movie, int frame) {
    MoviePlayer player;
    EXPECT_TRUE(player.Load(movie.Bytes()));
    player.GoToFrame(frame);
    return player.Render().convertToFormat(QImage::Format_ARGB32);
}

int CountOf(const QImage& image, const QColor& color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == color;
    return count;
}

bool Filled(const QImage& image, const QRect& area, const QColor& color) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != color) return false;
    return true;
}
