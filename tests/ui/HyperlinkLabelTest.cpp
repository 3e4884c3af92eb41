/*
 * Checks that a HyperlinkLabel switches between its normal and hilited colours as the mouse enters
 * and leaves, that its address is its text until a link URL is set, and that an action set on it
 * runs on a click. It also checks that the shared cursors are each made once per process.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>

#include "Cursors.h"
#include "HyperlinkLabel.h"

namespace {

TEST(HyperlinkLabel, BlueUnlessColouredAndHilitedWhileTheMouseIsOver) {
    HyperlinkLabel link(QStringLiteral("example.org"));
    EXPECT_EQ(link.textColor(), QColor(Qt::blue));
    EXPECT_EQ(link.address(), QStringLiteral("example.org"));
    link.setNormalColor(Qt::black);
    link.setHilitedColor(Qt::red);
    EXPECT_EQ(link.textColor(), QColor(Qt::black));
    // The enter and leave events are sent directly, so neither a real pointer nor a shown window
    // is needed.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&link, &enter);
    EXPECT_TRUE(link.mouseOver());
    EXPECT_EQ(link.textColor(), QColor(Qt::red));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&link, &leave);
    EXPECT_EQ(link.textColor(), QColor(Qt::black));
    link.setLinkURL(QStringLiteral("https://example.org/guide"));
    EXPECT_EQ(link.address(), QStringLiteral("https://example.org/guide"));
}

TEST(HyperlinkLabel, AnActionRunsInsteadOfOpeningTheAddress) {
    HyperlinkLabel link(QStringLiteral("about"));
    // The label is given a size so that the default click point, the widget's centre, lies inside
    // it.
    link.resize(60, 20);
    int runs = 0;
    link.setAction([&] { ++runs; });
    QTest::mouseClick(&link, Qt::LeftButton);
    // Lets pending events run before counting, in case the action is delivered through the event
    // loop.
    QTest::qWait(1);
    EXPECT_EQ(runs, 1);
}

TEST(Cursors, EachIsMadeOnceForTheProcess) {
    // Getting the same address from two calls shows that the cursor is built once and returned by
    // reference.
    EXPECT_EQ(&canDragCursor(), &canDragCursor());
    EXPECT_EQ(dragCursor().shape(), Qt::ClosedHandCursor);
    EXPECT_NE(&resizeCursor(), &dragCursor());
}

}  // namespace
