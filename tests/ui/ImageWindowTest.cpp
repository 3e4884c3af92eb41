#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "ImageWindow.h"

namespace {

// Checks that an ImageWindow is frameless with a translucent background, reports a press as
// mouseDownAction carrying the point in window coordinates, and sets Qt's no-focus hint once it
// may no longer become the key window.
TEST(ImageWindow, AFramelessSeeThroughWindowThatReportsClicks) {
    ImageWindow window;
    window.resize(40, 30);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(window.canBecomeKeyWindow());
    QSignalSpy clicks(&window, &ImageWindow::mouseDownAction);
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(7, 9));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.first().first().toPoint(), QPoint(7, 9));
    window.setCanBecomeKeyWindow(false);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

}  // namespace
