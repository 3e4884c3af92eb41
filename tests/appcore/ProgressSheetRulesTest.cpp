#include <gtest/gtest.h>

#include "ProgressSheetRules.h"

namespace {

TEST(ProgressSheetRules, TheSheetClosesShowsItsLogOrStaysAsThePreferencesSay) {
    struct Case {
        bool hide, onlyIfNoErrors, showLog, logEmpty;
        SheetEnd end;
    };
    const Case cases[] = {
        {true, false, true, false, SheetEnd::Close},    {true, true, false, true, SheetEnd::Close},
        {true, true, true, false, SheetEnd::ShowLog},   {true, true, false, false, SheetEnd::Stay},
        {false, false, true, false, SheetEnd::ShowLog}, {false, false, true, true, SheetEnd::Stay},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndOfBatch(c.hide, c.onlyIfNoErrors, c.showLog, c.logEmpty), c.end)
            << c.hide << c.onlyIfNoErrors << c.showLog << c.logEmpty;
}

TEST(ProgressSheetRules, TheLogFileEndsEveryLineAndKeepsItsCharacters) {
    EXPECT_EQ(LogFileText({"Debugger log for \"/d/é.swf\"", "", "x"}), "Debugger log for \"/d/é.swf\"\n\nx\n");
    EXPECT_EQ(LogFileText({}), "");
}

}  // namespace
