/*
 * Tests how an output movie path is built from an input path, a name suffix and an optional
 * folder, which suffixes are refused, and how IsSameFile recognises one file reached through
 * different paths. OutputPathFor returns an empty result when it refuses an input, so each case
 * first checks that a result exists.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "OutputPath.h"
#include "TempFolder.h"
#include "TestMovies.h"

namespace {

TEST(OutputPath, NameLessItsExtensionPlusSuffixPlusSwf) {
    struct Case {
        const char* input;
        const char* suffix;
        const char* folder;
        const char* output;
    };
    // Only the last extension of the file name is dropped, in any case, and ".swf" is always
    // appended in lower case. A name that only begins with a dot keeps it, and an empty folder
    // keeps the input's own folder.
    const Case cases[] = {
        {"/d/movie.swf", "_opt", "", "/d/movie_opt.swf"},
        {"/d/movie.SWF", "_opt", "", "/d/movie_opt.swf"},
        {"/d/game.exe", "_opt", "", "/d/game_opt.swf"},
        {"/d/Game", "-small", "", "/d/Game-small.swf"},
        {"/d/a.b.swf", "", "", "/d/a.b.swf"},
        {"/d/.hidden", "_opt", "", "/d/.hidden_opt.swf"},
        {"movie.swf", "_opt", "", "movie_opt.swf"},
        {"/d/movie.swf", "_opt", "/out", "/out/movie_opt.swf"},
        {"/d/movie.swf", "", "/out", "/out/movie.swf"},
        {"/d/movie.swf", "_v1.2", "", "/d/movie_v1.2.swf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const auto output = OutputPathFor(c.input, c.suffix, c.folder);
        ASSERT_TRUE(output);
        EXPECT_EQ(output->string(), c.output);
    }
    // Only the file's own name has an extension, never a folder's.
    EXPECT_EQ(OutputPathFor("/d.v2/Game", "_opt", {})->string(), "/d.v2/Game_opt.swf");
}

TEST(OutputPath, SuffixesThatLeaveTheFileNameAreRefused) {
    // A slash, "..", or an embedded NUL (std::string with length 3 keeps it) could take the name
    // out of its folder, so each is refused by both functions.
    for (const std::string& suffix : std::vector<std::string>{"/x", "a/b", "..", "_..", std::string("a\0b", 3)}) {
        SCOPED_TRACE(suffix);
        EXPECT_FALSE(IsValidSuffix(suffix));
        EXPECT_FALSE(OutputPathFor("/d/movie.swf", suffix, {}));
    }
    EXPECT_TRUE(IsValidSuffix(""));
    // A single dot inside the suffix is allowed; only ".." is refused.
    EXPECT_TRUE(IsValidSuffix("_opt.v2"));
    // A path ending in a slash has no file name to build from.
    EXPECT_FALSE(OutputPathFor("/d/", "_opt", {}));
}

TEST(OutputPath, SameFileThroughAnyPath) {
    TempFolder folder;
    const auto file = folder / "movie.swf";
    WriteFile(file, Movie());
    ASSERT_EQ(symlink(file.c_str(), (folder / "link.swf").c_str()), 0);
    ASSERT_EQ(link(file.c_str(), (folder / "hard.swf").c_str()), 0);
    std::filesystem::create_directory(folder / "sub");
    EXPECT_TRUE(IsSameFile(file, file));
    // The ".." through "sub" must be resolved, and both links must lead to the same file.
    EXPECT_TRUE(IsSameFile(file, folder / "sub" / ".." / "movie.swf"));
    EXPECT_TRUE(IsSameFile(folder / "link.swf", file));
    EXPECT_TRUE(IsSameFile(folder / "hard.swf", file));
    // A path that does not exist never matches.
    EXPECT_FALSE(IsSameFile(folder / "movie_opt.swf", file));  // not there yet
    EXPECT_FALSE(IsSameFile(folder / "sub", file));
}

}  // namespace
