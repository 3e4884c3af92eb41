/*
 * Checks which image an ImageButton shows for each mix of check state, pressed state and enabled
 * state. It also checks how the hit mask decides whether a point counts as a click, that masks
 * without 8-bit alpha are refused, and that a checkable button toggles. Images are told apart by
 * pixmap cache key, so each check asks whether the button holds the very pixmap that was set, not
 * one with equal pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTest>

#include "ImageButton.h"

namespace {

// Each call makes a new pixmap with its own cache key, which is what lets Shown tell images apart.
QPixmap Solid(Qt::GlobalColor color) {
    QPixmap pixmap(4, 4);
    pixmap.fill(color);
    return pixmap;
}

// Which of the named images a button shows.
std::string Shown(const ImageButton& button, const std::vector<std::pair<std::string, QPixmap>>& images) {
    // currentLook pairs the image with the opacity it is drawn at, and both are checked per case.
    const QPixmap shown = button.currentLook().image;
    for (const auto& [name, image] : images)
        if (shown.cacheKey() == image.cacheKey()) return name;
    return "none";
}

TEST(ImageButton, EachStateShowsItsImage) {
    const QPixmap normal = Solid(Qt::white), pressed = Solid(Qt::gray), on = Solid(Qt::red),
                  onPressed = Solid(Qt::darkRed), mixed = Solid(Qt::green), mixedPressed = Solid(Qt::darkGreen),
                  disabled = Solid(Qt::black);
    const std::vector<std::pair<std::string, QPixmap>> names = {
        {"normal", normal},       {"pressed", pressed}, {"on", on},
        {"onPressed", onPressed}, {"mixed", mixed},     {"mixedPressed", mixedPressed},
        {"disabled", disabled}};
    // alternate, onPressedSet and disabledSet choose which optional images are set; enabled, down
    // and state set up the button; shown and opacity are what it must draw.
    struct Case {
        bool alternate, onPressedSet, disabledSet, enabled, down;
        Qt::CheckState state;
        const char* shown;
        double opacity;
    };
    const Case cases[] = {
        {true, true, true, true, false, Qt::Unchecked, "normal", 1.0},
        {true, true, true, true, true, Qt::Unchecked, "pressed", 1.0},
        {true, true, true, true, false, Qt::Checked, "on", 1.0},
        {true, true, true, true, true, Qt::Checked, "onPressed", 1.0},
        // On and pressed without its own image: the "on" image.
        {true, false, true, true, true, Qt::Checked, "on", 1.0},
        {true, true, true, true, false, Qt::PartiallyChecked, "mixed", 1.0},
        {true, true, true, true, true, Qt::PartiallyChecked, "mixedPressed", 1.0},
        // Without an alternate image the state does not matter.
        {false, true, true, true, false, Qt::Checked, "normal", 1.0},
        {true, true, true, false, false, Qt::Checked, "disabled", 1.0},
        // Disabled without its image: the normal one at half opacity.
        {true, true, false, false, false, Qt::Unchecked, "normal", 0.5},
    };
    // A fresh button per case keeps images set by one case out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ImageButton button;
        button.setImage(normal);
        button.setHighlightedImage(pressed);
        if (c.alternate) button.setAlternateImage(on);
        if (c.onPressedSet) button.setAlternateHighlightedImage(onPressed);
        button.setMixedImage(mixed);
        button.setMixedHighlightedImage(mixedPressed);
        if (c.disabledSet) button.setDisabledImage(disabled);
        button.setEnabled(c.enabled);
        button.setState(c.state);
        button.setDown(c.down);
        EXPECT_EQ(Shown(button, names), c.shown);
        EXPECT_EQ(button.currentLook().opacity, c.opacity);
    }
}

// A mask whose left half has alpha 127 and right half 128.
QImage HalfMask(QImage::Format format, int width, int height) {
    // For a width of 20, x < width / 2 gives columns 0 to 9 alpha 127 and columns 10 to 19 alpha
    // 128; the cases below show 127 missing and 128 hitting.
    QImage mask(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) mask.setPixelColor(x, y, QColor(0, 0, 0, x < width / 2 ? 127 : 128));
    return mask;
}

// Makes the protected hitButton callable from the tests.
struct ClickableButton : ImageButton {
    using ImageButton::hitButton;
};

TEST(ImageButton, TheHitMaskDecidesWhereAClickLands) {
    struct Case {
        QSize button;
        QPoint point;
        bool hits;
    };
    // The mask is 20 by 10, so on the 40 by 20 button the point (35, 19) lands near (17, 9) in the
    // right half and (10, 19) near (5, 9) in the left half.
    const Case cases[] = {
        {{20, 10}, {2, 5}, false},   // alpha 127
        {{20, 10}, {15, 5}, true},   // alpha 128
        {{20, 10}, {15, 0}, true},   // top row (Qt's y axis points down)
        {{20, 10}, {15, 9}, true},   // bottom row
        {{20, 10}, {20, 5}, false},  // outside the bounds
        {{20, 10}, {-1, 5}, false},  // outside the bounds
        {{40, 20}, {35, 19}, true},  // a larger button maps onto the mask
        {{40, 20}, {10, 19}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x() << "," << c.point.y() << " in " << c.button.width());
        ClickableButton button;
        button.resize(c.button);
        ASSERT_TRUE(button.setHitMask(HalfMask(QImage::Format_ARGB32, 20, 10)));
        EXPECT_EQ(button.hitButton(c.point), c.hits);
    }
}

TEST(ImageButton, AMaskWithoutEightBitAlphaIsRefused) {
    ClickableButton button;
    button.resize(20, 10);
    // RGBA64 has alpha wider than 8 bits and RGB32 has none; both are refused.
    for (const QImage::Format format : {QImage::Format_RGBA64, QImage::Format_RGB32}) {
        EXPECT_FALSE(button.setHitMask(HalfMask(format, 20, 10)));
        // A refused mask leaves the button with no mask at all.
        EXPECT_TRUE(button.hitMask().isNull());
        // Without a mask the whole button takes clicks.
        EXPECT_TRUE(button.hitButton({2, 5}));
    }
}

TEST(ImageButton, ACheckableButtonTurnsOnWhenClicked) {
    ImageButton button;
    button.resize(4, 4);
    button.setCheckable(true);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
    // Each click inside the 4 by 4 button flips the state between checked and unchecked.
    EXPECT_EQ(button.state(), Qt::Checked);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(button.state(), Qt::Unchecked);
}

}  // namespace
