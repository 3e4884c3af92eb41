#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "LeftOutReason.h"
#include "TempFolder.h"
#include "TestMovies.h"

TEST(LeftOutReason, NamesWhyEachPathIsNoMovie) {
    TempFolder folder;
    WriteFile(folder / "notes.txt", Bytes(40, 'x'));
    std::filesystem::create_directory(folder / "movies.swf");
    std::filesystem::create_symlink(folder / "gone.swf", folder / "dangling.swf");
    std::filesystem::create_symlink(folder / "loop.swf", folder / "loop.swf");
    mkfifo((folder / "pipe.swf").c_str(), 0600);
    struct Case {
        std::string name;
        std::string reason;
    };
    std::vector<Case> cases = {
        {(folder / "missing.swf").string(), "does not exist"},
        {(folder / "notes.txt/movie.swf").string(), "does not exist"},
        {"", "does not exist"},
        {(folder / "dangling.swf").string(), "does not exist"},
        {(folder / "movies.swf").string(), "is a folder"},
        {(folder / "loop.swf").string(), "cannot be read (Too many levels of symbolic links)"},
        {(folder / "notes.txt").string(), "is not a movie file (swf, exe or projector)"},
        {(folder / "pipe.swf").string(), "is not a movie file (swf, exe or projector)"},
    };
    // Permissions do not hold the superuser back.
    if (geteuid() != 0) {
        WriteFile(folder / "locked.swf", Bytes(40, 'x'));
        std::filesystem::permissions(folder / "locked.swf", std::filesystem::perms::none);
        cases.push_back({(folder / "locked.swf").string(), "cannot be read (Permission denied)"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LeftOutReason(c.name), c.reason);
    }
}
