// The command line's answer to the graphic-filter question: the one given
// with --filters, for every movie; going on is noted in the movie's log.
#pragma once

#include <string>

#include "CommandLine.h"
#include "FilterQuestion.h"

class CliFilterAnswer : public FilterQuestion, public FilterCancelFlag {
public:
    explicit CliFilterAnswer(FilterChoice choice) : m_Choice(choice) {}

    FilterAnswer askAboutFilters(const std::string& path) override;
    // The command line keeps no remembered answer: every movie with filters
    // is answered from --filters.
    std::optional<bool> filterCancelFlag() const override { return std::nullopt; }
    void setFilterCancelFlag(bool) override {}

    // The movie at which --filters=cancel stopped the run; empty when none did.
    const std::string& cancelledAt() const { return m_CancelledAt; }

private:
    FilterChoice m_Choice;
    std::string m_CancelledAt;
};
