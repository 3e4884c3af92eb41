// The message sink of one file's optimisation: every report of the SWF
// library becomes one line of the file's log; a graphic filter met while
// reading, the first fatal error and the first error are remembered.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LowCoreInterface.h"

class CLowCoreMessages : public CLowCoreInterface {
public:
    using LogArray = std::vector<std::string>;

    // Shares `logArray` (no copy); the lines go there from now on.
    void SetLogArray(std::shared_ptr<LogArray> logArray) { m_pLogArray = std::move(logArray); }

    // A free text: TAB and the formatted text.
    __attribute__((format(printf, 2, 3))) void AddString(const char* format, ...) override;
    // A coded report: TAB, the depth, the level text and the message text,
    // then the source's class name, the formatted text and the value when
    // there are any. The code is kept as the last code even without a log,
    // and as the first error and the fatal code when it is the first one.
    __attribute__((format(printf, 6, 7))) void AddMessage(CLowCoreObject* source, int32_t code, int64_t value,
                                                          uint8_t level, const char* format, ...) override;
    bool containsFilter() override { return m_FoundFilter; }
    void foundFilter() override { m_FoundFilter = true; }

    std::shared_ptr<LogArray> m_pLogArray;
    bool m_FoundFilter = false;
    // The code of the first report at the fatal level (the movie cannot be
    // read whole, or memory for a part of it could not be had); 0 while
    // there is none.
    int32_t m_FatalCode = 0;
    // The first report at the error level or above, which says why a step
    // failed: its code (0 while there is none) and the class of its source.
    int32_t m_FirstErrorCode = 0;
    std::string m_FirstErrorSource;
};
