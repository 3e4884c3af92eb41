/*
 * Tests AnswerAboutFilters with two fakes. FakeQuestion records each path it is asked about and
 * returns a preset answer. FakeFlag holds an optional remembered cancel choice. The cases show
 * that a stored choice skips the question and an unset one asks it. Only an answer whose second
 * field is set writes the flag.
 */
#include <gtest/gtest.h>

#include "FilterQuestion.h"

namespace {

struct FakeQuestion : FilterQuestion {
    FilterAnswer askAboutFilters(const std::string& path) override {
        asked.push_back(path);
        return answer;
    }
    FilterAnswer answer;
    std::vector<std::string> asked;
};

struct FakeFlag : FilterCancelFlag {
    std::optional<bool> filterCancelFlag() const override { return stored; }
    void setFilterCancelFlag(bool cancel) override { stored = cancel; }
    std::optional<bool> stored;
};

TEST(FilterQuestion, RememberedAnswerOrTheQuestion) {
    // stored is the flag before the call, answer is what the question returns, asked says whether
    // it must be asked, cancel is the expected result, and storedAfter is the flag afterwards.
    struct Case {
        std::optional<bool> stored;
        FilterAnswer answer;
        bool asked;
        bool cancel;
        std::optional<bool> storedAfter;
    };
    const Case cases[] = {
        {true, {false, false, {}}, false, true, true},    // stored YES: cancelled without asking
        {false, {true, false, {}}, false, false, false},  // stored NO: go on without asking
        {std::nullopt, {true, false, {}}, true, true, std::nullopt},
        {std::nullopt, {false, false, {}}, true, false, std::nullopt},
        {std::nullopt, {true, true, {}}, true, true, true},  // "do not ask again" remembers
        {std::nullopt, {false, true, {}}, true, false, false},
    };
    for (const Case& c : cases) {
        FakeQuestion question;
        question.answer = c.answer;
        FakeFlag flag;
        flag.stored = c.stored;
        const FilterAnswer answer = AnswerAboutFilters("/m.swf", &question, &flag);
        EXPECT_EQ(answer.cancel, c.cancel);
        EXPECT_EQ(question.asked.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(flag.stored, c.storedAfter);
    }
}

// With no question nothing can be asked, so cancel is false. With a question but no flag, the
// answer passes through, note included.
TEST(FilterQuestion, WithoutAQuestionTheRunGoesOn) {
    EXPECT_FALSE(AnswerAboutFilters("/m.swf", nullptr, nullptr).cancel);
    FakeQuestion question;
    question.answer = {false, true, "noted"};
    const FilterAnswer answer = AnswerAboutFilters("/m.swf", &question, nullptr);
    EXPECT_EQ(answer.note, "noted");
    EXPECT_EQ(question.asked, std::vector<std::string>{"/m.swf"});
}

}  // namespace
