/*
 * Checks the info sheet, which shows a movie's size breakdown either alone in one column or before
 * and after optimisation in two, and checks how the main window opens it. The first tests drive an
 * InfoController directly with hand-made CSWFInfo values. The InfoWindow fixture writes a
 * compressible movie into a TempFolder, hands it to a MainWindow as a drop and selects it, so the
 * Info command and the preview both have a task to work on.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLocale>
#include <QTest>
#include <QThreadPool>

#include "InfoController.h"
#include "MainWindow.h"
#include "SWFInfo.h"
#include "TempFolder.h"
#include "TestMovies.h"
#include "UiText.h"

namespace {

// The row holding the file length, and the last row the loops below check.
constexpr int FileRow = 8;

// Formats the way the sheet does under the current locale: one decimal, then a space and a percent
// sign, as in 50.0 %.
QString Percent(double value) { return QLocale().toString(value, 'f', 1) + " %"; }

TEST(InfoController, AMovieOfNoBytesShowsNoughtsAndEmptyBarsInOneColumn) {
    InfoController sheet;
    // An info made from nullptr reads as zero in every row, and a percentage of a zero total comes
    // out as 0.0 rather than failing on the division.
    sheet.setInfo1(std::make_shared<const CSWFInfo>(nullptr));
    sheet.setInfo2(nullptr);
    sheet.setFileName(QStringLiteral("/movies/empty.swf"));
    EXPECT_FALSE(sheet.showsSecondColumn());
    // A lone file's column is titled with the last component of its path.
    EXPECT_EQ(sheet.columnTitle(0), Text("FileInfoTitle", {QStringLiteral("empty.swf")}));
    for (int row = 0; row <= FileRow; ++row) {
        EXPECT_EQ(sheet.cellText(row, 0, false), QStringLiteral("0"));
        EXPECT_EQ(sheet.cellText(row, 0, true), Percent(0.0));
        EXPECT_EQ(sheet.cellText(row, 1, false), QString());
    }
    EXPECT_EQ(sheet.barValue(0), 0);
    EXPECT_EQ(sheet.barValue(1), 0);
    // With no second info, the second column's file length stays zero.
    EXPECT_EQ(sheet.table().fileLength[1], 0u);
}

TEST(InfoController, BeforeAndAfterSideBySideWithBarsOfOneScale) {
    auto before = std::make_shared<CSWFInfo>(nullptr);
    before->m_ShapesSize = 50000000;
    before->m_UnCompressedSize = 100000000;
    before->m_InputSize = 900;
    auto after = std::make_shared<CSWFInfo>(nullptr);
    after->m_ShapesSize = 10;
    after->m_UnCompressedSize = 40;
    after->m_InputSize = 30;
    InfoController sheet;
    sheet.setFileName(QStringLiteral("/movies/a.swf"));
    sheet.setInfo1(before);
    sheet.setInfo2(after);
    EXPECT_TRUE(sheet.showsSecondColumn());
    EXPECT_EQ(sheet.columnTitle(0), Text("OriginalFileTitle"));
    EXPECT_EQ(sheet.columnTitle(1), Text("OptimizedFileTitle"));
    EXPECT_EQ(sheet.cellText(0, 0, false), QLocale().toString(50000000));
    // Percentages are of the column's own uncompressed size: 50,000,000 of 100,000,000 gives 50.0
    // %, and 10 of 40 gives 25.0 %.
    EXPECT_EQ(sheet.cellText(0, 0, true), Percent(50.0));
    EXPECT_EQ(sheet.cellText(0, 1, true), Percent(25.0));
    EXPECT_EQ(sheet.cellText(FileRow, 1, false), QStringLiteral("40"));
    // The file row holds the uncompressed size itself, so 40 of 40 gives 100.0 %.
    EXPECT_EQ(sheet.cellText(FileRow, 1, true), Percent(100.0));
    // The bars follow input sizes, not uncompressed ones, and share the larger one's scale, so the
    // optimised bar is drawn in proportion to the original's.
    EXPECT_EQ(sheet.barValue(0), InfoController::BarRange);  // 900 of 900.1
    EXPECT_EQ(sheet.barValue(1), 33);                        // 30 of 900.1

    // A single file's sheet narrows to its one column.
    const int bothWide = sheet.sizeHint().width();
    sheet.setInfo2(nullptr);
    sheet.setFileName(QStringLiteral("/movies/a.swf"));
    // Two-thirds of the wide width is the bound, so one column must shrink the sheet by more than
    // a third.
    EXPECT_LT(sheet.sizeHint().width() * 3, bothWide * 2);
}

TEST(InfoController, TheCheckBoxIsTheOppositeOfTheShowInfoPreferenceHoweverTheSheetCloses) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        InfoController sheet;
        // The box is the inverse of this preference, so it starts unchecked.
        sheet.setShowInfoAfterOptimization(true);
        EXPECT_FALSE(sheet.notShowInfoBox()->isChecked());
        sheet.show();
        sheet.notShowInfoBox()->click();
        if (escape)
            QTest::keyClick(&sheet, Qt::Key_Escape);
        else
            sheet.closeAction();
        EXPECT_FALSE(sheet.isVisible());
        // Esc rejects and closeAction accepts, yet either way the preference is stored from the
        // box.
        EXPECT_EQ(sheet.result(), escape ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_FALSE(sheet.showInfoAfterOptimization());
    }
}

// Members are initialised in declaration order, so movie is built from an existing folder and
// window before the constructor body runs.
struct InfoWindow : ::testing::Test {
    InfoWindow() {
        WriteFile(movie, Movie(CompressibleTag()));
        window.preferences().sheet = SheetPreferences{true, false, false};
        window.takeFiles({QString::fromStdString(movie.string())}, MainWindow::Route::Drop);
        window.selectRow(0);
    }
    TempFolder folder;
    const std::filesystem::path movie = folder / "movie.swf";
    MainWindow window;
};

TEST_F(InfoWindow, TheCommandShowsAFileAloneOrThePreviewBeforeAndAfterWhichOpensItByItself) {
    // The file alone is read in the background.
    window.commandForTag(MenuTag::Info)->trigger();
    // The sheet appears only once the background read reports back, hence the wait instead of an
    // immediate check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.infoSheet() != nullptr; }, 10000));
    InfoController* sheet = window.infoSheet();
    EXPECT_FALSE(sheet->showsSecondColumn());
    // The lone column's file length is the movie's size on disk.
    EXPECT_EQ(sheet->table().fileLength[0], std::filesystem::file_size(movie));
    sheet->closeAction();
    // Closing does not clear infoSheet at once, so the test waits for it to return to null before
    // the next step.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.infoSheet() == nullptr; }, 2000));

    window.previewAction();
    // The preview runs in the background, and when it finishes the sheet opens with both columns
    // by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.inProgress(); }, 10000));
    ASSERT_TRUE(window.previewResult().present());
    sheet = window.infoSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->showsSecondColumn());
    EXPECT_EQ(sheet->table().fileLength[1], window.previewResult().optData->size());
    // Checking the box and then closing turns the window's showInfo preference off.
    sheet->notShowInfoBox()->setChecked(true);
    sheet->closeAction();
    EXPECT_FALSE(window.preferences().showInfo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.infoSheet() == nullptr; }, 2000));

    // The command shows the preview still, even with the file gone.
    std::filesystem::remove(movie);
    // Once a preview result exists, the command shows it straight away, with no waiting and no
    // need for the file.
    window.commandForTag(MenuTag::Info)->trigger();
    ASSERT_NE(window.infoSheet(), nullptr);
    EXPECT_TRUE(window.infoSheet()->showsSecondColumn());
}

TEST_F(InfoWindow, AFileThatCannotBeReadShowsNothing) {
    std::filesystem::remove(movie);
    window.commandForTag(MenuTag::Info)->trigger();
    // Once the reading is over and has reported.
    QThreadPool::globalInstance()->waitForDone(10000);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.infoSheet(), nullptr);
}

}  // namespace
