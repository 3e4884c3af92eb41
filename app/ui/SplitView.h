// The main window's split between the preview area (upper pane) and the task
// area (lower pane): a growing window gives its new height to the preview, a
// shrinking one takes it from the task list, each pane within its minimum.
// Dragging the divider keeps the panes' minimum heights, and neither pane
// collapses.
#pragma once

#include <QSplitter>
#include <optional>

#include "MainWindowRules.h"

class SplitView : public QSplitter {
    Q_OBJECT
public:
    explicit SplitView(QWidget* parent = nullptr);

    // Puts the two panes in, each kept at its minimum height or more.
    void setPanes(QWidget* upper, QWidget* lower);

    // The upper and lower panes' heights, as stored across launches.
    PaneHeights paneHeights() const;
    void setPaneHeights(PaneHeights heights);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<PaneHeights> m_Given;
};
