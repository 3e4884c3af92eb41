#include <gtest/gtest.h>

#include <string>

#include "PropertyList.h"
#include "TempFolder.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Xml(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

TEST(PropertyList, RoundTripKeepsOrderTypesAndValues) {
    const PropertyDictionary dictionary = {
        {"flag", true},
        {"off", false},
        {"count", int64_t{42}},
        {"negative", int64_t{-7}},
        {"large", int64_t{1} << 40},
        {"quality", 75.6},
        {"name", std::string("Réglages \"fins\" & <rapides>")},
    };
    TempFolder folder;
    const auto path = folder / "preset.plist";
    ASSERT_TRUE(WritePropertyListFile(path, dictionary));
    const auto read = ReadPropertyListFile(path);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), dictionary.size());
    for (size_t i = 0; i < dictionary.size(); ++i) {
        SCOPED_TRACE(dictionary[i].key);
        EXPECT_EQ((*read)[i].key, dictionary[i].key);
        EXPECT_EQ((*read)[i].value, dictionary[i].value);
    }
}

TEST(PropertyList, LeavesOutWhatIsNotAScalar) {
    const auto read = ParsePropertyList(
        Bytes(Xml("<dict><key>a</key><integer>1</integer><key>list</key><array><integer>2</integer></array>"
                  "<key>inner</key><dict/><key>data</key><data>AAEC</data><key>b</key><real>2.5</real></dict>")));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0].key, "a");
    EXPECT_EQ((*read)[1].value, PropertyValue{2.5});
}

TEST(PropertyList, RefusesWhatIsNoDictionary) {
    const std::string cases[] = {
        "", "not a property list at all", Xml("<array><integer>1</integer></array>"),
        Xml("<dict><key>a</key><integer>1</integer>"),  // cut short
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParsePropertyList(Bytes(text)));
    }
    TempFolder folder;
    EXPECT_FALSE(ReadPropertyListFile(folder / "missing.plist"));
}

}  // namespace
