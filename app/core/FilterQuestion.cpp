/*
 * Answers the filter question: a remembered answer wins without asking, otherwise the question is
 * asked and its answer is stored when it says never to ask again.
 */
#include "FilterQuestion.h"

FilterAnswer AnswerAboutFilters(const std::string& path, FilterQuestion* question, FilterCancelFlag* flag) {
    if (flag != nullptr) {
        if (const std::optional<bool> remembered = flag->filterCancelFlag()) return {*remembered, false, {}};
    }
    // With no question, the default answer goes on with no note.
    if (question == nullptr) return {};
    FilterAnswer answer = question->askAboutFilters(path);
    if (answer.neverAsk && flag != nullptr) flag->setFilterCancelFlag(answer.cancel);
    return answer;
}
