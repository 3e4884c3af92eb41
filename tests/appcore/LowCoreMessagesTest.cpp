/*
 * Tests CLowCoreMessages, which turns coded reports and printf-style text into tab-prefixed lines
 * appended to a shared LogArray, and remembers the last report code. The fixture gives the sink
 * its log through SetLogArray. The cases show how depth, level, source class name, formatted text
 * and value are laid out in a line.
 */
#include <gtest/gtest.h>

#include "Document.h"
#include "LowCoreMessages.h"

namespace {

struct LowCoreMessagesFixture : ::testing::Test {
    LowCoreMessagesFixture() { sink.SetLogArray(log); }
    std::shared_ptr<CLowCoreMessages::LogArray> log = std::make_shared<CLowCoreMessages::LogArray>();
    CLowCoreMessages sink;
};

using LowCoreMessages = LowCoreMessagesFixture;

TEST_F(LowCoreMessages, CodedReportLines) {
    CHeaderItem header;
    struct Case {
        int32_t depth;
        CLowCoreObject* source;
        int32_t code;
        int64_t value;
        uint8_t level;
        const char* line;
    };
    // Each line is a tab, the depth, a level marker, then the code's text. A given source adds ",
    // class name: ", and a nonzero value adds (\"value\") at the end.
    const Case cases[] = {
        {0, nullptr, 0x8000, 0, 4, "\t0  Error Unknown error; the code is:32768"},
        {2, &header, 0x8000, 7, 4, "\t2  Error Unknown error; the code is:32768, class name: CHeaderItem, (\"7\")"},
        {1, nullptr, 0x8010, 63, 3, "\t1 (Warning) Found unknown tag, (\"63\")"},
        {0, &header, 0x8005, -12, 2, "\t0 {Hint} Internal file size is missing, class name: CHeaderItem, (\"-12\")"},
        {3, nullptr, 0x801C, 0, 7, "\t3 (:Internal error:) Data small read big Tag"},
        {0, nullptr, 0x9000, 0, 9, "\t0  "},  // unknown code and level: empty texts
    };
    for (const Case& c : cases) {
        // The log is cleared each pass so the one appended line can be checked with front().
        log->clear();
        sink.m_Depth = c.depth;
        sink.AddMessage(c.source, c.code, c.value, c.level, nullptr);
        ASSERT_EQ(log->size(), 1u);
        EXPECT_EQ(log->front(), c.line);
        EXPECT_EQ(sink.m_LastCode, c.code);
    }
}

TEST_F(LowCoreMessages, FormattedTextFollowsTheClassNameAndPrecedesTheValue) {
    CHeaderItem header;
    sink.AddMessage(&header, 0x8006, 5, 4, " %d", 90);
    ASSERT_EQ(log->size(), 1u);
    EXPECT_EQ(log->front(), "\t0  Error Invalid compression flag, class name: CHeaderItem, with message:  90, (\"5\")");
}

TEST_F(LowCoreMessages, FreeTextLinesAndTheLastCode) {
    sink.AddMessage(nullptr, 0x8019, 0, 4, nullptr);
    sink.AddString("%s has %d frames", "movie", 3);
    EXPECT_EQ(log->back(), "\tmovie has 3 frames");
    EXPECT_EQ(sink.m_LastCode, 0x8019);  // free text leaves it
}

TEST_F(LowCoreMessages, WithoutALogOnlyTheLastCodeIsKept) {
    // A sink with no log starts with last code 0x8000 and still updates it while dropping all
    // text.
    CLowCoreMessages bare;
    EXPECT_EQ(bare.m_LastCode, 0x8000);
    bare.AddMessage(nullptr, 0x8018, 1, 4, " %s", "x");
    bare.AddString("nothing");
    EXPECT_EQ(bare.m_LastCode, 0x8018);
    EXPECT_EQ(bare.m_pLogArray, nullptr);
}

TEST_F(LowCoreMessages, TextFromTheMovieCannotCarryControlCharacters) {
    // Control characters and the byte above ASCII are each replaced by '?' before the line is
    // stored.
    sink.AddString("name: %s", "evil\x1b[2J\nline\xc3");
    EXPECT_EQ(log->back(), "\tname: evil?[2J?line?");
}

TEST_F(LowCoreMessages, RemembersAFilterOnceMet) {
    EXPECT_FALSE(sink.containsFilter());
    sink.foundFilter();
    sink.foundFilter();
    EXPECT_TRUE(sink.containsFilter());
}

}  // namespace
