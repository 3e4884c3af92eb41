#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>

#include "MainWindow.h"
#include "ModalAnswers.h"
#include "TempFolder.h"
#include "TestMovies.h"
#include "UiText.h"

namespace {

// A movie that recompression makes smaller, so a preview has a result.
Bytes ShrinkingMovie() {
    Bytes tags = CompressibleTag();
    return Movie(tags);
}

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
    EXPECT_TRUE(why.contains("the file ends inside a tag at offset 13")) << why.toStdString();
    // The stored record is that of a task never run.
    EXPECT_EQ(window.tasks().records()[1].after, 0);
}

}  // namespace
