#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

// The help pages installed with the program speak as the program does.
TEST(Spelling, TheHelpPagesAreAmerican) {
    const std::filesystem::path help = std::filesystem::path(TREVASSE_RESOURCES_DIR) / "Help";
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(help)) {
        if (entry.path().extension() != ".html") continue;
        ++pages;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(BritishSpellingsIn(text.str()).empty())
            << entry.path().filename() << ": " << Joined(BritishSpellingsIn(text.str()));
    }
    EXPECT_GT(pages, 0);
}

TEST(Spelling, BritishFormsAreFoundInAnyCase) {
    EXPECT_EQ(BritishSpellingsIn("Optimised: 12 bytes"), std::vector<std::string>{"optimis"});
    EXPECT_EQ(BritishSpellingsIn("was CANCELLED"), std::vector<std::string>{"cancell"});
    EXPECT_TRUE(BritishSpellingsIn("Optimized, canceled, color, center, gray").empty());
}

}  // namespace
