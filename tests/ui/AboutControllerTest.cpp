/*
 * Checks the about window's controller: its version and build texts, its mail and site links, and
 * that both the frameless see-through look and the framed look close on Esc or a click. runModal
 * blocks, so each closing test queues a zero-delay timer that runs inside the modal loop, records
 * whether the window is visible, and then sends the key or the click.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "AboutController.h"
#include "HyperlinkLabel.h"

namespace {

using Look = AboutController::Look;

TEST(AboutController, VersionBuildAndTwoLinks) {
    AboutController about(nullptr, Look::Framed);
    // Expects "Version", then dot-separated numbers, then a trailing space, as in "Version 2.1.3
    // ".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Version \\d+(\\.\\d+)* $")).match(about.versionText()).hasMatch())
        << about.versionText().toStdString();
    EXPECT_TRUE(about.buildText().startsWith(QStringLiteral("Build ")));
    EXPECT_GT(about.buildText().trimmed().size(), 6);
    // The mail link's address is its shown text with mailto: in front.
    EXPECT_EQ(about.mailLink()->address(), QStringLiteral("mailto:") + about.mailLink()->text());
    EXPECT_TRUE(about.siteLink()->linkURL().isEmpty());  // opens the address it shows
    EXPECT_TRUE(about.siteLink()->text().startsWith(QStringLiteral("https://")));
    // Qt's offscreen platform draws no see-through windows.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        EXPECT_EQ(AboutController::DesktopLook(), Look::Framed);
    }
}

TEST(AboutController, EitherLookClosesWithEscOrAClickAnywhere) {
    for (Look look : {Look::SeeThrough, Look::Framed}) {
        for (bool escape : {true, false}) {
            // Gives each of the four look and key combinations its own trace number, from 0 to 3.
            SCOPED_TRACE(static_cast<int>(look) * 2 + escape);
            AboutController about(nullptr, look);
            EXPECT_EQ(about.window()->windowFlags().testFlag(Qt::FramelessWindowHint), look == Look::SeeThrough);
            QWidget* window = about.window();
            bool shown = false;
            // The timer fires only once runModal's loop is running, so the window has been shown
            // by then and the key or click reaches it.
            QTimer::singleShot(0, window, [&] {
                shown = window->isVisible();
                if (escape)
                    QTest::keyClick(window, Qt::Key_Escape);
                else
                    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(3, 3));
            });
            about.runModal();
            EXPECT_TRUE(shown);
            EXPECT_FALSE(window->isVisible());
        }
    }
}

}  // namespace
