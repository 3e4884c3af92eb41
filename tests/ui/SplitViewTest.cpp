/*
 * Exercises SplitView with two stacked panes. Panes builds one sized to fit 200 and 300 pixel
 * panes plus the handle. ResizeTo sets a new total, waits for layout and reads back the heights.
 * The tests expect growth to go to the upper pane, and shrinkage to come from the lower pane down
 * to its minimum and then from the upper. Heights set before showing must be fitted to the shown
 * size, and divider drags must stop at each pane's minimum.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "SplitView.h"

namespace {

struct Panes {
    Panes() {
        split.setPanes(upper, lower);
        // The height is exactly both panes plus the handle, so the heights set next fit without
        // redistribution.
        split.resize(300, 200 + 300 + split.handleWidth());
        split.setPaneHeights({200, 300});
        split.show();
    }
    // Resizes the split view to panes of `total` height and lets it lay out.
    PaneHeights ResizeTo(int total) {
        split.resize(300, total + split.handleWidth());
        // The short wait lets the pending resize be processed before the heights are read.
        QTest::qWait(1);
        return split.paneHeights();
    }
    SplitView split;
    QWidget* upper = new QWidget;
    QWidget* lower = new QWidget;
};

TEST(SplitView, TheUpperPaneTakesWhatTheWindowGainsAndTheLowerGivesWhatItLoses) {
    Panes panes;
    ASSERT_EQ(panes.ResizeTo(500), (PaneHeights{200, 300}));
    EXPECT_EQ(panes.ResizeTo(600), (PaneHeights{300, 300}));
    EXPECT_EQ(panes.ResizeTo(2600), (PaneHeights{2300, 300}));
    // The lower pane gives until its minimum, then the upper one does.
    EXPECT_EQ(panes.ResizeTo(2400), (PaneHeights{2266, 134}));
    EXPECT_EQ(panes.ResizeTo(400), (PaneHeights{266, 134}));
    // The lower pane already sits at its 134 minimum, so all 215 pixels lost come from the upper:
    // 266 - 215 = 51.
    EXPECT_EQ(panes.ResizeTo(185), (PaneHeights{51, 134}));
    // A window grown again gives it all to the preview.
    EXPECT_EQ(panes.ResizeTo(285), (PaneHeights{151, 134}));
    EXPECT_FALSE(panes.split.childrenCollapsible());
}

TEST(SplitView, HeightsGivenBeforeItIsShownMeetTheSizeItIsShownAt) {
    // At 400 the upper keeps its 220 and the lower gets the remaining 180; at 700 the 180 pixels
    // beyond 520 all go to the upper, giving 400 and 300.
    for (const auto& [total, expected] :
         {std::pair{400, PaneHeights{220, 180}}, std::pair{700, PaneHeights{400, 300}}}) {
        SCOPED_TRACE(total);
        QWidget window;
        auto* split = new SplitView(&window);
        split->setPanes(new QWidget, new QWidget);
        split->setPaneHeights({220, 300});
        // Before the first show the requested heights are reported just as given.
        EXPECT_EQ(split->paneHeights(), (PaneHeights{220, 300}));
        split->setGeometry(0, 0, 300, total + split->handleWidth());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(split->paneHeights(), expected);
    }
}

TEST(SplitView, DraggingTheDividerStopsAtEachPanesMinimum) {
    Panes panes;
    ASSERT_EQ(panes.ResizeTo(500), (PaneHeights{200, 300}));
    QSplitterHandle* divider = panes.split.handle(1);
    const QPoint middle = divider->rect().center();
    // Dragging up stops with the upper pane at 51, leaving 449 of the 500; dragging down stops
    // with the lower pane at 134, leaving 366.
    for (const auto& [by, expected] :
         {std::pair{-1000, PaneHeights{51, 449}}, std::pair{1000, PaneHeights{366, 134}}}) {
        SCOPED_TRACE(by);
        QTest::mousePress(divider, Qt::LeftButton, {}, middle);
        QTest::mouseMove(divider, middle + QPoint(0, by));
        QTest::mouseRelease(divider, Qt::LeftButton, {}, middle + QPoint(0, by));
        EXPECT_EQ(panes.split.paneHeights(), expected);
    }
}

}  // namespace
