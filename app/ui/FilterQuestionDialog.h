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

private:
    QPointer<QWidget> m_Parent;
    // Kept for the session; stored with the preferences once they exist.
    std::optional<bool> m_Remembered;
};
