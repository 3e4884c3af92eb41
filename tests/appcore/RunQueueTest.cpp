#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "LocalizedStrings.h"
#include "OutputPath.h"
#include "RunQueue.h"
#include "TempFolder.h"
#include "TestMovies.h"
#include "WorkLoop.h"

namespace {

// A PlaceObject3 with one blur filter: reading it raises the filter question.
const Bytes kFilteredPlace = {0x8F, 0x11, 0x00, 0x01, 0x01, 0x00, 0x01, 0x01, 0, 0, 1, 0, 0, 0, 1, 0, 0x08};

// A movie that recompression makes smaller, so its output is written.
Bytes ShrinkingMovie(Bytes tags = {}) {
    for (uint8_t byte : CompressibleTag()) tags.push_back(byte);
    return Movie(tags);
}

std::string Line(const char* format, const std::filesystem::path& path) {
    return FormatString(LocalizedString(format), path.string());
}

struct Events : RunQueueListener {
    void fileStarted(size_t index, const std::string& path) override { started.emplace_back(index, path); }
    void fileFinished(size_t index, const TaskRecord& record) override { finished.emplace_back(index, record); }
    void runEnded() override { ++ended; }
    std::vector<std::pair<size_t, std::string>> started;
    std::vector<std::pair<size_t, TaskRecord>> finished;
    int ended = 0;
};

struct RunQueueFixture : ::testing::Test {
    RunQueueFixture() {
        queue.setListener(&events);
        ProgressController& sheet = queue.sheet();
        sheet.setIsPreview(false);
        ParameterSet params;
        params.Set(UseZLibKey, true);
        params.Set(ShapesKey, true);
        params.Set(AllToSpriteKey, true);
        params.Set(PicturesKey, true);
        sheet.setParameters(params);
    }

    std::filesystem::path AddMovie(const std::string& name, const Bytes& bytes) {
        const auto path = folder / name;
        WriteFile(path, bytes);
        return path;
    }

    void SetFiles(const std::vector<std::filesystem::path>& files, int64_t before = 0) {
        std::vector<TaskRecord> tasks;
        for (const auto& file : files) tasks.push_back({file.string(), before, 0});
        queue.sheet().setTasks(tasks);
    }

    // Takes completions on this thread, as a front end's main thread does,
    // until the run ends (or a generous limit, so a fault fails the test
    // rather than hanging it).
    void RunToEnd() {
        ASSERT_TRUE(queue.start());
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (queue.inProgress() && std::chrono::steady_clock::now() < limit)
            loop.runFor(std::chrono::milliseconds(50));
        ASSERT_FALSE(queue.inProgress());
    }

    TempFolder folder;
    WorkLoop loop;
    RunQueue queue{[this](std::function<void()> work) { loop.post(std::move(work)); }};
    Events events;
    const std::thread::id mainThread = std::this_thread::get_id();
};

using RunQueueRun = RunQueueFixture;

TEST_F(RunQueueRun, FilesRunInOrderOffTheMainThreadAndEachEndIsReportedOnIt) {
    const auto first = AddMovie("first.swf", ShrinkingMovie());
    const auto bad = AddMovie("bad.swf", Bytes(40, 'x'));
    const auto last = AddMovie("last.swf", ShrinkingMovie());
    // Totals count in 64 bits: three files of 3 GiB each as "before".
    const int64_t huge = int64_t{3} << 30;
    SetFiles({first, bad, last}, huge);
    std::vector<std::thread::id> passThreads;
    OptimizerPasses passes;
    passes.OptimizeShapes = [&](CSWF&, const PrecisionArguments&) {
        passThreads.push_back(std::this_thread::get_id());
    };
    queue.sheet().setPasses(passes);

    RunToEnd();
    EXPECT_EQ(events.ended, 1);
    ASSERT_EQ(events.started.size(), 3u);
    ASSERT_EQ(events.finished.size(), 3u);
    const std::vector<std::filesystem::path> files = {first, bad, last};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events.started[i].first, i);
        EXPECT_EQ(events.started[i].second, files[i].string());
        EXPECT_EQ(events.finished[i].first, i);
        EXPECT_EQ(events.finished[i].second.name, files[i].string());
        EXPECT_EQ(events.finished[i].second.after > 0, i != 1) << i;
    }
    EXPECT_EQ(passThreads.size(), 2u);
    for (const auto id : passThreads) EXPECT_NE(id, mainThread);
    EXPECT_EQ(queue.sheet().optimizedTasks().size(), 2u);
    EXPECT_EQ(queue.sheet().omittedTasks().size(), 1u);
    EXPECT_EQ(queue.sheet().originalSize(), 2 * huge);
    EXPECT_EQ(queue.finishedCount(), 3u);
    EXPECT_FALSE(queue.stopped());
    EXPECT_TRUE(std::filesystem::exists(folder / "first_opt.swf"));
    EXPECT_TRUE(std::filesystem::exists(folder / "last_opt.swf"));
    // A stop after the end changes nothing, and a run starts again.
    queue.stop();
    EXPECT_FALSE(queue.stopped());
    RunToEnd();
    EXPECT_EQ(events.ended, 2);
}

TEST_F(RunQueueRun, AStopEndsTheFileInWorkAsCancelledAndStartsNoOther) {
    struct Case {
        size_t file;
        int32_t step;
    };
    for (const Case c : {Case{0, 2}, Case{1, 9}, Case{2, 17}}) {
        SCOPED_TRACE(::testing::Message() << "file " << c.file << " step " << c.step);
        const std::vector<std::filesystem::path> files = {AddMovie("a.swf", ShrinkingMovie()),
                                                          AddMovie("b.swf", ShrinkingMovie()),
                                                          AddMovie("c.swf", ShrinkingMovie())};
        for (const char* output : {"a_opt.swf", "b_opt.swf", "c_opt.swf"}) std::filesystem::remove(folder / output);
        SetFiles(files, 100);
        events = {};
        size_t file = 0;
        // The pass of the step asks the main thread to stop the run, as the
        // Stop button does, and waits until it has.
        auto stopHere = [&](int32_t step) {
            if (file != c.file || step != c.step) return;
            std::promise<void> done;
            loop.post([&] {
                queue.stop();
                done.set_value();
            });
            done.get_future().wait();
        };
        OptimizerPasses passes;
        passes.ConvertDefineBitsToDefineBitsJpeg2 = [&](CSWF&) { stopHere(2); };
        passes.OptimizeShapes = [&](CSWF&, const PrecisionArguments&) { stopHere(9); };
        passes.AllToSprite = [&](CSWF&, double) {
            stopHere(17);
            ++file;
        };
        queue.sheet().setPasses(passes);

        RunToEnd();
        EXPECT_TRUE(queue.stopped());
        EXPECT_EQ(events.ended, 1);
        EXPECT_EQ(events.started.size(), c.file + 1);
        ASSERT_EQ(events.finished.size(), c.file + 1);
        EXPECT_EQ(events.finished.back().second, (TaskRecord{files[c.file].string(), 100, 0}));
        EXPECT_EQ(queue.sheet().optimizedTasks().size(), c.file);
        EXPECT_TRUE(queue.sheet().omittedTasks().empty());
        EXPECT_FALSE(std::filesystem::exists(OutputPathFor(files[c.file].string(), "_opt", {}).value()));
        // The log stays, ending with the cancelled file's line.
        const auto& log = queue.sheet().logStrings();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], Line("CanceledString", files[c.file]));
    }
}

TEST_F(RunQueueRun, AThrowingPassFailsOnlyItsFile) {
    const auto first = AddMovie("first.swf", ShrinkingMovie());
    const auto second = AddMovie("second.swf", ShrinkingMovie());
    SetFiles({first, second});
    bool thrown = false;
    OptimizerPasses passes;
    passes.OptimizeShapes = [&](CSWF&, const PrecisionArguments&) {
        if (!std::exchange(thrown, true)) throw std::runtime_error("pass fault");
    };
    queue.sheet().setPasses(passes);

    RunToEnd();
    EXPECT_EQ(events.ended, 1);
    EXPECT_EQ(queue.sheet().logStrings(),
              (std::vector<std::string>{Line("Can't optimize file \"%@\"", first),
                                        "\tLowering the precision of shapes failed. Pass fault.", ""}));
    EXPECT_EQ(queue.sheet().omittedTasks().size(), 1u);
    EXPECT_EQ(queue.sheet().optimizedTasks().size(), 1u);
}

// Answers the filter question and records the thread it was asked on.
struct RecordingQuestion : FilterQuestion, FilterCancelFlag {
    FilterAnswer askAboutFilters(const std::string& path) override {
        askedOn.push_back(std::this_thread::get_id());
        asked.push_back(path);
        return {cancel, remember, {}};
    }
    std::optional<bool> filterCancelFlag() const override {
        readOn.push_back(std::this_thread::get_id());
        return remembered;
    }
    void setFilterCancelFlag(bool value) override { remembered = value; }

    bool cancel = false;
    bool remember = false;
    std::optional<bool> remembered;
    std::vector<std::string> asked;
    std::vector<std::thread::id> askedOn;
    mutable std::vector<std::thread::id> readOn;
};

TEST_F(RunQueueRun, TheFilterQuestionIsAskedOnTheMainThreadWhileTheWorkerWaits) {
    struct Case {
        bool cancel;
        bool remember;
        std::optional<bool> remembered;
        size_t questions;  // over two filtered files
        size_t optimized;
    };
    for (const Case c : {Case{false, false, {}, 2, 2}, Case{true, false, {}, 1, 0}, Case{false, true, {}, 1, 2},
                         Case{false, false, true, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.cancel << c.remember << c.remembered.value_or(false));
        const auto first = AddMovie("first.swf", ShrinkingMovie(kFilteredPlace));
        const auto second = AddMovie("second.swf", ShrinkingMovie(kFilteredPlace));
        SetFiles({first, second});
        RecordingQuestion question;
        question.cancel = c.cancel;
        question.remember = c.remember;
        question.remembered = c.remembered;
        queue.setFilterQuestion(&question, &question);
        queue.sheet().setPasses({});

        RunToEnd();
        EXPECT_EQ(question.asked.size(), c.questions);
        EXPECT_EQ(queue.sheet().optimizedTasks().size(), c.optimized);
        EXPECT_EQ(queue.stopped(), c.optimized == 0);
        EXPECT_FALSE(question.readOn.empty());
        for (const auto id : question.askedOn) EXPECT_EQ(id, mainThread);
        for (const auto id : question.readOn) EXPECT_EQ(id, mainThread);
        queue.setFilterQuestion(nullptr, nullptr);
    }
}

TEST(RunQueueEnd, AQueueGoingAwayMidRunStopsItsWorkerEvenWhileAQuestionIsOpen) {
    TempFolder folder;
    WriteFile(folder / "movie.swf", Movie(kFilteredPlace));
    RecordingQuestion question;
    std::promise<void> asking;
    std::atomic<bool> posted{false};
    {
        WorkLoop loop;
        RunQueue queue([&](std::function<void()> work) {
            loop.post(std::move(work));
            if (!posted.exchange(true)) asking.set_value();
        });
        queue.sheet().setTasks({{(folder / "movie.swf").string(), 0, 0}});
        queue.setFilterQuestion(&question, &question);
        ASSERT_TRUE(queue.start());
        // The worker has posted its question; nobody takes it.
        asking.get_future().wait();
    }
    EXPECT_TRUE(question.asked.empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "movie.swf"));
}

TEST(RunQueueEnd, NothingStartsWithoutTasks) {
    WorkLoop loop;
    RunQueue queue([&](std::function<void()> work) { loop.post(std::move(work)); });
    EXPECT_FALSE(queue.start());
    EXPECT_FALSE(queue.inProgress());
}

}  // namespace
