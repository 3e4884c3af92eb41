#include <gtest/gtest.h>

#include "LocalizedStrings.h"
#include "OptimizationError.h"
#include "Spelling.h"

namespace {

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += part + ' ';
    return text;
}

TEST(Spelling, TheStringTableIsAmerican) {
    for (const auto& [key, text] : StringTable())
        EXPECT_TRUE(BritishSpellingsIn(text).empty()) << key << ": " << Joined(BritishSpellingsIn(text));
    for (const char* format : ErrorMessagesFormat)
        EXPECT_TRUE(BritishSpellingsIn(LocalizedString(format)).empty()) << format;
    EXPECT_TRUE(BritishSpellingsIn(LogString).empty());
}

TEST(Spelling, BritishFormsAreFoundInAnyCase) {
    EXPECT_EQ(BritishSpellingsIn("Optimised: 12 bytes"), std::vector<std::string>{"optimis"});
    EXPECT_EQ(BritishSpellingsIn("was CANCELLED"), std::vector<std::string>{"cancell"});
    EXPECT_TRUE(BritishSpellingsIn("Optimized, canceled, color, center, gray").empty());
}

}  // namespace
