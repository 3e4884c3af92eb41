#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TaskIntake.h"
#include "TempFolder.h"
#include "TestMovies.h"

namespace {

// The last bytes of a Mac projector: the movie's length, then the magic.
Bytes MacProjector(const Bytes& movie) {
    Bytes file(16, 0xEE);
    for (uint8_t byte : movie) file.push_back(byte);
    const auto size = static_cast<uint32_t>(movie.size());
    for (int i = 3; i >= 0; --i) file.push_back(static_cast<uint8_t>(size >> (8 * i)));
    for (uint8_t byte : {0xFA, 0x12, 0x34, 0x56}) file.push_back(byte);
    return file;
}

TEST(TaskIntake, TakesEachMovieFileOnceByItsCanonicalPath) {
    TempFolder folder;
    const std::string base = folder.path().string();
    WriteFile(folder / "a.swf", Movie());
    WriteFile(folder / "B.SWF", Movie());
    WriteFile(folder / "b.swf", Movie(kUnknownTag));
    WriteFile(folder / "game.exe", WindowsProjector(Movie()));
    WriteFile(folder / "Player", MacProjector(Movie()));
    WriteFile(folder / "notes.txt", Bytes(10, 'n'));
    WriteFile(folder / "listed.swf", Movie());
    std::filesystem::create_directory(folder / "dir.swf");
    std::filesystem::create_symlink(folder / "a.swf", folder / "link.swf");
    ASSERT_EQ(mkfifo((folder / "pipe.swf").c_str(), 0600), 0);

    const std::vector<TaskRecord> listed = {{(folder / "listed.swf").string(), 1, 2}};
    const Intake intake =
        TakeFiles({base + "/a.swf", base + "/dir.swf/../a.swf", base + "/link.swf", base + "/B.SWF", base + "/b.swf",
                   base + "/game.exe", base + "/Player", base + "/notes.txt", base + "/pipe.swf", base + "/dir.swf",
                   base + "/missing.swf", base + "/./listed.swf", ""},
                  listed);

    const std::vector<TaskRecord> added = {
        {base + "/a.swf", static_cast<int64_t>(Movie().size()), 0},
        {base + "/B.SWF", static_cast<int64_t>(Movie().size()), 0},
        {base + "/b.swf", static_cast<int64_t>(Movie(kUnknownTag).size()), 0},
        {base + "/game.exe", static_cast<int64_t>(WindowsProjector(Movie()).size()), 0},
        {base + "/Player", static_cast<int64_t>(MacProjector(Movie()).size()), 0},
    };
    EXPECT_EQ(intake.added, added);
    EXPECT_EQ(intake.refused, (std::vector<std::string>{base + "/notes.txt", base + "/pipe.swf", base + "/dir.swf",
                                                        base + "/missing.swf", ""}));

    // Alone, a link is taken under its own name.
    EXPECT_EQ(TakeFiles({base + "/link.swf"}, {}).added.at(0).name, base + "/link.swf");
}

TEST(TaskIntake, ARelativeNameIsTakenAsAnAbsolutePath) {
    TempFolder folder;
    WriteFile(folder / "movie.swf", Movie());
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const Intake intake = TakeFiles({"movie.swf", "./movie.swf"}, {});
    std::filesystem::current_path(here);
    ASSERT_EQ(intake.added.size(), 1u);
    EXPECT_EQ(intake.added[0].name, (folder / "movie.swf").string());
}

}  // namespace
