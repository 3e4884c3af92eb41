/*
 * Checks how ProgressController takes each file through a table of optimizer passes: the steps it
 * reports, the order and arguments of the passes, when the character dictionary is attached and
 * deleted, and what it writes, logs and records for each file. RecordingPasses fills every slot of
 * the table with a lambda that notes the pass name, the controller's current step and whether the
 * document has a dictionary yet, and StepObserver notes each reported step and can raise the
 * terminate flag; both hold the controller by reference. A run needs setTasks and setParameters,
 * and usually setPasses, before optimizationTask, with setCurrentTask picking each later file, as
 * DriverFixture::Run does. The other tests cover cancelling, thrown and reported failures, output
 * names that would overwrite an input or an earlier output, files that are no movies or not whole,
 * compression, outputs kept as read, totals and previews.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "BasicTags.h"
#include "ControlTags.h"
#include "CutMovies.h"
#include "Document.h"
#include "LocalizedStrings.h"
#include "OptimizationError.h"
#include "OutputPath.h"
#include "ProgressController.h"
#include "SWFStream.h"
#include "TempFolder.h"
#include "TestMovies.h"

namespace {

// One call a fake pass received: its name, the value of currentProgress() when it was called, and
// whether the document's m_pTable was already set at that moment.
struct PassCall {
    std::string name;
    int32_t step;
    bool dictionaryAttached;
};

// A dictionary that counts its deletions. The fake makes it the way the
// dictionary class can be made: from the tag list, or empty.
struct CountedTable : CSWFTable {
    // The requires clause lets this constructor forward only argument lists that CSWFTable itself
    // accepts. m_Deleted refers to a counter outside the table,
    // RecordingPasses::dictionariesDeleted, which must outlive every table made here.
    template <class... Args>
    requires std::constructible_from<CSWFTable, Args...>
    explicit CountedTable(int& deleted, Args... args) : CSWFTable(args...), m_Deleted(deleted) {}
    // Counting in the destructor lets a test check that the driver deletes exactly the
    // dictionaries that were built, including on cancel and failure.
    ~CountedTable() override { ++m_Deleted; }
    int& m_Deleted;
};

// The if constexpr branch builds the table from the tag list when Table accepts it and builds it
// empty otherwise; either way the caller receives a unique_ptr<CSWFTable> and takes ownership of
// it.
template <class Table = CountedTable>
std::unique_ptr<CSWFTable> NewCountedTable(int& deleted, CTagsItem* tags) {
    if constexpr (std::is_constructible_v<Table, int&, CTagsItem*>)
        return std::make_unique<Table>(deleted, tags);
    else
        return std::make_unique<Table>(deleted);
}

// The statistics are opaque to the driver: the fake hands out distinct tokens
// that are never looked into.
std::shared_ptr<const CSWFInfo> StatisticsToken() {
    // The int exists only to give each token its own live address.
    auto owner = std::make_shared<int>(0);
    // The aliasing constructor shares ownership of the int while pointing at its address. Two
    // tokens alive at once therefore always compare unequal, which the preview test needs for
    // info() against optInfo(). The pointer is never dereferenced as a CSWFInfo.
    return std::shared_ptr<const CSWFInfo>(owner, reinterpret_cast<const CSWFInfo*>(owner.get()));
}

// Fake passes that record every call with the step it came at, and the
// arguments they were given. A pass named in `throwing` throws once.
struct RecordingPasses {
    // The controller is held so that every recorded call can read its current step; it must
    // outlive this object.
    explicit RecordingPasses(ProgressController& sheet) : m_Sheet(sheet) {}

    // Every slot is a lambda that captures this, so this object must outlive any run that uses the
    // returned table.
    OptimizerPasses Table() {
        OptimizerPasses p;
        p.ReadStatistics = [this](CSWFStream& stream) {
            // Copies the stream's whole buffer together with its read position, so a test can
            // check that statistics were read from the very start of each movie.
            statisticsReads.push_back({Bytes(stream.GetData(), stream.GetData() + stream.GetSize()),
                                       stream.GetPosition(), stream.m_pMessages == nullptr});
            // Each read returns a distinct token, so the input's statistics and the output's
            // statistics can be told apart.
            return StatisticsToken();
        };
        // Slots that take only the document share the Record helper; slots that also take
        // arguments keep a copy of them for the argument test.
        p.ConvertDefineBitsToDefineBitsJpeg2 = Record("ConvertDefineBitsToDefineBitsJpeg2");
        p.BuildDictionary = [this](CSWF& doc) {
            Call("BuildDictionary", doc);
            // The table is made from the document's tag list and returned to the driver, which
            // owns it from then on. Its deletion is counted in dictionariesDeleted.
            return NewCountedTable(dictionariesDeleted, doc.m_pTags);
        };
        p.OptimizeReduce = [this](CSWF& doc, const ReduceArguments& a) {
            Call("OptimizeReduce", doc);
            // Only the most recent arguments are kept, so after a one-file run each field holds
            // what that file's pass received.
            shapeReduce = a;
        };
        p.OptimizeKnife = Record("OptimizeKnife");
        p.OptimizePictures = [this](CSWF& doc, const PictureArguments& a) {
            Call("OptimizePictures", doc);
            pictures = a;
        };
        p.ReencodeSounds = [this](CSWF& doc, const SoundLimits& a) {
            Call("ReencodeSounds", doc);
            sounds = a;
        };
        p.ReencodeVideos = [this](CSWF& doc, const VideoArguments& a) {
            Call("ReencodeVideos", doc);
            videos = a;
        };
        p.OptimizeShapes = [this](CSWF& doc, const PrecisionArguments& a) {
            Call("OptimizeShapes", doc);
            shapes = a;
        };
        p.OptimizeEdgesInShapes = Record("OptimizeEdgesInShapes");
        p.RemoveNotUsedStyles = Record("RemoveNotUsedStyles");
        p.OptimizeMorphShapes = [this](CSWF& doc, const PrecisionArguments& a) {
            Call("OptimizeMorphShapes", doc);
            morphs = a;
        };
        p.OptimizeReduceFont = [this](CSWF& doc, const ReduceArguments& a) {
            Call("OptimizeReduceFont", doc);
            fontReduce = a;
        };
        p.OptimizeFonts = [this](CSWF& doc, const PrecisionArguments& a) {
            Call("OptimizeFonts", doc);
            fonts = a;
        };
        p.OptimizeEdgesInFonts = Record("OptimizeEdgesInFonts");
        p.RemoveNotUsedObjects = Record("RemoveNotUsedObjects");
        p.AllToSprite = [this](CSWF& doc, double ratio) {
            Call("AllToSprite", doc);
            // spriteRatio starts at -1, so a value that was never set cannot be mistaken for a
            // ratio of 0.
            spriteRatio = ratio;
        };
        return p;
    }

    // The names in call order, for comparison with kAllPasses.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const PassCall& call : calls) names.push_back(call.name);
        return names;
    }

    // One call to ReadStatistics: the bytes and position the stream held, and whether it had no
    // message sink.
    struct StatisticsRead {
        Bytes bytes;
        uint32_t position;
        bool withoutSink;
    };

    std::vector<PassCall> calls;
    std::vector<StatisticsRead> statisticsReads;
    int dictionariesDeleted = 0;
    // The name of the pass that should throw. Call clears it before throwing, so the throw happens
    // once even when the same recorder serves several files.
    std::string throwing;
    // Tests replace this with throwers of other types, such as bad_alloc, an int or logic_error,
    // to check how each kind of exception is worded in the log.
    std::function<void()> thrower = [] { throw std::runtime_error("codec failure"); };
    ReduceArguments shapeReduce{}, fontReduce{};
    PictureArguments pictures{};
    SoundLimits sounds{};
    VideoArguments videos{};
    PrecisionArguments shapes{}, morphs{}, fonts{};
    double spriteRatio = -1;

private:
    // name is captured as a pointer, so it must stay valid as long as the lambda; every caller
    // passes a string literal.
    std::function<void(CSWF&)> Record(const char* name) {
        return [this, name](CSWF& doc) { Call(name, doc); };
    }
    // The call is recorded before any throw, so the failing pass still shows up in calls with the
    // step it came at.
    void Call(const std::string& name, CSWF& doc) {
        calls.push_back({name, m_Sheet.currentProgress(), doc.m_pTable != nullptr});
        if (name == throwing) {
            // Clearing before the throw is what lets the second file in
            // AFailingPassEndsOnlyItsFileAsNotOptimized run without failing.
            throwing.clear();
            thrower();
        }
    }
    ProgressController& m_Sheet;
};

// Records the steps and may set the cancel flag when a step is reached.
struct StepObserver : ProgressObserver {
    explicit StepObserver(ProgressController& sheet) : m_Sheet(sheet) {}
    void taskStarted(const std::string& path) override { started.push_back(path); }
    // Raising the terminate flag inside the step notification models a user cancelling between
    // steps. The driver must then skip the pass due at that step and everything after it.
    void currentProgressChanged(int32_t step) override {
        steps.push_back(step);
        if (step == cancelAt) m_Sheet.setTerminateFlag(true);
    }
    std::vector<std::string> started;
    std::vector<int32_t> steps;
    // -1 never equals a reported step, since every step in kAllSteps is at least 0; by default
    // nothing is cancelled.
    int32_t cancelAt = -1;

private:
    ProgressController& m_Sheet;
};

// The sixteen settings that AllOn switches on. Numeric settings are not listed and keep whatever
// ParameterSet gives when a key is unset.
const std::vector<const char*> kPassFlags = {
    PicturesKey,         UseReduceInShapesKey,
    ZBufferKey,          SoundsKey,
    SoundsStreamingKey,  VideosKey,
    ShapesKey,           ZeroKey,
    ShapesStylesKey,     MorphsKey,
    UseReduceInFontsKey, FontsKey,
    ZeroInFontKey,       NotUsedTagsKey,
    AllToSpriteKey,      UseZLibKey,
};

// The order in which the driver is expected to call the passes when every flag is on. Pass i
// (counting from 0) comes at step i + 2, with the single exception of the first pass, which comes
// at step 2.
const std::vector<std::string> kAllPasses = {
    "ConvertDefineBitsToDefineBitsJpeg2",
    "BuildDictionary",
    "OptimizeReduce",
    "OptimizeKnife",
    "OptimizePictures",
    "ReencodeSounds",
    "ReencodeVideos",
    "OptimizeShapes",
    "OptimizeEdgesInShapes",
    "RemoveNotUsedStyles",
    "OptimizeMorphShapes",
    "OptimizeReduceFont",
    "OptimizeFonts",
    "OptimizeEdgesInFonts",
    "RemoveNotUsedObjects",
    "AllToSprite",
};

// Every step a file reports, one after another: steps 0 and 1 come before the passes, 2 to 17
// belong to the passes, and 18 and 22 come after them. The same list is expected whether passes
// run, are switched off or are empty slots.
const std::vector<int32_t> kAllSteps = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 22};

ParameterSet AllOn() {
    // A set holding only the flags above, each set to true.
    ParameterSet params;
    for (const char* flag : kPassFlags) params.Set(flag, true);
    return params;
}

// A movie that recompression makes smaller, with the tags given in front.
Bytes ShrinkingMovie(Bytes tags = {}) {
    // The compressible tag is appended after the tags passed in. The given tags therefore come
    // first, and recompressing the result gives a smaller file.
    for (uint8_t byte : CompressibleTag()) tags.push_back(byte);
    return Movie(tags);
}

std::string Line(const char* format, const std::filesystem::path& path) {
    // Builds the expected log line the same way the driver does, from the localized format and the
    // path as a string.
    return FormatString(LocalizedString(format), path.string());
}

struct DriverFixture : ::testing::Test {
    // The observer is attached in the constructor, before any test runs a file, so every step of
    // every run is recorded.
    DriverFixture() { sheet.setObserver(&observer); }

    std::filesystem::path AddMovie(const std::string& name, const Bytes& bytes) {
        const auto path = folder / name;
        WriteFile(path, bytes);
        return path;
    }

    // Runs the files in order as a batch does, stopping after a cancelled one.
    void Run(const std::vector<std::filesystem::path>& files, const ParameterSet& params = AllOn()) {
        std::vector<TaskRecord> tasks;
        for (const auto& file : files) {
            std::error_code error;
            // The error_code overload reports a missing file without throwing; such a file gets a
            // before size of 0.
            const auto size = std::filesystem::file_size(file, error);
            // 123 is a placeholder after-size. Tests check whether the driver replaces it with the
            // output size or with 0.
            tasks.push_back({file.string(), error ? 0 : static_cast<int64_t>(size), 123});
        }
        sheet.setTasks(tasks);
        sheet.setParameters(params);
        sheet.setPasses(passes.Table());
        // The terminate flag is checked before each file, so cancelling one file stops the rest of
        // the batch.
        for (size_t i = 0; i < files.size() && !sheet.terminateFlag(); ++i) {
            // setCurrentTask chooses which entry of the task list optimizationTask works on next.
            sheet.setCurrentTask(i);
            sheet.optimizationTask();
        }
    }

    TempFolder folder;
    // sheet is declared before passes and observer because both keep references to it. Members are
    // built in declaration order and destroyed in reverse, so the controller is built first and
    // destroyed last.
    ProgressController sheet;
    RecordingPasses passes{sheet};
    StepObserver observer{sheet};
};

using Driver = DriverFixture;

TEST_F(Driver, RunsEveryPassInOrderAtItsStepWithTheDictionaryAttached) {
    const auto movie = AddMovie("movie.swf", Movie());
    Run({movie});
    EXPECT_EQ(passes.Names(), kAllPasses);
    for (const PassCall& call : passes.calls) {
        SCOPED_TRACE(call.name);
        // Only the passes after BuildDictionary, at step 3, see an attached dictionary.
        // ConvertDefineBitsToDefineBitsJpeg2 at step 2 and BuildDictionary itself run without one.
        EXPECT_EQ(call.dictionaryAttached, call.step > 3);
    }
    EXPECT_EQ(passes.calls.front().step, 2);
    EXPECT_EQ(passes.calls[1].step, 3);
    EXPECT_EQ(passes.calls.back().step, 17);
    // From the third call on, call i comes at step i + 2. For example, OptimizeReduce at index 2
    // comes at step 4, and AllToSprite at index 15 comes at step 17.
    for (size_t i = 2; i < passes.calls.size(); ++i) EXPECT_EQ(passes.calls[i].step, static_cast<int32_t>(i + 2));
    EXPECT_EQ(observer.steps, kAllSteps);
    EXPECT_EQ(observer.started, std::vector<std::string>{movie.string()});
    // One dictionary is built for the file and deleted before the run ends.
    EXPECT_EQ(passes.dictionariesDeleted, 1);
    ASSERT_EQ(sheet.optimizedTasks().size(), 1u);
    EXPECT_TRUE(sheet.omittedTasks().empty());
}

TEST_F(Driver, PassesWhoseSettingIsOffAreSkippedButTheirStepsStillCount) {
    const auto movie = AddMovie("movie.swf", Movie());
    Run({movie}, ParameterSet{});
    // BuildDictionary runs even with an empty set: no flag turns it off, unlike the other fifteen
    // passes.
    EXPECT_EQ(passes.Names(), std::vector<std::string>{"BuildDictionary"});
    EXPECT_EQ(observer.steps, kAllSteps);
    EXPECT_EQ(sheet.optimizedTasks().size(), 1u);
}

TEST_F(Driver, EmptySlotsAreStepsThatDoNothing) {
    const auto movie = AddMovie("movie.swf", Movie());
    sheet.setTasks({{movie.string(), 17, 0}});
    sheet.setParameters(AllOn());
    // A default OptimizerPasses has no functions in any slot. The driver still reports every step
    // and still writes the output next to the input as its stem followed by _opt.swf.
    sheet.setPasses(OptimizerPasses{});
    sheet.optimizationTask();
    EXPECT_EQ(observer.steps, kAllSteps);
    ASSERT_EQ(sheet.optimizedTasks().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder / "movie_opt.swf"));
}

TEST_F(Driver, ArgumentsComeFromTheSetBroughtIntoRange) {
    const auto movie = AddMovie("movie.swf", Movie());
    ParameterSet params = AllOn();
    // Each setting here is paired with a field checked below. Some values lie outside the range a
    // pass accepts; for example, a deviation of 10 reaches the pass as 4.9 and a shape ratio of -3
    // reaches it as 0.
    params.Set(ReduceDeviationInShapesKey, int32_t{10});
    params.Set(ReduceJoinAngleInFontsKey, int32_t{100});
    params.Set(RatioInPicturesKey, int32_t{38});
    // A quality of 75.6 reaches the picture pass as the integer 75.
    params.Set(JPEGQualityKey, 75.6);
    params.Set(SoundsFrequencyKey, int32_t{7});
    params.Set(SoundsBitrateKey, int32_t{64});
    params.Set(VideosRatioKey, int32_t{150});
    params.Set(VideosBitrateKey, int32_t{80});
    params.Set(RatioInShapesKey, int32_t{-3});
    params.Set(RatioInMorphsKey, int32_t{2});
    params.Set(HeuristicInMorphsKey, true);
    params.Set(RatioInFontsKey, int32_t{1});
    params.Set(AllToSpriteRatioKey, int32_t{4});
    Run({movie}, params);
    EXPECT_DOUBLE_EQ(passes.shapeReduce.Deviation, 4.9);
    EXPECT_DOUBLE_EQ(passes.fontReduce.JointAngleThreshold, 100.0);
    EXPECT_DOUBLE_EQ(passes.pictures.Ratio, 38.0);
    EXPECT_EQ(passes.pictures.Quality, 75);
    EXPECT_EQ(passes.sounds.MaxRate, 44100);
    EXPECT_EQ(passes.sounds.MaxRateCode, 3);
    EXPECT_EQ(passes.sounds.MaxBitRate, 128000);
    EXPECT_TRUE(passes.sounds.Streaming);
    EXPECT_DOUBLE_EQ(passes.videos.Scale, 0.01);
    EXPECT_EQ(passes.videos.BitRate, 80000);
    EXPECT_DOUBLE_EQ(passes.shapes.Ratio, 0.0);
    EXPECT_DOUBLE_EQ(passes.morphs.Ratio, 2.0);
    EXPECT_TRUE(passes.morphs.Heuristic);
    EXPECT_DOUBLE_EQ(passes.fonts.Ratio, 1.0);
    EXPECT_DOUBLE_EQ(passes.spriteRatio, 4.0);
}

TEST_F(Driver, CancelBetweenStepsLeavesTheFileUntouchedAndUnlisted) {
    // 1 and 2 cancel before any pass runs, 3 cancels at the step of BuildDictionary, and 17
    // cancels at the last pass. 18 and 22 cancel after all the passes have run but before the
    // output is written.
    for (const int32_t cancelAt : {1, 2, 3, 8, 17, 18, 22}) {
        SCOPED_TRACE(cancelAt);
        TempFolder own;
        ProgressController run;
        RecordingPasses recorder(run);
        StepObserver steps(run);
        steps.cancelAt = cancelAt;
        const auto movie = own / "movie.swf";
        WriteFile(movie, Movie());
        run.setObserver(&steps);
        run.setTasks({{movie.string(), 17, 5}});
        run.setParameters(AllOn());
        run.setPasses(recorder.Table());
        run.optimizationTask();

        // The pass due at the cancelled step is skipped too, because the flag is raised as soon as
        // that step is announced.
        for (const PassCall& call : recorder.calls) EXPECT_LT(call.step, cancelAt);
        EXPECT_EQ(steps.steps.back(), cancelAt);
        // A cancelled file logs only the cancel line followed by an empty line.
        EXPECT_EQ(run.logStrings(), (std::vector<std::string>{Line("CanceledString", movie), ""}));
        // The task record keeps both sizes it was given, 17 and 5; a cancelled file is not counted
        // as optimised or as omitted.
        EXPECT_EQ(run.tasks().front(), (TaskRecord{movie.string(), 17, 5}));
        EXPECT_TRUE(run.optimizedTasks().empty());
        EXPECT_TRUE(run.omittedTasks().empty());
        EXPECT_FALSE(std::filesystem::exists(own / "movie_opt.swf"));
        // A dictionary exists only once step 3 has run, that is when cancelAt is greater than 3,
        // and even then it is deleted.
        EXPECT_EQ(recorder.dictionariesDeleted, cancelAt > 3 ? 1 : 0);
    }
}

TEST_F(Driver, AFailingPassEndsOnlyItsFileAsNotOptimized) {
    struct Case {
        const char* pass;
        std::function<void()> thrower;
        const char* reason;
    };
    // The reason names the step and what was thrown, in a sentence.
    const Case cases[] = {
        {"ReencodeSounds", [] { throw std::runtime_error("Can't find h263 encoder."); },
         "Re-encoding the sounds failed. Can't find h263 encoder."},
        {"ReencodeVideos", [] { throw std::bad_alloc(); }, "Re-encoding the videos failed. Memory ran out."},
        {"OptimizeShapes", [] { throw 42; }, "Lowering the precision of shapes failed. No cause was reported."},
        {"BuildDictionary", [] { throw std::logic_error("broken"); },
         "Building the character dictionary failed. Broken."},
        {"AllToSprite", [] { throw std::out_of_range("index"); }, "Wrapping the timeline into a sprite failed. Index."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        TempFolder own;
        ProgressController run;
        RecordingPasses recorder(run);
        recorder.throwing = c.pass;
        recorder.thrower = c.thrower;
        const auto first = own / "first.swf";
        const auto second = own / "second.swf";
        WriteFile(first, ShrinkingMovie());
        WriteFile(second, ShrinkingMovie());
        run.setTasks({{first.string(), 17, 9}, {second.string(), 17, 0}});
        run.setParameters(AllOn());
        run.setPasses(recorder.Table());
        // Both files run with one recorder. Because the throw happens only once, the second file
        // always succeeds and shows that the failure stayed with the first file.
        for (size_t i = 0; i < 2; ++i) {
            run.setCurrentTask(i);
            run.optimizationTask();
        }
        const std::string error = Line("Can't optimize file \"%@\"", first);
        EXPECT_EQ(run.logStrings(), (std::vector<std::string>{error, std::string("\t") + c.reason, ""}));
        EXPECT_EQ(run.failureReason(0), error + "\n" + c.reason);
        // The omitted record keeps the before-size 17, but its after-size, first given as 9, is
        // reset to 0.
        EXPECT_EQ(run.omittedTasks(), (std::vector<TaskRecord>{{first.string(), 17, 0}}));
        EXPECT_EQ(run.tasks()[0].after, 0);
        ASSERT_EQ(run.optimizedTasks().size(), 1u);
        EXPECT_EQ(run.optimizedTasks()[0].name, second.string());
        EXPECT_FALSE(std::filesystem::exists(own / "first_opt.swf"));
        EXPECT_TRUE(std::filesystem::exists(own / "second_opt.swf"));
        // Each file that reached step 3 built one dictionary, and each was deleted. When
        // BuildDictionary itself throws, only the second file's dictionary exists.
        EXPECT_EQ(recorder.dictionariesDeleted, std::string(c.pass) == "BuildDictionary" ? 1 : 2);
        // Only the file that was optimised counts toward the total: 17 rather than 34.
        EXPECT_EQ(run.originalSize(), 17);
    }
}

TEST_F(Driver, AnOutputThatCannotBeWrittenFailsWithItsPath) {
    const auto movie = AddMovie("movie.swf", Movie());
    // A directory at the output path makes the write fail at the very end, after every pass has
    // run.
    std::filesystem::create_directory(folder / "movie_opt.swf");  // in the way
    Run({movie});
    EXPECT_EQ(sheet.logStrings(), (std::vector<std::string>{Line("Can't write file \"%@\"", folder / "movie_opt.swf"),
                                                            "\tThe output file could not be written.", ""}));
    EXPECT_EQ(sheet.omittedTasks().size(), 1u);
    EXPECT_EQ(sheet.tasks()[0].after, 0);
    EXPECT_TRUE(sheet.optimizedTasks().empty());
    // No file succeeded, so neither total counts anything.
    EXPECT_EQ(sheet.originalSize(), 0);
    EXPECT_EQ(sheet.optimizedSize(), 0);
}

TEST_F(Driver, TheInputIsNeverWrittenOver) {
    const Bytes original = Movie();
    const auto movie = AddMovie("movie.swf", original);
    std::filesystem::create_directory(folder / "sub");
    // No suffix names the input itself; one that leaves the folder names nothing.
    const std::pair<std::string, std::string> suffixes[] = {
        {"", "\tIts output would replace the file itself."},
        {"/../movie", "\tNo output name can be made from its name with this suffix."},
    };
    for (const auto& [suffix, reason] : suffixes) {
        SCOPED_TRACE(suffix);
        ProgressController run;
        run.setTasks({{movie.string(), 17, 0}});
        // The string given to setPrefix is what the output's name adds to the input's stem. An
        // empty suffix gives the input's own name; "/../movie" names a file outside the folder.
        run.setPrefix(suffix);
        run.setParameters(AllOn());
        run.optimizationTask();
        ASSERT_EQ(run.logStrings().size(), 3u);
        EXPECT_TRUE(run.logStrings()[0].starts_with("Can't write file")) << run.logStrings()[0];
        EXPECT_EQ(run.logStrings()[1], reason);
        EXPECT_EQ(run.omittedTasks().size(), 1u);
        // Whatever the reason for failing, the input's bytes are left as they were.
        EXPECT_EQ(ReadFile(movie), original);
    }
    // Through another name of the same file.
    std::filesystem::create_hard_link(movie, folder / "sub" / "movie.swf");
    ProgressController run;
    run.setTasks({{movie.string(), 17, 0}});
    run.setPrefix("");
    run.setOutputFolder(folder / "sub");
    run.optimizationTask();
    EXPECT_EQ(run.omittedTasks().size(), 1u);
    EXPECT_EQ(run.logStrings()[1], "\tIts output would replace the file itself.");
    EXPECT_EQ(ReadFile(movie), original);
}

TEST(DriverOutputs, NoOutputReplacesAnotherInputOrAnEarlierOutputOfTheRun) {
    struct Case {
        std::vector<std::string> inputs;
        std::vector<bool> written;  // which inputs get their output written
    };
    // a.swf and the projector a.exe both map to a_opt.swf, so the later one is refused. A file
    // already named a_opt.swf blocks a.swf's output whichever comes first, while its own output
    // a_opt_opt.swf can be written.
    const std::vector<Case> cases = {
        {{"a.swf", "a.exe"}, {true, false}},
        {{"a.swf", "a_opt.swf"}, {false, true}},
        {{"a_opt.swf", "a.swf"}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.inputs));
        TempFolder folder;
        const Bytes movie = ShrinkingMovie();
        const Bytes projector = WindowsProjector(movie);
        std::vector<TaskRecord> tasks;
        for (const std::string& input : c.inputs) {
            WriteFile(folder / input, input.ends_with(".exe") ? projector : movie);
            // The before-size 1 is a placeholder; these checks look only at whether an after-size
            // was recorded.
            tasks.push_back({(folder / input).string(), 1, 0});
        }
        ProgressController run;
        run.setTasks(tasks);
        run.setParameters(AllOn());
        for (size_t i = 0; i < tasks.size(); ++i) {
            run.setCurrentTask(i);
            run.optimizationTask();
            // An after-size above 0 marks a file whose output was written.
            EXPECT_EQ(run.tasks()[i].after > 0, c.written[i]) << c.inputs[i];
        }
        // A file that failed says which output it could not write, and why.
        for (size_t i = 0; i < tasks.size(); ++i) {
            if (c.written[i]) continue;
            // The failure names the output path that OutputPathFor builds with the _opt suffix and
            // no output folder.
            EXPECT_EQ(run.failureReason(i), Line("Can't write file \"%@\"", *OutputPathFor(tasks[i].name, "_opt", {})) +
                                                "\nIts output would replace another file of this run.");
        }
        // Every input is still as it was.
        for (const std::string& input : c.inputs)
            EXPECT_EQ(ReadFile(folder / input), input.ends_with(".exe") ? projector : movie) << input;
    }
}

TEST_F(Driver, AnOutputFolderTakesTheOutputs) {
    const auto movie = AddMovie("movie.swf", Movie());
    std::filesystem::create_directory(folder / "out");
    sheet.setOutputFolder(folder / "out");
    Run({movie});
    // With an output folder set, the output is written there, and nothing is written beside the
    // input.
    EXPECT_TRUE(std::filesystem::exists(folder / "out" / "movie_opt.swf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "movie_opt.swf"));
}

// A file that gives no movie is not valid SWF, and says why in words for
// its user.
TEST_F(Driver, FilesThatAreNoMoviesAreNotValidAndSayWhy) {
    const Bytes movie = Movie();
    Bytes lzma = movie;
    // Changing only the first byte turns the movie's signature from FWS into ZWS.
    lzma[0] = 'Z';
    const std::string notSwf = "It does not begin with \"FWS\" or \"CWS\": it is not a SWF movie.";
    struct Case {
        const char* name;
        std::optional<Bytes> bytes;  // none: no such file
        std::string reason;
    };
    const Case cases[] = {
        {"garbage.swf", Bytes{'h', 'e', 'l', 'l', 'o', 0, 0, 0, 0, 0, 0, 0}, notSwf},
        {"signature.swf", Bytes{'F', 'X', 'S', 6, 12, 0, 0, 0, 0, 0, 12, 0}, notSwf},
        {"empty.swf", Bytes{}, "The file is empty."},
        {"lzma.swf", lzma,
         "It is an LZMA-compressed movie (\"ZWS\"), which Trevasse does not read; it reads uncompressed (\"FWS\") and "
         "zlib-compressed (\"CWS\") movies."},
        {"zlib.swf", Bytes{'C', 'W', 'S', 6, 30, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8},
         "Its compressed data cannot be unpacked: it is damaged."},
        {"header.swf", Bytes(movie.begin(), movie.begin() + 11), "The file ends before its first tag: it is damaged."},
        {"notes.txt", Movie(),
         "No movie was found in it: its name does not end in .swf, and it does not end with the trailer of a "
         "projector."},
        {"missing.swf", std::nullopt, "The file cannot be read."},
    };
    std::vector<std::filesystem::path> files;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // missing.swf is never written, so only its path exists.
        files.push_back(c.bytes ? AddMovie(c.name, *c.bytes) : folder / c.name);
        // Each invalid file adds three lines to the log: the header, its reason indented by a tab,
        // and an empty line.
        expected.insert(expected.end(), {Line("File \"%@\" is not valid SWF", files.back()), "\t" + c.reason, ""});
    }
    Run(files);
    EXPECT_EQ(sheet.logStrings(), expected);
    EXPECT_EQ(sheet.omittedTasks().size(), files.size());
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(sheet.failureReason(i), expected[3 * i] + "\n" + cases[i].reason) << cases[i].name;
    // A file that gives no movie never reaches any pass.
    EXPECT_TRUE(passes.calls.empty());
}

TEST_F(Driver, ASuccessfulFileLogsItsMessagesUnderItsHeader) {
    // Scripts kept as bytes are no news for the log.
    const Bytes scripts = {0x03, 0x03, 0x07, 0x00, 0x00,   // DoAction
                           0xC3, 0x0E, 0x05, 0x00, 0x00};  // DoInitAction
    const auto quiet = AddMovie("quiet.swf", ShrinkingMovie(scripts));
    const auto noisy = AddMovie("noisy.swf", ShrinkingMovie(kUnknownTag));
    Run({quiet, noisy});
    const auto& log = sheet.logStrings();
    ASSERT_GE(log.size(), 3u);
    // The quiet movie logs nothing, so the first log line is the noisy movie's header.
    EXPECT_EQ(log.front(), Line("Debugger log for \"%@\"", noisy));
    // Every line between that header and the final empty line is indented by a tab.
    for (size_t i = 1; i + 1 < log.size(); ++i) EXPECT_EQ(log[i].front(), '\t') << log[i];
    EXPECT_EQ(log.back(), "");
    EXPECT_EQ(sheet.optimizedTasks().size(), 2u);
}

TEST_F(Driver, RecordsAndTotals) {
    const auto first = AddMovie("first.swf", Movie());
    const auto second = AddMovie("second.swf", Movie(kUnknownTag));
    Run({first, second});
    const Bytes firstOut = ReadFile(folder / "first_opt.swf");
    const Bytes secondOut = ReadFile(folder / "second_opt.swf");
    ASSERT_FALSE(firstOut.empty());
    // The before-size comes from the file size that Run read from disk; the after-size is the size
    // of the output file.
    EXPECT_EQ(sheet.tasks()[0], (TaskRecord{first.string(), static_cast<int64_t>(Movie().size()),
                                            static_cast<int64_t>(firstOut.size())}));
    EXPECT_EQ(sheet.tasks()[1].after, static_cast<int64_t>(secondOut.size()));
    EXPECT_EQ(sheet.optimizedTasks(), sheet.tasks());
    EXPECT_EQ(sheet.originalSize(), sheet.tasks()[0].before + sheet.tasks()[1].before);
    EXPECT_EQ(sheet.optimizedSize(), static_cast<int64_t>(firstOut.size() + secondOut.size()));
    // A batch keeps no movie in memory.
    EXPECT_EQ(sheet.data(), nullptr);
    EXPECT_EQ(sheet.optData(), nullptr);
    // The output reads back.
    CSWF document(nullptr, NoItemStyle, false);
    CSWFStream stream;
    stream.WriteBuf(firstOut.data(), static_cast<uint32_t>(firstOut.size()));
    stream.SetPosition(0);
    EXPECT_TRUE(document.ReadSWF(&stream));
}

TEST_F(Driver, TotalsGoPastFourGigabytes) {
    const auto first = AddMovie("first.swf", Movie());
    const auto second = AddMovie("second.swf", Movie());
    // 3 << 30 bytes is 3221225472, so two such files total 6442450944, which is more than a 32-bit
    // count can hold.
    const int64_t huge = int64_t{3} << 30;
    sheet.setTasks({{first.string(), huge, 0}, {second.string(), huge, 0}});
    for (size_t i = 0; i < 2; ++i) {
        sheet.setCurrentTask(i);
        sheet.optimizationTask();
    }
    EXPECT_EQ(sheet.originalSize(), 2 * huge);
    ASSERT_TRUE(sheet.compressRatio());
    // The outputs are tiny compared with the stated sizes, so the ratio comes out above 99.
    EXPECT_GT(*sheet.compressRatio(), 99.0);
}

TEST_F(Driver, AFailureOutsideThePassesIsLoggedAndTheRunGoesOn) {
    const auto first = AddMovie("first.swf", ShrinkingMovie());
    const auto second = AddMovie("second.swf", ShrinkingMovie());
    OptimizerPasses failing;
    bool thrown = false;
    failing.ReadStatistics = [&](CSWFStream&) -> std::shared_ptr<const CSWFInfo> {
        // std::exchange returns the old value and sets thrown, so only the first call throws. That
        // fails the first file at the statistics read, outside any pass, and the second file reads
        // normally.
        if (!std::exchange(thrown, true)) throw std::bad_alloc();
        return StatisticsToken();
    };
    // The run is a preview, so ReadStatistics is called for each file.
    sheet.setIsPreview(true);
    sheet.setTasks({{first.string(), 17, 4}, {second.string(), 17, 0}});
    sheet.setParameters(AllOn());
    sheet.setPasses(failing);
    for (size_t i = 0; i < 2; ++i) {
        sheet.setCurrentTask(i);
        sheet.optimizationTask();
    }
    EXPECT_EQ(sheet.logStrings(),
              (std::vector<std::string>{Line("Unknown error for file \"%@\"", first), "\tMemory ran out.", ""}));
    // As with a failing pass, the omitted record's after-size, given as 4, is reset to 0.
    EXPECT_EQ(sheet.omittedTasks(), (std::vector<TaskRecord>{{first.string(), 17, 0}}));
    EXPECT_EQ(sheet.optimizedTasks().size(), 1u);
}

Bytes CompressedMovie(const Bytes& plain = ShrinkingMovie()) {
    CSWF document(nullptr, NoItemStyle, false);
    CSWFStream in;
    in.WriteBuf(plain.data(), static_cast<uint32_t>(plain.size()));
    in.SetPosition(0);
    // The EXPECTs here report in whichever test calls this helper.
    EXPECT_TRUE(document.ReadSWF(&in));
    // Setting the header's compressed flag before writing makes WriteSWF produce a CWS movie from
    // the same tags.
    document.m_pHeader->m_Compressed = true;
    CSWFStream out;
    EXPECT_TRUE(document.WriteSWF(&out));
    return Bytes(out.GetData(), out.GetData() + out.GetSize());
}

// A movie that is not whole fails with the reason in plain words, and
// nothing is written. Its data ends inside a tag (cut where it is, or
// compressed and then cut to half its length; the tag begins at offset 13
// either way), a sprite's own tag runs past the sprite, or it was cut short:
// its data ends before its End tag and before the length its header states,
// or inside its zlib stream. What players accept is optimised.
TEST_F(Driver, AMovieThatIsNotWholeFailsAndSaysWhy) {
    // After the two-byte tag header, the four little-endian bytes 0x90 0x01 0 0 give the tag's
    // length as 400.
    Bytes noise = {0x7F, 0x13, 0x90, 0x01, 0, 0};  // Metadata, 400 bytes
    // A fixed pseudo-random byte sequence compresses poorly, so the compressed movie stays long,
    // and cutting it at half its size still ends inside this tag's unpacked data.
    for (uint32_t i = 0, x = 1; i < 400; ++i, x = x * 1103515245u + 12345u) noise.push_back(uint8_t(x >> 16));
    const Bytes whole = Movie(noise);
    const Bytes compressed = CompressedMovie(whole);
    const char* notValid = "File \"%@\" is not valid SWF";
    struct Case {
        std::string name;
        Bytes bytes;
        const char* error;  // none: optimised
        std::string reason;
        bool zlibUnfinished = false;
    };
    // In a compressed movie the offset is one in the unpacked movie, which
    // may lie past the end of the file.
    std::vector<Case> cases = {
        {"plain", Bytes(whole.begin(), whole.begin() + 100), notValid,
         "The file ends inside a tag that begins at byte 13: it is damaged."},
        {"compressed", Bytes(compressed.begin(), compressed.begin() + static_cast<long>(compressed.size() / 2)),
         notValid,
         "Its compressed data breaks off inside a tag that begins at byte 13 of the unpacked movie: it is damaged."},
        {"sprite", Movie({0xC6, 0x09, 1, 0, 1, 0, 0x45, 0x00}), "Can't optimize file \"%@\"",
         "Reading the movie failed. Read data is more than the file size."},
    };
    for (const CutMovie& c : CutMovies()) {
        const std::string where = std::to_string(c.cutShortAt);
        const std::string stated = std::to_string(c.statedLength);
        const std::string reason = c.compressed ? "Its compressed data breaks off at byte " + where +
                                                      " of the movie (its header states " + stated +
                                                      "), before its End tag: it is damaged."
                                                : "The file ends at byte " + where + " of the " + stated +
                                                      " its header states, before its End tag: it is damaged.";
        // A cut at byte 0 marks a movie that players accept: it must be optimised. Any other cut
        // must fail with the reason built above, in the plain or the compressed wording.
        cases.push_back({c.name, c.movie, c.cutShortAt != 0 ? notValid : nullptr, reason, c.zlibEnd != ZlibEnd::Whole});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder own;
        ProgressController run;
        RecordingPasses recorder(run);
        const auto movie = own / "movie.swf";
        WriteFile(movie, c.bytes);
        // The before-size 100 stays in the omitted record, and the after-size 7 is reset to 0.
        run.setTasks({{movie.string(), 100, 7}});
        run.setParameters(AllOn());
        run.setPasses(recorder.Table());
        run.optimizationTask();
        // The output exists exactly when the movie is expected to be optimised.
        EXPECT_EQ(std::filesystem::exists(own / "movie_opt.swf"), c.error == nullptr);
        if (c.error == nullptr) {
            EXPECT_EQ(run.optimizedTasks().size(), 1u);
            // An unfinished zlib stream is never copied as read, even when
            // the rewritten movie is no smaller: the output's stream is whole.
            const std::string unfinished = "\t" + LocalizedString(UnfinishedZlibString);
            const auto& log = run.logStrings();
            // The unfinished zlib stream is noted in the log exactly once, and only for the movies
            // whose stream did not end.
            EXPECT_EQ(std::count(log.begin(), log.end(), unfinished), c.zlibUnfinished ? 1 : 0);
            if (c.zlibUnfinished) {
                const Bytes output = ReadFile(own / "movie_opt.swf");
                // The output must differ from the input, because an unfinished stream is never
                // copied through as read.
                EXPECT_NE(output, c.bytes);
                EXPECT_TRUE(run.keptTasks().empty());
                CSWF document(nullptr, NoItemStyle, false);
                CSWFStream stream;
                Fill(stream, output);
                EXPECT_TRUE(document.ReadSWF(&stream));
                // The output reads back whole: not cut short, still compressed, and with a
                // complete zlib stream.
                EXPECT_EQ(document.m_CutShortAt, 0u);
                EXPECT_TRUE(document.m_pHeader->m_Compressed);
                EXPECT_FALSE(document.m_pHeader->m_ZlibCut);
            }
            continue;
        }
        const std::string error = Line(c.error, movie);
        EXPECT_EQ(run.logStrings(), (std::vector<std::string>{error, "\t" + c.reason, ""}));
        EXPECT_EQ(run.failureReason(0), error + "\n" + c.reason);
        EXPECT_EQ(run.omittedTasks(), (std::vector<TaskRecord>{{movie.string(), 100, 0}}));
        EXPECT_TRUE(run.optimizedTasks().empty());
        // A movie that is not whole fails before any pass runs.
        EXPECT_TRUE(recorder.calls.empty());
    }
}

// A movie that cannot be written says which part of it would not fit.
TEST_F(Driver, AWriteThatFailsNamesItsStepAndCause) {
    const auto movie = AddMovie("movie.swf", ShrinkingMovie());
    OptimizerPasses unwritable;
    unwritable.AllToSprite = [](CSWF& doc, double) {
        // Tag code 69 is added at the end of the tag list and cast to CFileAttributesTag.
        auto* attributes = static_cast<CFileAttributesTag*>(doc.m_pTags->GetAt(doc.m_pTags->Add(69)));
        // 8 is binary 1000 and needs four bits, one more than the field has; the maximum it can
        // hold is 7.
        attributes->m_Reserved1 = 8;  // a 3-bit field
    };
    sheet.setTasks({{movie.string(), 100, 0}});
    sheet.setParameters(AllOn());
    sheet.setPasses(unwritable);
    sheet.optimizationTask();
    EXPECT_EQ(sheet.logStrings(), (std::vector<std::string>{Line("Can't optimize file \"%@\"", movie),
                                                            "\tWriting the optimized movie failed. A "
                                                            "CFileAttributesTag holds a value that its field in a "
                                                            "SWF file cannot hold.",
                                                            ""}));
    EXPECT_FALSE(std::filesystem::exists(folder / "movie_opt.swf"));
}

// A tag whose writing throws, as running out of memory would. When its
// document goes, it notes the sink the document still points at.
struct ThrowingTag : CUnKnownTag {
    // m_pOwner is the document passed in. m_SinkAtEnd refers to a variable in the test and must
    // outlive the document.
    ThrowingTag(CSWF& document, const CLowCoreInterface*& sinkAtEnd) : CUnKnownTag(&document), m_SinkAtEnd(sinkAtEnd) {}
    // The destructor runs when the document deletes its tags, so it records the sink the document
    // still held at that moment.
    ~ThrowingTag() override { m_SinkAtEnd = static_cast<const CSWF*>(m_pOwner)->m_pMessages; }
    bool WriteSWF(CSWFStream*) override { throw std::bad_alloc(); }
    const CLowCoreInterface*& m_SinkAtEnd;
};

// The sink that takes the write's reports lives only while the document is
// written: a write that throws leaves the document pointing at no sink.
TEST_F(Driver, AWriteThatThrowsLeavesTheDocumentWithoutItsSink) {
    const auto movie = AddMovie("movie.swf", ShrinkingMovie());
    const CLowCoreInterface* sinkAtEnd = nullptr;
    bool tagAdded = false;
    OptimizerPasses throwing;
    throwing.AllToSprite = [&](CSWF& doc, double) {
        // Inserted at index 0 so that it is written first and throws as soon as the write begins.
        tagAdded = doc.m_pTags->m_pItems->InsertObject(0, new ThrowingTag(doc, sinkAtEnd));
        // This value is overwritten by the tag's destructor. The check below sees only what the
        // document held at its end.
        sinkAtEnd = doc.m_pMessages;
    };
    sheet.setTasks({{movie.string(), 100, 0}});
    sheet.setParameters(AllOn());
    sheet.setPasses(throwing);
    sheet.optimizationTask();
    ASSERT_TRUE(tagAdded);
    // A null pointer here means the driver cleared the document's sink even though the write ended
    // in an exception.
    EXPECT_EQ(sinkAtEnd, nullptr);
    EXPECT_EQ(sheet.logStrings(),
              (std::vector<std::string>{Line("Unknown error for file \"%@\"", movie), "\tMemory ran out.", ""}));
    EXPECT_FALSE(std::filesystem::exists(folder / "movie_opt.swf"));
}

// A pass may report a fatal error (memory it could not have) and return:
// the movie it leaves is not written. A lesser error is only logged.
TEST_F(Driver, AFatalReportOfAPassFailsTheFile) {
    for (const uint8_t level : {MessageLevel::Error, MessageLevel::Fatal}) {
        SCOPED_TRACE(static_cast<int>(level));
        TempFolder own;
        ProgressController run;
        const auto movie = own / "movie.swf";
        WriteFile(movie, ShrinkingMovie());
        OptimizerPasses passes;
        passes.OptimizePictures = [level](CSWF& doc, const PictureArguments&) {
            // The report goes to the document's message sink during the pass. Only its level
            // differs between the two cases.
            doc.m_pMessages->AddMessage(nullptr, MessageCode::CantCreate, 36, level, nullptr);
        };
        run.setTasks({{movie.string(), 100, 0}});
        run.setParameters(AllOn());
        run.setPasses(passes);
        run.optimizationTask();
        const bool fails = level == MessageLevel::Fatal;
        EXPECT_EQ(run.omittedTasks().size(), fails ? 1u : 0u);
        EXPECT_EQ(std::filesystem::exists(own / "movie_opt.swf"), !fails);
        if (!fails) continue;
        const std::string error = Line("Can't optimize file \"%@\"", movie);
        // The reason names the step that was running when the fatal report came in, followed by
        // the wording for running out of memory.
        const std::string reason = "Optimizing the pictures failed. Memory ran out.";
        EXPECT_EQ(run.logStrings(), (std::vector<std::string>{error, "\t" + reason, ""}));
        EXPECT_EQ(run.failureReason(0), error + "\n" + reason);
    }
}

// The movie with its version byte set to `version`.
Bytes WithVersion(Bytes movie, uint8_t version) {
    // Byte 3 of a SWF header is its version; the signature occupies bytes 0 to 2.
    movie[3] = version;
    return movie;
}

TEST_F(Driver, TheOutputIsCompressedAsTheSettingsSay) {
    struct Case {
        uint8_t input;
        uint8_t version;
        bool useZLib;
        int32_t compressType;
        uint8_t output;
        bool toldUncompressed;  // the log says why compression was left out
    };
    // Players older than version 6 cannot open a compressed movie: it is
    // written uncompressed, and the log says why.
    const Case cases[] = {
        {'F', 6, false, 0, 'F', false}, {'C', 6, false, 0, 'C', false}, {'F', 6, true, 0, 'C', false},
        {'C', 6, true, 1, 'F', false},  {'F', 6, true, 3, 'F', false},  {'F', 5, true, 0, 'F', true},
        {'F', 1, true, 0, 'F', true},   {'C', 5, false, 0, 'F', true},  {'C', 5, true, 0, 'F', true},
    };
    // A pass that drops the movie's first tag, so every output is smaller
    // than its input whatever its compression.
    OptimizerPasses dropFirstTag;
    // Deleting the first tag makes each output smaller than its input, so no case is kept as read
    // and the chosen compression always shows in the output.
    dropFirstTag.RemoveNotUsedObjects = [](CSWF& doc) { doc.m_pTags->m_pItems->DeleteObject(0); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.input)) + std::to_string(c.version) + " " +
                     std::to_string(c.useZLib) + " " + std::to_string(c.compressType));
        ProgressController run;
        const Bytes input = WithVersion(c.input == 'C' ? CompressedMovie() : ShrinkingMovie(), c.version);
        const auto movie = AddMovie("movie.swf", input);
        ParameterSet params;
        params.Set(UseZLibKey, c.useZLib);
        params.Set(CompressTypeKey, c.compressType);
        params.Set(NotUsedTagsKey, true);
        run.setTasks({{movie.string(), 17, 0}});
        run.setParameters(params);
        run.setPasses(dropFirstTag);
        run.optimizationTask();
        const Bytes output = ReadFile(folder / "movie_opt.swf");
        ASSERT_GE(output.size(), 4u);
        EXPECT_TRUE(run.keptTasks().empty());
        EXPECT_EQ(output[0], c.output);
        // The version byte is written out as it was read.
        EXPECT_EQ(output[3], c.version);
        const std::string told =
            "\t" + FormatString(LocalizedString(UncompressedVersionString), std::to_string(c.version));
        EXPECT_EQ(std::count(run.logStrings().begin(), run.logStrings().end(), told), c.toldUncompressed ? 1 : 0);
    }
}

TEST_F(Driver, AnOutputNoSmallerThanTheMovieAsReadIsThatMovie) {
    // Recompressing a tiny movie makes it larger; a projector's output is
    // compared with the movie inside it.
    const Bytes tiny = Movie();
    const auto plain = AddMovie("plain.swf", tiny);
    const auto projector = AddMovie("game.exe", WindowsProjector(tiny));
    const auto shrinking = AddMovie("shrinking.swf", ShrinkingMovie());
    Run({plain, projector, shrinking});
    // Recompressing the tiny movie would enlarge it, so the movie as read is written unchanged.
    EXPECT_EQ(ReadFile(folder / "plain_opt.swf"), tiny);
    // The projector's output carries the .swf extension and holds only the embedded movie, which
    // is also kept as read.
    EXPECT_EQ(ReadFile(folder / "game_opt.swf"), tiny);
    EXPECT_LT(ReadFile(folder / "shrinking_opt.swf").size(), ShrinkingMovie().size());
    EXPECT_EQ(sheet.optimizedTasks().size(), 3u);
    ASSERT_EQ(sheet.keptTasks().size(), 2u);
    // A movie kept as read is recorded with equal before- and after-sizes.
    EXPECT_EQ(sheet.keptTasks()[0],
              (TaskRecord{plain.string(), static_cast<int64_t>(tiny.size()), static_cast<int64_t>(tiny.size())}));
    EXPECT_EQ(sheet.keptTasks()[1].name, projector.string());
    const std::vector<std::string> keptLog = {Line(LogString, plain), "\t" + LocalizedString(KeptAsReadString), ""};
    ASSERT_GE(sheet.logStrings().size(), 3u);
    // A kept movie's log block is its header, the kept-as-read line and an empty line, and it
    // comes first because plain.swf ran first.
    EXPECT_EQ(std::vector<std::string>(sheet.logStrings().begin(), sheet.logStrings().begin() + 3), keptLog);

    // Asking for uncompressed output is a choice of form, kept even when the
    // movie grows.
    ProgressController uncompressed;
    ParameterSet params;
    params.Set(UseZLibKey, true);
    params.Set(CompressTypeKey, 1);
    const auto compressed = AddMovie("compressed.swf", CompressedMovie());
    uncompressed.setTasks({{compressed.string(), 0, 0}});
    uncompressed.setParameters(params);
    uncompressed.optimizationTask();
    // Compression type 1 gives an uncompressed movie even though it grows, and such a movie is not
    // listed as kept.
    EXPECT_EQ(ReadFile(folder / "compressed_opt.swf")[0], 'F');
    EXPECT_TRUE(uncompressed.keptTasks().empty());
}

TEST_F(Driver, APreviewKeepsBothMoviesAndTheirStatistics) {
    const Bytes input = ShrinkingMovie(kUnknownTag);
    const auto movie = AddMovie("movie.swf", input);
    sheet.setIsPreview(true);
    Run({movie});
    ASSERT_NE(sheet.data(), nullptr);
    ASSERT_NE(sheet.optData(), nullptr);
    EXPECT_NE(sheet.info(), nullptr);
    EXPECT_NE(sheet.optInfo(), nullptr);
    // Two different tokens show that the statistics were read twice, once from the input and once
    // from the output.
    EXPECT_NE(sheet.info(), sheet.optInfo());
    EXPECT_EQ(*sheet.data(), input);
    // The after-size is the size of the output held in memory; a preview writes no file.
    EXPECT_EQ(sheet.tasks()[0].after, static_cast<int64_t>(sheet.optData()->size()));
    EXPECT_FALSE(std::filesystem::exists(folder / "movie_opt.swf"));
    // The statistics were read from each movie from its start, without the
    // file's sink.
    ASSERT_EQ(passes.statisticsReads.size(), 2u);
    EXPECT_EQ(passes.statisticsReads[0].bytes, input);
    EXPECT_EQ(passes.statisticsReads[1].bytes, *sheet.optData());
    for (const auto& read : passes.statisticsReads) {
        EXPECT_EQ(read.position, 0u);
        EXPECT_TRUE(read.withoutSink);
    }
}

TEST_F(Driver, AFailedPreviewKeepsNothing) {
    // One file fails while being read (a single byte 'x') and the other fails in OptimizeFonts.
    // Either way the preview keeps no movie and no statistics.
    for (const bool parses : {false, true}) {
        SCOPED_TRACE(parses);
        ProgressController run;
        RecordingPasses recorder(run);
        recorder.throwing = "OptimizeFonts";
        // Each case writes movie.swf again in the fixture's folder, replacing the previous one.
        const auto movie = AddMovie("movie.swf", parses ? Movie() : Bytes{'x'});
        run.setIsPreview(true);
        run.setTasks({{movie.string(), 17, 0}});
        run.setParameters(AllOn());
        run.setPasses(recorder.Table());
        run.optimizationTask();
        EXPECT_EQ(run.omittedTasks().size(), 1u);
        EXPECT_EQ(run.data(), nullptr);
        EXPECT_EQ(run.info(), nullptr);
        EXPECT_EQ(run.optData(), nullptr);
        EXPECT_EQ(run.optInfo(), nullptr);
    }
}

}  // namespace
