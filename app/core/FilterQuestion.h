// The question asked when a movie holds graphic filters: go on with it, or
// stop the run. The window asks the user; the command line answers from its
// options. The answer may be remembered (the user default
// "FilterCancelFlag"), and is then taken without asking.
#pragma once

#include <optional>
#include <string>

struct FilterAnswer {
    bool cancel = false;
    bool neverAsk = false;  // remember this answer
    std::string note;       // a line for the file's log; empty for none
};

class FilterQuestion {
public:
    virtual ~FilterQuestion() = default;
    virtual FilterAnswer askAboutFilters(const std::string& path) = 0;
};

// Where the remembered answer lives: true means always cancel, false always
// go on, nothing means ask.
class FilterCancelFlag {
public:
    virtual ~FilterCancelFlag() = default;
    virtual std::optional<bool> filterCancelFlag() const = 0;
    virtual void setFilterCancelFlag(bool cancel) = 0;
};

// The answer for a movie with graphic filters: the remembered one when there
// is one, else the question's (remembered when it says so). Without a
// question the run goes on.
FilterAnswer AnswerAboutFilters(const std::string& path, FilterQuestion* question, FilterCancelFlag* flag);
