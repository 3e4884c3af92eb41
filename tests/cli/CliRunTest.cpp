#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "CutMovies.h"
#include "Document.h"
#include "SWFStream.h"
#include "TempFolder.h"
#include "TestMovies.h"

namespace {

struct RunResult {
    int status;
    std::string output;  // standard output and error together
};

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += "'";
    return quoted;
}

// Runs trevasse-cli with the arguments, as a user would from a shell, with
// the environment's assignments ("NAME=value") added.
RunResult RunCli(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
    std::string command = "env -u TREVASSE_RESOURCES ";
    for (const std::string& assignment : environment) command += Quoted(assignment) + " ";
    command += Quoted(TREVASSE_CLI);
    for (const std::string& argument : arguments) {
        command += " ";
        command += Quoted(argument);
    }
    command += " 2>&1";
    RunResult result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, got);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool ReadsBack(const Bytes& movie) {
    if (movie.empty()) return false;
    CSWF document(nullptr, NoItemStyle, false);
    CSWFStream stream;
    stream.WriteBuf(movie.data(), static_cast<uint32_t>(movie.size()));
    stream.SetPosition(0);
    return document.ReadSWF(&stream);
}

const std::filesystem::path kCorpus = TREVASSE_CORPUS_DIR;
// Small movies of different kinds: uncompressed version 5, compressed with
// graphic filters, compressed ActionScript 3.
const char* const kCorpusMovies[] = {
    "ruffle/avm1/global_swf5_6_7_8_9/child5.swf",
    "ruffle/avm2/bevel_filter/test.swf",
    "ruffle/avm2/stage3d_triangle/test.swf",
};

TEST(CliRun, OptimisesMoviesBesideThemAndPrintsTheSummary) {
    TempFolder folder;
    WriteFile(folder / "first.swf", Movie());
    WriteFile(folder / "second.SWF", Movie(kUnknownTag));
    const RunResult run = RunCli({(folder / "first.swf").string(), (folder / "second.SWF").string()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(ReadsBack(ReadFile(folder / "first_opt.swf")));
    EXPECT_TRUE(ReadsBack(ReadFile(folder / "second_opt.swf")));
    // Recompressing these tiny movies would make them larger: they go out as
    // they came, and the summary and the log say so.
    for (const char* line : {"Optimized:   2 of 2", "Omitted:     0 of 2", "As read:     2 of 2",
                             "Size before:", "Size after:", "Saved:", "Debugger log for \"", "did not get smaller"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << " in\n" << run.output;
    EXPECT_EQ(ReadFile(folder / "first_opt.swf"), Movie());
}

TEST(CliRun, AFailedFileIsLoggedAndTheExitStatusSaysSo) {
    TempFolder folder;
    WriteFile(folder / "good.swf", Movie());
    WriteFile(folder / "bad.swf", Bytes(40, 'x'));
    const RunResult run = RunCli(
        {"-q", (folder / "bad.swf").string(), (folder / "good.swf").string(), (folder / "missing.swf").string()});
    EXPECT_EQ(run.status, 1) << run.output;
    // A name that is no movie file is left out before the run, and said why.
    EXPECT_NE(run.output.find("trevasse-cli: " + (folder / "missing.swf").string() + " does not exist; left out\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Omitted:     1 of 2"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("File \"" + (folder / "bad.swf").string() + "\" is not valid SWF"), std::string::npos)
        << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder / "good_opt.swf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "bad_opt.swf"));
}

// A movie that is damaged or of a kind not read fails: nothing is written,
// the exit status is 1 and the log says why. A movie whose length field is
// wrong but whose tags are whole is optimised.
TEST(CliRun, AFileThatFailsSaysWhyAndWritesNothing) {
    Bytes insideATag = Movie(CompressibleTag());
    insideATag.resize(60);  // inside the tag that begins at offset 13
    Bytes lzma = Movie();
    lzma[0] = 'Z';
    const Bytes whole = WholeMovie();
    Bytes atATagBoundary(whole.begin(), whole.begin() + 421);
    Bytes lengthZero = atATagBoundary;
    std::fill(lengthZero.begin() + 4, lengthZero.begin() + 8, 0);
    struct Case {
        const char* name;
        Bytes movie;
        const char* reason;  // none: optimised
    };
    const Case cases[] = {
        {"inside a tag", insideATag, "\tThe file ends inside a tag that begins at byte 13: it is damaged.\n"},
        {"at a tag boundary", atATagBoundary,
         "\tThe file ends at byte 421 of the 427 its header states, before its End tag: it is damaged.\n"},
        {"lzma", lzma,
         "\tIt is an LZMA-compressed movie (\"ZWS\"), which Trevasse does not read; it reads uncompressed (\"FWS\") "
         "and "
         "zlib-compressed (\"CWS\") movies.\n"},
        {"empty", {}, "\tThe file is empty.\n"},
        {"length 0", lengthZero, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WriteFile(folder / "movie.swf", c.movie);
        const RunResult run = RunCli({"-q", (folder / "movie.swf").string()});
        EXPECT_EQ(run.status, c.reason != nullptr ? 1 : 0) << run.output;
        EXPECT_EQ(std::filesystem::exists(folder / "movie_opt.swf"), c.reason == nullptr);
        if (c.reason == nullptr) continue;
        for (const char* line : {"Optimized:   0 of 1", "Omitted:     1 of 1", "is not valid SWF\n", c.reason})
            EXPECT_NE(run.output.find(line), std::string::npos) << line << " in\n" << run.output;
    }
}

// A compressed movie whose last 4 bytes, its zlib checksum, are missing
// holds all of the movie: it is optimised and written with its stream whole,
// never copied as read.
TEST(CliRun, AMovieWhoseZlibStreamLacksItsEndIsWrittenWhole) {
    const std::vector<CutMovie> movies = CutMovies();
    const auto unfinished = std::find_if(movies.begin(), movies.end(), [](const CutMovie& c) {
        return c.zlibEnd == ZlibEnd::ChecksumMissing && c.cutShortAt == 0;
    });
    ASSERT_NE(unfinished, movies.end());
    TempFolder folder;
    WriteFile(folder / "movie.swf", unfinished->movie);
    const RunResult run = RunCli({"-q", (folder / "movie.swf").string()});
    EXPECT_EQ(run.status, 0) << run.output;
    const Bytes output = ReadFile(folder / "movie_opt.swf");
    EXPECT_NE(output, unfinished->movie);
    EXPECT_TRUE(ReadsBack(output));
    EXPECT_NE(run.output.find("Its compressed data lacked its end"), std::string::npos) << run.output;
}

TEST(CliRun, AnEmptySuffixNeverWritesOverTheInput) {
    TempFolder folder;
    const Bytes movie = Movie(kUnknownTag);
    WriteFile(folder / "movie.swf", movie);
    const RunResult run = RunCli({"--suffix=", (folder / "movie.swf").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Can't write file"), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(folder / "movie.swf"), movie);
}

TEST(CliRun, PresetsAndSingleSettings) {
    TempFolder folder;
    const std::string preset =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>UseZLib</key><true/><key>CompressType</key><integer>1</integer>"
        "<key>RatioInShapes</key><integer>-4</integer><key>name</key><string>Mine</string></dict></plist>";
    WriteFile(folder / "mine.plist", Bytes(preset.begin(), preset.end()));
    const RunResult listing = RunCli({"--preset", (folder / "mine.plist").string(), "--set", "VideosRatio=150", "-D",
                                      "SoundsFrequency=7", "--list-parameters"});
    EXPECT_EQ(listing.status, 0) << listing.output;
    for (const char* line : {"CompressType = 1\n", "RatioInShapes = 0\n", "VideosRatio = 100\n",
                             "SoundsFrequency = 3\n", "SoundsBitrate = 128\n", "Shapes = (missing: off or 0)\n"})
        EXPECT_NE(listing.output.find(line), std::string::npos) << line << " in\n" << listing.output;

    // The preset's uncompressed choice reaches the output.
    WriteFile(folder / "movie.swf", Movie());
    const RunResult run = RunCli({"-p", (folder / "mine.plist").string(), (folder / "movie.swf").string()});
    EXPECT_EQ(run.status, 0) << run.output;
    const Bytes output = ReadFile(folder / "movie_opt.swf");
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(output[0], 'F');

    const RunResult builtIn = RunCli({"--list-parameters"});
    EXPECT_EQ(builtIn.status, 0) << builtIn.output;
    EXPECT_NE(builtIn.output.find("UseZLib = true\n"), std::string::npos) << builtIn.output;
}

TEST(CliRun, PresetsByDisplayNameAndByFileName) {
    TempFolder data;  // the user's data folder
    const std::vector<std::string> environment = {"XDG_DATA_HOME=" + data.path().string()};
    auto listing = [&](const std::string& preset) {
        const RunResult run = RunCli({"--preset", preset, "--list-parameters"}, environment);
        EXPECT_EQ(run.status, 0) << preset << ": " << run.output;
        return run.output;
    };
    const std::filesystem::path builtIn = std::filesystem::path(TREVASSE_RESOURCES_DIR) / "Presets";
    struct Case {
        const char* file;
        std::vector<std::string> names;  // each stands for the file
    };
    const Case cases[] = {
        {"default.plist", {"Default", "default", "default.plist", "DEFAULT"}},
        {"lossless.plist", {"Lossless", "lossless", "lossless.plist", "LOSSLESS"}},
        {"smallest.plist", {"Smallest", "smallest", "smallest.plist"}},
    };
    std::set<std::string> listings;
    for (const Case& c : cases) {
        const std::string expected = listing((builtIn / c.file).string());
        listings.insert(expected);
        for (const std::string& name : c.names) EXPECT_EQ(listing(name), expected) << name;
    }
    EXPECT_EQ(listings.size(), 3u);  // three different sets

    // The user's presets come first: by display name, and a file of a
    // built-in preset's name that the user changed.
    const std::filesystem::path presets = data.path() / "Norvane Software" / "Trevasse" / "Presets";
    std::filesystem::create_directories(presets);
    const std::string quick =
        "<plist version=\"1.0\"><dict><key>VideosRatio</key><integer>7</integer>"
        "<key>name</key><string>Quick Look</string></dict></plist>";
    WriteFile(presets / "q.plist", Bytes(quick.begin(), quick.end()));
    WriteFile(presets / "smallest.plist", Bytes(quick.begin(), quick.end()));
    for (const char* name : {"Quick Look", "quick look", "q", "smallest"})
        EXPECT_NE(listing(name).find("VideosRatio = 7\n"), std::string::npos) << name;

    const RunResult unknown = RunCli({"--preset", "Tiny", "--list-parameters"}, environment);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.output.find("no preset \"Tiny\""), std::string::npos) << unknown.output;
    const RunResult help = RunCli({"--help"}, environment);
    EXPECT_NE(help.output.find("(Default, Lossless, Smallest)"), std::string::npos) << help.output;
}

TEST(CliRun, CommandLineMistakesStopBeforeAnyWork) {
    TempFolder folder;
    WriteFile(folder / "movie.swf", Movie());
    std::filesystem::create_directory(folder / "other");
    WriteFile(folder / "other" / "movie.swf", Movie());
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--frobnicate", (folder / "movie.swf").string()},
        {"--suffix", "/x", (folder / "movie.swf").string()},
        {"--preset", "no such preset", (folder / "movie.swf").string()},
        {"-D", "Sounds=loud", (folder / "movie.swf").string()},
        // Two inputs that would share an output.
        {"-o", (folder / "out").string(), (folder / "movie.swf").string(), (folder / "other" / "movie.swf").string()},
    };
    for (const auto& arguments : cases) {
        const RunResult run = RunCli(arguments);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(arguments) << "\n" << run.output;
        EXPECT_NE(run.output.find("trevasse-cli: "), std::string::npos) << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "movie_opt.swf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
}

TEST(CliRun, InfoShowsEachMoviesStatisticsBeforeAndAfter) {
    TempFolder folder;
    WriteFile(folder / "movie.swf", Movie(kUnknownTag));
    const RunResult run = RunCli({"-q", "--info", (folder / "movie.swf").string()});
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* row : {"original", "optimized", "shapes", "actions", "pictures", "other", "file", "stored"})
        EXPECT_NE(run.output.find(row), std::string::npos) << row << " in\n" << run.output;
    const RunResult plain = RunCli({"-q", (folder / "movie.swf").string()});
    EXPECT_EQ(plain.output.find("optimized"), std::string::npos);
}

TEST(CliRun, HelpExplainsEveryOption) {
    const RunResult run = RunCli({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--output-dir", "--suffix", "--preset", "--set", "--filters", "--list-parameters",
                               "--info", "--quiet", "--help", "Exit status", "_opt"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST(CliRun, CorpusMoviesIntoAnOutputFolder) {
    if (!std::filesystem::exists(kCorpus / kCorpusMovies[0])) GTEST_SKIP() << "no corpus at " << kCorpus;
    TempFolder folder;
    for (const char* movie : kCorpusMovies) {
        SCOPED_TRACE(movie);
        const auto input = kCorpus / movie;
        const auto output = folder / "out" / (std::filesystem::path(movie).stem().string() + "_opt.swf");
        std::filesystem::remove(output);
        const RunResult run = RunCli({"--output-dir", (folder / "out").string(), input.string()});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("Optimized:   1 of 1"), std::string::npos) << run.output;
        EXPECT_TRUE(ReadsBack(ReadFile(output)));
    }
    // Nothing was written beside the corpus movies.
    for (const char* movie : kCorpusMovies) {
        const auto beside =
            (kCorpus / movie).parent_path() / (std::filesystem::path(movie).stem().string() + "_opt.swf");
        EXPECT_FALSE(std::filesystem::exists(beside)) << beside;
    }
}

TEST(CliRun, CorpusMovieInsideAProjector) {
    const auto source = kCorpus / kCorpusMovies[2];
    if (!std::filesystem::exists(source)) GTEST_SKIP() << "no corpus at " << kCorpus;
    TempFolder folder;
    const Bytes movie = ReadFile(source);
    WriteFile(folder / "movie.swf", movie);
    Bytes projector(300, 0x90);  // stands for the player program
    for (uint8_t byte : movie) projector.push_back(byte);
    const auto length = static_cast<uint32_t>(movie.size());
    for (uint8_t byte : {0x56, 0x34, 0x12, 0xFA}) projector.push_back(byte);
    for (int i = 0; i < 4; ++i) projector.push_back(static_cast<uint8_t>(length >> (8 * i)));
    WriteFile(folder / "game.exe", projector);

    const RunResult run = RunCli({(folder / "game.exe").string(), (folder / "movie.swf").string()});
    EXPECT_EQ(run.status, 0) << run.output;
    const Bytes fromProjector = ReadFile(folder / "game_opt.swf");
    EXPECT_TRUE(ReadsBack(fromProjector));
    EXPECT_EQ(fromProjector, ReadFile(folder / "movie_opt.swf"));
}

TEST(CliRun, FiltersAnswerCancelStopsTheRun) {
    const auto filtered = kCorpus / kCorpusMovies[1];
    if (!std::filesystem::exists(filtered)) GTEST_SKIP() << "no corpus at " << kCorpus;
    TempFolder folder;
    WriteFile(folder / "filtered.swf", ReadFile(filtered));
    WriteFile(folder / "later.swf", Movie());
    const RunResult goOn = RunCli({(folder / "filtered.swf").string()});
    // Whether the reader meets the movie's filters depends on the tags it
    // parses; when it does, going on is noted in the movie's log.
    const bool metFilters = goOn.output.find("graphic filters") != std::string::npos;
    EXPECT_EQ(goOn.status, 0) << goOn.output;
    if (!metFilters) GTEST_SKIP() << "the reader does not parse this movie's filters yet";

    const RunResult cancel =
        RunCli({"--filters=cancel", (folder / "filtered.swf").string(), (folder / "later.swf").string()});
    EXPECT_EQ(cancel.status, 1) << cancel.output;
    EXPECT_NE(cancel.output.find("stopped at"), std::string::npos) << cancel.output;
    EXPECT_NE(cancel.output.find("Omitted:     0 of 2"), std::string::npos) << cancel.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "later_opt.swf"));
}

}  // namespace
