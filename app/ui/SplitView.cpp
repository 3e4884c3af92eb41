#include "SplitView.h"

#include <QResizeEvent>

SplitView::SplitView(QWidget* parent) : QSplitter(Qt::Vertical, parent) { setChildrenCollapsible(false); }

void SplitView::setPanes(QWidget* upper, QWidget* lower) {
    upper->setMinimumHeight(std::max(upper->minimumHeight(), UpperPaneMinimum));
    lower->setMinimumHeight(std::max(lower->minimumHeight(), LowerPaneMinimum));
    addWidget(upper);
    addWidget(lower);
}

PaneHeights SplitView::paneHeights() const {
    const QList<int> heights = sizes();
    if (heights.size() < 2) return {};
    return {std::max(heights[0], 1), std::max(heights[1], 1)};
}

void SplitView::setPaneHeights(PaneHeights heights) {
    setSizes({std::max(heights.upper, UpperPaneMinimum), std::max(heights.lower, LowerPaneMinimum)});
}

// The splitter's own sharing goes by stretch factors; the panes' rule is
// applied over it, from the heights they had before.
void SplitView::resizeEvent(QResizeEvent* event) {
    const QList<int> before = sizes();
    QSplitter::resizeEvent(event);
    // Until the panes have been laid out once, the splitter's first sharing stands.
    if (count() != 2 || before.size() != 2 || before[0] + before[1] <= 0) return;
    const PaneHeights now = ResizePanes(height(), {before[0], before[1]}, handleWidth());
    setSizes({now.upper, now.lower});
}
