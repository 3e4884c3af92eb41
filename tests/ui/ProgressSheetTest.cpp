/*
 * Tests the progress sheet that runs a batch of files through the optimizer and keeps its log. The
 * fixture writes one valid movie and one 40-byte file of 'x' into a temporary folder. RunToEnd
 * starts the sheet and polls the queue for up to ten seconds until it is no longer in progress.
 * Each test sets tasks, and sometimes parameters or passes, on the sheet's controller before
 * starting. It then checks the finished-file callbacks, the button text, the log pane, log export,
 * the auto-close result and the stop confirmation.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <future>

#include "ModalAnswers.h"
#include "ProgressSheet.h"
#include "ProgressSheetRules.h"
#include "TempFolder.h"
#include "TestMovies.h"
#include "UiText.h"

namespace {

// Every test gets a fresh temporary folder holding both files, so no test sees another's output.
struct ProgressSheetFixture : ::testing::Test {
    ProgressSheetFixture() {
        WriteFile(good, Movie());
        WriteFile(bad, Bytes(40, 'x'));
    }
    // When start() fails, the && short-circuits and no waiting happens. The ten-second bound lets
    // a run that hangs fail the test instead of blocking it.
    bool RunToEnd(ProgressSheet& sheet) {
        return sheet.start() && QTest::qWaitFor([&] { return !sheet.queue().inProgress(); }, 10000);
    }
    TempFolder folder;
    const std::filesystem::path good = folder / "good.swf";
    const std::filesystem::path bad = folder / "bad.swf";
};

using ProgressSheets = ProgressSheetFixture;

TEST_F(ProgressSheets, ABatchEndsWithDoneItsRecordsAndItsLogOpenAndExported) {
    ProgressSheet sheet(nullptr, SheetPreferences{});
    // The unreadable file goes first, so index 0 of the finished list is the failure and index 1
    // the success.
    sheet.queue().sheet().setTasks({{bad.string(), 40, 0}, {good.string(), 17, 0}});
    std::vector<std::pair<size_t, TaskRecord>> finished;
    sheet.setFileFinishedHandler([&](size_t index, const TaskRecord& record) { finished.emplace_back(index, record); });
    ASSERT_TRUE(RunToEnd(sheet));
    EXPECT_EQ(sheet.stopButtonText(), Text("DoneTitle"));
    ASSERT_EQ(finished.size(), 2u);
    // A file that fails reports an after size of 0, while the good movie reports a positive size.
    EXPECT_EQ(finished[0].second.after, 0);
    EXPECT_GT(finished[1].second.after, 0);
    // The failed file left lines in the log, so its pane opens.
    EXPECT_TRUE(sheet.logShown());

    const QString path = QString::fromStdString((folder / "log.txt").string());
    ASSERT_TRUE(sheet.exportLog(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The exported file must match, byte for byte, the text built from the controller's own log
    // lines.
    EXPECT_EQ(file.readAll().toStdString(), LogFileText(RunLogLines(sheet.queue().sheet())));
    QString error;
    // Writing into a folder that does not exist must return false and fill the error string.
    EXPECT_FALSE(sheet.exportLog(QString::fromStdString((folder / "missing" / "log.txt").string()), &error));
    EXPECT_FALSE(error.isEmpty());

    // Save Log gives a name typed without an extension the log's own.
    for (const auto& [typed, written] : {std::pair{"typed", "typed.txt"}, std::pair{"kept.log", "kept.log"}}) {
        // The answer object stands in for the save dialog and returns this path, so saveLogAction
        // runs without user input.
        FileDialogAnswer answer(QString::fromStdString((folder / typed).string()));
        sheet.saveLogAction();
        EXPECT_EQ(answer.count, 1);
        EXPECT_EQ(ReadFile(folder / written), ReadFile(folder / "log.txt")) << typed;
    }
}

TEST_F(ProgressSheets, TheSheetClosesByItselfAfterABatchWhenThePreferencesSaySo) {
    // With these preferences the dialog ends as accepted once the batch finishes.
    ProgressSheet sheet(nullptr, SheetPreferences{true, false, true});
    sheet.queue().sheet().setTasks({{good.string(), 17, 0}});
    ASSERT_TRUE(RunToEnd(sheet));
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(ProgressSheets, StopAsksYesOrNoAndAStoppedRunKeepsItsLogToRead) {
    ProgressSheet sheet(nullptr, SheetPreferences{true, false, false});
    ProgressController& run = sheet.queue().sheet();
    run.setTasks({{good.string(), 17, 0}, {bad.string(), 40, 0}});
    ParameterSet params;
    params.Set(PicturesKey, true);
    run.setParameters(params);
    // The first file waits in its first pass until the stop is in.
    std::promise<void> stopped;
    std::shared_future<void> stoppedSeen = stopped.get_future().share();
    OptimizerPasses passes;
    // The pass blocks on the shared future, so the first file is still being processed while Stop
    // is pressed twice. The lambda holds its own copy of the shared_future.
    passes.ConvertDefineBitsToDefineBitsJpeg2 = [stoppedSeen](CSWF&) { stoppedSeen.wait(); };
    run.setPasses(passes);
    ASSERT_TRUE(sheet.start());
    // Stop asks first, with the program's own Yes and No; No goes on.
    {
        ModalAnswers no(Text("NoButton"));
        sheet.stopAction();
        EXPECT_EQ(no.texts, QStringList{Text("StopSheetTitle")});
        EXPECT_FALSE(sheet.queue().stopped());
    }
    {
        ModalAnswers yes(Text("YesButton"));
        sheet.stopAction();
        EXPECT_EQ(yes.count, 1);
    }
    // Releasing the blocked pass lets the worker see the stop and wind down.
    stopped.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.queue().inProgress(); }, 10000));
    EXPECT_TRUE(sheet.queue().stopped());
    EXPECT_EQ(sheet.stopButtonText(), Text("DoneTitle"));
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    // Only one log line remains, which shows the run ended before the failing second file was
    // reached.
    EXPECT_EQ(RunLogLines(run).size(), 1u);
}

}  // namespace
