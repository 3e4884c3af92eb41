/*
 * Checks two readers and writers. The flat one keeps a dictionary's scalar entries as an ordered
 * list of key and value pairs; the tree one keeps nested maps and arrays as PropertyNode values.
 * Round trips go through files in a TempFolder, while parsing tests feed XML built by Xml straight
 * to the parsers to show which elements are dropped and which inputs are refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "PropertyList.h"
#include "TempFolder.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Wraps a body in the XML declaration and the plist root element, so each case writes only the
// part under test.
std::string Xml(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

TEST(PropertyList, RoundTripKeepsOrderTypesAndValues) {
    // Covers both booleans, a negative integer, one past 32 bits, a real with a fraction, and a
    // string holding accented letters, quotes, an ampersand and angle brackets that XML output has
    // to escape.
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
    // The entries are compared by index, so the read list must keep the written order and not just
    // the same entries.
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
    // Only a and b survive: the array, the nested dictionary and the data entry are skipped
    // without failing the parse.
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

TEST(PropertyTree, RoundTripKeepsNestingOrderAndTypes) {
    // An array of two equal maps, a nested map, an empty array and a string together cover each
    // container and scalar kind the tree writer handles.
    const PropertyNode task{PropertyMap{{"name", {std::string("/movies/a.swf")}}, {"before", {int64_t{1200}}}}};
    const PropertyNode root{PropertyMap{
        {"tasks", {PropertyArray{task, task}}},
        {"set", {PropertyMap{{"JPEGQuality", {75.6}}, {"UseZLib", {true}}}}},
        {"empty", {PropertyArray{}}},
        {"suffix", {std::string("_opt")}},
    }};
    TempFolder folder;
    ASSERT_TRUE(WritePropertyTreeFile(folder / "defaults.plist", root));
    const auto read = ReadPropertyTreeFile(folder / "defaults.plist");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, root);
    // Chained Member lookups reach the nested real, and 75.6 must come back as the very same
    // double after passing through its text form.
    EXPECT_EQ(read->Member("set")->Member("JPEGQuality")->As<double>()[0], 75.6);
    EXPECT_EQ(read->Member("missing"), nullptr);
}

TEST(PropertyTree, LeavesOutDatesAndDataAndRefusesDeepNesting) {
    const auto read = ParsePropertyTree(Bytes(
        Xml("<dict><key>d</key><data>AAEC</data><key>list</key><array><date>2020-01-01T00:00:00Z</date><true/></array>"
            "</dict>")));
    ASSERT_TRUE(read);
    // The data entry drops out of the map and the date out of the array, while the true after the
    // date stays.
    EXPECT_EQ(*read, (PropertyNode{PropertyMap{{"list", {PropertyArray{{true}}}}}}));

    std::string deep;
    // Forty levels of nesting are refused outright, even though every array is well formed.
    for (int i = 0; i < 40; ++i) deep += "<array>";
    for (int i = 0; i < 40; ++i) deep += "</array>";
    EXPECT_FALSE(ParsePropertyTree(Bytes(Xml(deep))));
    EXPECT_FALSE(ParsePropertyTree(Bytes("not a property list")));
}
