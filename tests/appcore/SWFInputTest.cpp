#include <gtest/gtest.h>

#include "SWFInput.h"
#include "TempFolder.h"
#include "TestMovies.h"

namespace {

// The 4096 bytes of a movie, each different from its neighbours.
Bytes MovieBytes() {
    Bytes movie(4096);
    for (size_t i = 0; i < movie.size(); ++i) movie[i] = static_cast<uint8_t>(i * 7 + 1);
    return movie;
}

Bytes Projector(const Bytes& trailer, size_t stubSize = 100) {
    Bytes file(stubSize, 0xEE);
    const Bytes movie = MovieBytes();
    for (uint8_t byte : movie) file.push_back(byte);
    for (uint8_t byte : trailer) file.push_back(byte);
    return file;
}

const Bytes kMacTrailer = {0x00, 0x00, 0x10, 0x00, 0xFA, 0x12, 0x34, 0x56};
const Bytes kWindowsTrailer = {0x56, 0x34, 0x12, 0xFA, 0x00, 0x10, 0x00, 0x00};

TEST(SWFInput, ProjectorTrailers) {
    struct Case {
        const char* name;
        Bytes file;
        bool yieldsMovie;
    };
    const Case cases[] = {
        {"game", Projector(kMacTrailer), true},
        {"game.app", Projector(kMacTrailer), true},
        {"game.exe", Projector(kWindowsTrailer), true},
        {"GAME.EXE", Projector(kWindowsTrailer), true},
        {"game.exe", Projector(kMacTrailer), false},  // Mac byte order in a Windows projector
        {"game", Projector(kWindowsTrailer), false},
        {"game", Projector({0x00, 0x00, 0x00, 0x00, 0xFA, 0x12, 0x34, 0x56}), false},  // L = 0
        {"game.exe", Projector({0x56, 0x34, 0x12, 0xFA, 0x00, 0x00, 0x00, 0x00}), false},
        // L = size - 8: no room before the movie.
        {"game", Projector(kMacTrailer, 0), false},
        {"game.exe", Projector(kWindowsTrailer, 0), false},
        // Fewer than 8 bytes.
        {"game", {0x12, 0x34, 0x56}, false},
        {"game.exe", {0x56, 0x34, 0x12, 0xFA}, false},
        {"game.exe", {}, false},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.file.size()) + " bytes");
        const auto path = folder / c.name;
        WriteFile(path, c.file);
        const auto movie = dataWithContentsOfSWF(path.string());
        ASSERT_EQ(movie.has_value(), c.yieldsMovie);
        if (movie) {
            EXPECT_EQ(*movie, MovieBytes());
        }
    }
}

TEST(SWFInput, TrailerRangeChecksLengthAgainstTheFileSize) {
    const uint8_t mac[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFA, 0x12, 0x34, 0x56};
    const std::span<const uint8_t, 8> trailer(mac);
    EXPECT_FALSE(ProjectorMovieRange(ProjectorKind::Mac, trailer, 7));
    EXPECT_FALSE(ProjectorMovieRange(ProjectorKind::Mac, trailer, 0xFFFFFFFFull + 8));
    const auto range = ProjectorMovieRange(ProjectorKind::Mac, trailer, 0xFFFFFFFFull + 9);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->offset, 1u);
    EXPECT_EQ(range->length, 0xFFFFFFFFu);
}

TEST(SWFInput, MoviesAreReadWholeWhateverTheirContent) {
    TempFolder folder;
    const Bytes movie = Movie();
    for (const char* name : {"a.swf", "b.SWF", "c.Swf", "d.flv"}) {
        WriteFile(folder / name, movie);
        EXPECT_EQ(dataWithContentsOfSWF((folder / name).string()), movie) << name;
    }
    // A movie file that ends like a projector is still read whole.
    WriteFile(folder / "e.swf", Projector(kMacTrailer));
    EXPECT_EQ(dataWithContentsOfSWF((folder / "e.swf").string()), Projector(kMacTrailer));
    WriteFile(folder / "empty.swf", {});
    EXPECT_EQ(dataWithContentsOfSWF((folder / "empty.swf").string()), Bytes{});
}

TEST(SWFInput, NothingForWhatCannotBeReadAndWhy) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "folder.swf");
    // Another kind of file: not a projector by its trailer.
    WriteFile(folder / "notes.txt", Bytes(64, 'x'));
    WriteFile(folder / "game.exe", Bytes(4, 'x'));
    // A movie larger than a movie can be, as a sparse file.
    WriteFile(folder / "huge.swf", {});
    std::filesystem::resize_file(folder / "huge.swf", (uint64_t{1} << 32) + 1);
    const std::pair<const char*, SWFInputFailure> cases[] = {
        {"folder.swf", SWFInputFailure::Unreadable}, {"missing.swf", SWFInputFailure::Unreadable},
        {"notes.txt", SWFInputFailure::NoTrailer},   {"game.exe", SWFInputFailure::NoTrailer},
        {"huge.swf", SWFInputFailure::TooLarge},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        SWFInputFailure failure{};
        EXPECT_FALSE(dataWithContentsOfSWF((folder / name).string(), &failure));
        EXPECT_EQ(failure, expected);
    }
}

}  // namespace
