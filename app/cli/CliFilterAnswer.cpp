#include "CliFilterAnswer.h"

FilterAnswer CliFilterAnswer::askAboutFilters(const std::string& path) {
    if (m_Choice == FilterChoice::Cancel) {
        m_CancelledAt = path;
        return {true, false, {}};
    }
    return {false, false, "The movie holds graphic filters; optimized all the same (--filters=cancel stops instead)"};
}
