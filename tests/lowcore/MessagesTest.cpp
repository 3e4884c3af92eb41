/*
 * Checks the message layer: the fixed texts looked up by error code, the labels for the eight
 * severity levels, and that messages raised while a document is built and read reach the installed
 * sink with their format and arguments kept apart.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "Document.h"
#include "DumpItem.h"
#include "FontTags.h"
#include "LowCoreInterface.h"
#include "RecordingSink.h"
#include "TestBytes.h"

TEST(Messages, TextsByCode) {
    EXPECT_STREQ(GetErrorMessage(0x8000), "Unknown error; the code is:");
    EXPECT_STREQ(GetErrorMessage(0x8008), "Cant read tag");
    EXPECT_STREQ(GetErrorMessage(0x800B), "Nececarry ZLib parameter (outestimate) is not set");
    EXPECT_STREQ(GetErrorMessage(0x801C), "Data small read big Tag");
    // Codes just below 0x8000, just past 0x801C, and zero all fall outside the table and give an
    // empty text rather than the unknown-error text.
    EXPECT_STREQ(GetErrorMessage(0x7FFF), "");
    EXPECT_STREQ(GetErrorMessage(0x801D), "");
    EXPECT_STREQ(GetErrorMessage(0), "");
}

TEST(Messages, SeverityLabels) {
    const char* expected[] = {"",       " Message",     "{Hint}",        "(Warning)",
                              " Error", " Fatal error", " System error", "(:Internal error:)"};
    for (uint8_t level = 0; level < 8; ++level) EXPECT_STREQ(ConvertErrorType(level), expected[level]);
    // Any level from 8 upward, checked here at 8 and 255, has an empty label.
    EXPECT_STREQ(ConvertErrorType(8), "");
    EXPECT_STREQ(ConvertErrorType(255), "");
}

// Detail texts reach the sink as their formats and arguments, not filled in,
// so that the log can look the format up in its table of texts first.
TEST(Messages, DetailTextsReachTheSinkAsFormats) {
    RecordingSink sink;
    CSWF document(nullptr, NoItemStyle, true);
    document.m_pMessages = &sink;
    document.m_pHeader->m_Version = 5;
    CDefineFont2Tag font(&document);
    font.SetLanguageCode(1);
    CSWFStream input;
    Fill(input, {'Z', 'W', 'S', 6});
    // The first byte 'Z' has the value 90, so the header read reports the compression flag with "
    // %d" and the argument 90.
    document.m_pHeader->ReadSWF(&input);
    CDumpItem dump(&document);
    // Four bytes are asked for but only one is filled below, so the dump is cut short and reports
    // it.
    dump.SetReadingSize(4);
    Fill(input, {1});
    dump.ReadSWF(&input);

    struct Expected {
        int code;
        std::string format;
        std::string detail;
    };
    const Expected expected[] = {
        {MessageCode::InvalidParameter, "Language code", "Language code"},
        {MessageCode::InvalidCompressionFlag, " %d", " 90"},
        {MessageCode::DumpCut, "New size follow", "New size follow"},
    };
    // The size is asserted first so the loop below never indexes past the recorded messages.
    ASSERT_EQ(sink.messages.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(sink.messages[i].code, expected[i].code);
        EXPECT_EQ(sink.messages[i].format, expected[i].format);
        EXPECT_EQ(sink.messages[i].detail, expected[i].detail);
    }
}
