#include "SplitView.h"

#include <QResizeEvent>
#include <algorithm>

SplitView::SplitView(QWidget* parent) : QSplitter(Qt::Vertical, parent) { setChildrenCollapsible(false); }

void SplitView::setPanes(QWidget* upper, QWidget* lower) {
    upper->setMinimumHeight(std::max(upper->minimumHeight(), UpperPaneMinimum));
    lower->setMinimumHeight(std::max(lower->minimumHeight(), LowerPaneMinimum));
    addWidget(upper);
    addWidget(lower);
}

PaneHeights SplitView::paneHeights() const {
    if (m_Given) return *m_Given;
    const QList<int> heights = sizes();
    if (heights.size() < 2) return {};
    return {std::max(heights[0], 1), std::max(heights[1], 1)};
}

void SplitView::setPaneHeights(PaneHeights heights) {
    heights = {std::max(heights.upper, UpperPaneMinimum), std::max(heights.lower, LowerPaneMinimum)};
    setSizes({heights.upper, heights.lower});
    // Before the view is shown its size is not its own yet: the heights wait
    // for the size it is shown at.
    if (!isVisible()) m_Given = heights;
}

// The splitter's own sharing goes by stretch factors; the panes' rule is
// applied over it, from the heights they had before (or were given).
void SplitView::resizeEvent(QResizeEvent* event) {
    const QList<int> shown = sizes();
    QSplitter::resizeEvent(event);
    if (count() != 2 || shown.size() != 2) return;
    const PaneHeights before = m_Given.value_or(PaneHeights{shown[0], shown[1]});
    m_Given.reset();
    // Never laid out and never given heights: the splitter's first sharing stands.
    if (shown[0] + shown[1] <= 0 && before == PaneHeights{shown[0], shown[1]}) return;
    const PaneHeights now = ResizePanes(height(), before, handleWidth());
    setSizes({now.upper, now.lower});
}
