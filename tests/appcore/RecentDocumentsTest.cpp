#include <gtest/gtest.h>

#include "RecentDocuments.h"

namespace {

using Paths = std::vector<std::string>;

Paths Numbered(int count) {
    Paths paths;
    for (int i = 0; i < count; ++i) paths.push_back("/m/" + std::to_string(i) + ".swf");
    return paths;
}

TEST(RecentDocuments, TheLatestComeFirstEachOnceAndTheOldestFallOff) {
    RecentDocuments recent;
    for (const char* path : {"/m/a.swf", "/m/b.swf", "/m/a.swf", ""}) recent.note(path);
    EXPECT_EQ(recent.paths(), (Paths{"/m/a.swf", "/m/b.swf"}));
    for (const std::string& path : Numbered(RecentDocuments::Capacity)) recent.note(path);
    ASSERT_EQ(recent.paths().size(), RecentDocuments::Capacity);
    EXPECT_EQ(recent.paths().front(), Numbered(RecentDocuments::Capacity).back());
    EXPECT_EQ(recent.paths().back(), "/m/0.swf");
    recent.clear();
    EXPECT_TRUE(recent.empty());
}

TEST(RecentDocuments, AStoredListKeepsItsOrderWithoutEmptiesRepeatsOrExcess) {
    struct Case {
        Paths stored;
        Paths kept;
    };
    Paths tooMany = Numbered(RecentDocuments::Capacity + 3);
    const Case cases[] = {
        {{}, {}},
        {{"/m/b.swf", "", "/m/a.swf", "/m/b.swf"}, {"/m/b.swf", "/m/a.swf"}},
        {tooMany, Paths(tooMany.begin(), tooMany.begin() + RecentDocuments::Capacity)},
    };
    for (const Case& c : cases) EXPECT_EQ(RecentDocuments(c.stored).paths(), c.kept);
}

}  // namespace
