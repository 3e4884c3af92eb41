#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>
#include <QThreadPool>
#include <chrono>
#include <future>

#include "MainWindow.h"
#include "ModalAnswers.h"
#include "PreviewPane.h"
#include "TempFolder.h"
#include "TestMovies.h"
#include "UiText.h"

namespace {

// A movie that recompression makes smaller, so a preview has a result.
Bytes ShrinkingMovie() {
    Bytes tags = CompressibleTag();
    return Movie(tags);
}

// Keeps every thread of the shared pool that background work runs on busy
// until released, so that no such work can start meanwhile. Qt paints some
// pictures on that pool too, so the threads are let go after a while
// whatever happens.
class PoolHold {
public:
    PoolHold() {
        QThreadPool* pool = QThreadPool::globalInstance();
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([released = m_Released] { released.wait_for(std::chrono::seconds(2)); });
    }
    ~PoolHold() { release(); }
    void release() {
        if (!m_Done) m_Release.set_value();
        m_Done = true;
    }

private:
    std::promise<void> m_Release;
    std::shared_future<void> m_Released = m_Release.get_future().share();
    bool m_Done = false;
};

struct MainWindowFixture : ::testing::Test {
    MainWindowFixture() {
        WriteFile(movie, ShrinkingMovie());
        WriteFile(notes, Bytes(10, 'n'));
        window.preferences().sheet = SheetPreferences{true, false, false};
    }
    QString Name(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

    // Previews the first task and waits for the sheet's end.
    bool Preview() {
        window.selectRow(0);
        window.previewAction();
        return QTest::qWaitFor([&] { return !window.inProgress(); }, 10000);
    }

    TempFolder folder;
    const std::filesystem::path movie = folder / "movie.swf";
    const std::filesystem::path notes = folder / "notes.txt";
    MainWindow window;
};

using MainWindows = MainWindowFixture;

TEST_F(MainWindows, IntakeNamesWhatItLeftOutInOneMessageExceptForADrop) {
    const QStringList offered = {Name(movie), Name(notes), Name(folder / "a.txt"), Name(folder / "b.txt")};
    struct Case {
        MainWindow::Route route;
        int messages;
    };
    for (const Case c :
         {Case{MainWindow::Route::Drop, 0}, Case{MainWindow::Route::Paste, 1}, Case{MainWindow::Route::Launch, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.route));
        MainWindow fresh;
        ModalAnswers answers(QStringLiteral("OK"));
        fresh.takeFiles(offered, c.route);
        QTest::qWait(20);
        EXPECT_EQ(answers.count, c.messages);
        ASSERT_EQ(fresh.tasks().size(), 1u);
        EXPECT_EQ(fresh.tasks().records()[0].name, movie.string());
    }
}

TEST_F(MainWindows, APreviewIsKeptUntilSavedBesideItsMovieAndNeverOverIt) {
    window.takeFiles({Name(movie)}, MainWindow::Route::Drop);
    ASSERT_TRUE(Preview());
    ASSERT_TRUE(window.previewResult().present());
    EXPECT_TRUE(window.isWindowModified());
    const int64_t after = window.tasks().records()[0].after;
    EXPECT_EQ(after, static_cast<int64_t>(window.previewResult().optData->size()));

    // An empty suffix would write over the input: refused, and shown.
    window.preferences().fileSuffix = "";
    {
        ModalAnswers answers(QStringLiteral("OK"));
        EXPECT_FALSE(window.saveAction());
        EXPECT_EQ(answers.count, 1);
    }
    EXPECT_EQ(ReadFile(movie), ShrinkingMovie());
    window.preferences().fileSuffix = "_opt";
    EXPECT_TRUE(window.saveAction());
    EXPECT_EQ(ReadFile(folder / "movie_opt.swf"), *window.previewResult().optData);
    EXPECT_FALSE(window.isWindowModified());

    // Save As gives a name typed without an extension the movie's own.
    for (const auto& [typed, written] :
         {std::pair{"chosen", "chosen.swf"}, std::pair{"other.swf", "other.swf"}, std::pair{"kept.bin", "kept.bin"}}) {
        FileDialogAnswer answer(Name(folder / typed));
        window.saveAsAction();
        EXPECT_EQ(answer.count, 1);
        EXPECT_EQ(ReadFile(folder / written), *window.previewResult().optData) << typed;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "chosen"));
}

TEST_F(MainWindows, ClosingNeverLosesARunOrAnUnsavedPreview) {
    window.takeFiles({Name(movie)}, MainWindow::Route::Drop);
    window.show();
    window.selectRow(0);
    window.previewAction();
    EXPECT_TRUE(window.inProgress());
    EXPECT_FALSE(window.close());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.inProgress(); }, 10000));

    {
        ModalAnswers answers(Text("CancelButton"));
        EXPECT_FALSE(window.close());
        EXPECT_EQ(answers.count, 1);
        EXPECT_TRUE(window.previewResult().present());
    }
    {
        // Starting a run asks too; Don't Save drops the result and its size.
        ModalAnswers answers(Text("DontSaveButton"));
        window.previewAction();
        EXPECT_EQ(answers.count, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.inProgress(); }, 10000));
    }
    {
        ModalAnswers answers(Text("DontSaveButton"));
        EXPECT_TRUE(window.close());
        EXPECT_EQ(answers.count, 1);
        EXPECT_FALSE(window.previewResult().present());
        EXPECT_EQ(window.tasks().records()[0].after, 0);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "movie_opt.swf"));
}

// A preview writes no file: dropping its result gives the task back the
// size of an earlier batch's output, which is still on disk.
TEST_F(MainWindows, ADiscardedPreviewLeavesTheEarlierResult) {
    window.takeFiles({Name(movie)}, MainWindow::Route::Drop);
    window.optimizeAllAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.inProgress(); }, 10000));
    const int64_t batchAfter = window.tasks().records()[0].after;
    ASSERT_GT(batchAfter, 0);
    ASSERT_TRUE(Preview());
    ASSERT_TRUE(window.previewResult().present());
    ModalAnswers answers(Text("DontSaveButton"));
    EXPECT_TRUE(window.close());
    EXPECT_EQ(answers.count, 1);
    EXPECT_FALSE(window.previewResult().present());
    EXPECT_EQ(window.tasks().records()[0].after, batchAfter);
    EXPECT_TRUE(std::filesystem::exists(folder / "movie_opt.swf"));
}

// Info and Play of a movie that was not previewed read it in the
// background: while no background thread is free the window goes on and
// shows nothing yet; once one is, the movie comes.
TEST_F(MainWindows, InfoAndPlayReadAMovieAwayFromTheWindow) {
    window.takeFiles({Name(movie)}, MainWindow::Route::Drop);
    window.selectRow(0);
    {
        PoolHold hold;
        window.showSWFInfoAction();
        QTest::qWait(50);
        EXPECT_EQ(window.infoSheet(), nullptr);
        hold.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.infoSheet() != nullptr; }, 10000));
    }
    window.infoSheet()->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.infoSheet() == nullptr; }, 2000));

    PreviewPane* pane = window.previewPane();
    PoolHold hold;
    pane->playAction();
    QTest::qWait(50);
    EXPECT_TRUE(pane->captionBefore().isEmpty());
    hold.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->captionBefore().isEmpty(); }, 10000));
}

TEST_F(MainWindows, ABatchShowsWhichFilesFailedAndWhy) {
    Bytes cut = ShrinkingMovie();
    cut.resize(60);  // inside the tag that begins at offset 13
    const auto damaged = folder / "damaged.swf";
    WriteFile(damaged, cut);
    window.takeFiles({Name(movie), Name(damaged)}, MainWindow::Route::Drop);
    window.optimizeAllAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.inProgress(); }, 10000));

    const QAbstractItemModel* table = window.findChild<QTableView*>()->model();
    const int after = 3;
    ASSERT_EQ(table->headerData(after, Qt::Horizontal).toString(), Text("AfterColumn"));
    EXPECT_NE(table->index(0, after).data().toString(), Text("FailedString"));
    EXPECT_EQ(table->index(1, after).data().toString(), Text("FailedString"));
    const QString why = table->index(1, after).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(why.contains("is not valid SWF")) << why.toStdString();
    EXPECT_TRUE(why.contains("The file ends inside a tag that begins at byte 13: it is damaged.")) << why.toStdString();
    // The stored record is that of a task never run.
    EXPECT_EQ(window.tasks().records()[1].after, 0);
}

}  // namespace
