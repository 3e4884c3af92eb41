#include <gtest/gtest.h>

#include <sstream>

#include "CommandLine.h"
#include "ParameterHelp.h"
#include "Spelling.h"

namespace {

ParsedCommandLine Parse(std::vector<std::string> arguments) { return ParseCommandLine(arguments); }

TEST(CommandLine, Options) {
    const ParsedCommandLine parsed =
        Parse({"a.swf", "-o", "out", "--suffix=", "-p", "Web", "-D", "Sounds=off", "--set", "JPEGQuality=62.5",
               "--filters", "cancel", "-q", "-i", "-j", "3", "--", "-b.swf"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const CliOptions& o = *parsed.options;
    EXPECT_EQ(o.files, (std::vector<std::string>{"a.swf", "-b.swf"}));
    EXPECT_EQ(o.outputFolder, "out");
    EXPECT_EQ(o.suffix, "");
    EXPECT_EQ(o.preset, "Web");
    ASSERT_EQ(o.assignments.size(), 2u);
    EXPECT_EQ(o.assignments[0].key, "Sounds");
    EXPECT_EQ(o.assignments[0].value, ParameterValue{false});
    EXPECT_EQ(o.assignments[1].value, ParameterValue{62.5});
    EXPECT_EQ(o.filters, FilterChoice::Cancel);
    EXPECT_TRUE(o.quiet);
    EXPECT_TRUE(o.showInfo);
    EXPECT_EQ(o.threads, 3u);

    const ParsedCommandLine defaults = Parse({"movie.swf"});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->suffix, "_opt");
    EXPECT_EQ(defaults.options->filters, FilterChoice::GoOn);
    EXPECT_TRUE(defaults.options->outputFolder.empty());
    EXPECT_FALSE(defaults.options->showInfo);
    EXPECT_EQ(defaults.options->threads, 0u);
    EXPECT_TRUE(Parse({"--help"}).options);
    EXPECT_TRUE(Parse({"--list-parameters"}).options);
}

// The help says what every setting acts on, each in its own words (the
// string table has a text for each), so that a user who sees no change can
// tell why.
TEST(CommandLine, HelpSaysWhatEverySettingActsOn) {
    const auto words = [](const std::string& text) {
        std::istringstream in(text);
        std::string joined, word;
        while (in >> word) joined += word + ' ';
        return joined;
    };
    const std::string help = words(HelpText());
    for (const ParameterKey& key : ParameterKeys) {
        SCOPED_TRACE(key.key);
        const std::string text = ParameterHelp(key.key);
        EXPECT_NE(text, std::string(key.key) + "Help");
        EXPECT_NE(help.find(std::string(key.key) + ' ' + words(text)), std::string::npos);
    }
}

TEST(CommandLine, HelpIsAmerican) { EXPECT_TRUE(BritishSpellingsIn(HelpText()).empty()); }

TEST(CommandLine, Mistakes) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"-q"},
        {"a.swf", "--bogus"},
        {"a.swf", "-o"},
        {"a.swf", "--output-dir="},
        {"a.swf", "-s", "../up"},
        {"a.swf", "--suffix=sub/name"},
        {"a.swf", "--filters=maybe"},
        {"a.swf", "-D", "Sounds"},
        {"a.swf", "-D", "Loudness=3"},
        {"a.swf", "-D", "Sounds=2"},
        {"a.swf", "-D", "SoundsBitrate=64.5"},
        {"a.swf", "-D", "SoundsBitrate=99999999999"},
        {"a.swf", "-D", "JPEGQuality=nan"},
        {"a.swf", "-D", "JPEGQuality=80x"},
        {"a.swf", "--threads"},
        {"a.swf", "--threads=0"},
        {"a.swf", "-j", "-2"},
        {"a.swf", "-j", "257"},
        {"a.swf", "--threads=many"},
    };
    for (const auto& arguments : cases) {
        const ParsedCommandLine parsed = Parse(arguments);
        EXPECT_FALSE(parsed.options) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(parsed.error.empty());
    }
}

TEST(CommandLine, AssignmentsTakeTheKeysStoredType) {
    struct Case {
        const char* text;
        ParameterValue value;
    };
    const Case cases[] = {
        {"UseZLib=yes", true},           {"UseZLib=0", false},     {"Videos=on", true},
        {"VideosRatio=-3", int32_t{-3}},  // brought into range by the run, not here
        {"CompressType=1", int32_t{1}},  {"JPEGQuality=80", 80.0}, {"JPEGQuality=-1e3", -1000.0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto assignment = ParseAssignment(c.text, error);
        ASSERT_TRUE(assignment) << c.text << ": " << error;
        EXPECT_EQ(assignment->value, c.value) << c.text;
    }
}

}  // namespace
