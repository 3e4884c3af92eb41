// The graphic-filter question as the window asks it: go on with the movie or
// stop the run, with the choice to remember the answer.
#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "FilterQuestion.h"

class FilterQuestionDialog : public FilterQuestion, public FilterCancelFlag {
public:
    explicit FilterQuestionDialog(QWidget* parent) : m_Parent(parent) {}

    FilterAnswer askAboutFilters(const std::string& path) override;
    std::optional<bool> filterCancelFlag() const override { return m_Remembered; }
    void setFilterCancelFlag(bool cancel) override { m_Remembered = cancel; }
    // Restores a stored answer, or forgets it (nothing: ask again).
    void resetFilterCancelFlag(std::optional<bool> flag) { m_Remembered = flag; }

private:
    QPointer<QWidget> m_Parent;
    // Stored in the user defaults.
    std::optional<bool> m_Remembered;
};
