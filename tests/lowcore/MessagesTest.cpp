#include <gtest/gtest.h>

#include "LowCoreInterface.h"

TEST(Messages, TextsByCode) {
    EXPECT_STREQ(GetErrorMessage(0x8000), "Unknown error; the code is:");
    EXPECT_STREQ(GetErrorMessage(0x8008), "Cant read tag");
    EXPECT_STREQ(GetErrorMessage(0x800B), "Nececarry ZLib parameter (outestimate) is not set");
    EXPECT_STREQ(GetErrorMessage(0x801C), "Data small read big Tag");
    EXPECT_STREQ(GetErrorMessage(0x7FFF), "");
    EXPECT_STREQ(GetErrorMessage(0x801D), "");
    EXPECT_STREQ(GetErrorMessage(0), "");
}

TEST(Messages, SeverityLabels) {
    const char* expected[] = {"",       " Message",     "{Hint}",        "(Warning)",
                              " Error", " Fatal error", " System error", "(:Internal error:)"};
    for (uint8_t level = 0; level < 8; ++level) EXPECT_STREQ(ConvertErrorType(level), expected[level]);
    EXPECT_STREQ(ConvertErrorType(8), "");
    EXPECT_STREQ(ConvertErrorType(255), "");
}
