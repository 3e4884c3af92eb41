/*
 * Tests SettingsController as it ties the main window, the parameters window, the presets folder
 * and a defaults plist together. Most tests build a MainWindow and a controller, change some
 * state, and call writeDefaults. A second window and controller in the same fixture then read the
 * file back, which acts as a relaunch. The fixture seeds a presets folder from the built-in
 * resources and writes one movie. Other tests check how damaged defaults are cleaned up and where
 * the parameters window is placed. They also check how it hides during runs and minimising, plus
 * the menus, shortcuts and preset handling.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <functional>

#include "InfoController.h"
#include "MainToolbar.h"
#include "MainWindow.h"
#include "ModalAnswers.h"
#include "NVFlashView.h"
#include "NVFlashZoomPreview.h"
#include "ParametersWindow.h"
#include "PreferencesSheet.h"
#include "Preset.h"
#include "PresetNameSheet.h"
#include "PresetsFolder.h"
#include "PreviewPane.h"
#include "RecentDocumentsMenu.h"
#include "SettingsController.h"
#include "SplitView.h"
#include "TaskTableModel.h"
#include "TempFolder.h"
#include "TestMovies.h"
#include "ToolbarItems.h"
#include "UiText.h"

namespace fs = std::filesystem;

namespace {

// A new user's folders: no defaults yet, the presets folder seeded.
struct SettingsFixture : ::testing::Test {
    // PreparePresetsFolder copies from the built-in folder and returns the path to use. It is
    // dereferenced without a check, so a failure here breaks every test.
    SettingsFixture() {
        WriteFile(movie, Movie());
        presets = *PreparePresetsFolder(folder / "data" / "Presets", builtIn);
    }
    // Assumes the control registered under this key is a check box; the static_cast does not check
    // the type.
    QCheckBox* Box(SettingsController& settings, const char* key) {
        return static_cast<QCheckBox*>(settings.parametersWindow()->control(key));
    }

    TempFolder folder;
    // The built-in presets are read from the resource directory given at build time. The defaults
    // file starts out absent, which is what a new user has.
    const fs::path builtIn = fs::path(TREVASSE_RESOURCES_DIR) / "Presets";
    const fs::path defaultsFile = folder / "config" / "Trevasse.plist";
    const fs::path movie = folder / "movie.swf";
    fs::path presets;
};

using Settings = SettingsFixture;

// The first block's window and controller are destroyed before the second pair is built, so only
// the written defaults file carries state across.
TEST_F(Settings, ASecondLaunchFindsWhatTheFirstLeft) {
    QByteArray geometry;
    PaneHeights split;
    {
        MainWindow window;
        SettingsController settings(window, defaultsFile, presets, builtIn);
        EXPECT_EQ(settings.presets().currentPreset(), "default.plist");
        EXPECT_TRUE(Box(settings, PicturesKey)->isChecked());
        window.takeFiles({QString::fromStdString(movie.string())}, MainWindow::Route::Drop);
        window.preferences().fileSuffix = "-small";
        Box(settings, PicturesKey)->click();
        settings.parametersWindow()->showPaneWithIdentifier("ParametersSounds");
        window.resize(900, 640);

        // Save As under a new name through the name sheet.
        settings.saveAsPresetAction();
        auto* sheet = window.findChild<PresetNameSheet*>();
        ASSERT_NE(sheet, nullptr);
        // The name sheet suggests "Preset 1" when the user has not saved a preset yet.
        EXPECT_EQ(sheet->presetName(), "Preset 1");
        sheet->nameField()->setText("Small Files");
        sheet->okAction();
        EXPECT_EQ(settings.presets().currentPreset(), "Small Files.plist");
        EXPECT_TRUE(fs::exists(presets / "Small Files.plist"));
        EXPECT_EQ(settings.parametersWindow()->presetsPopUp()->currentText(), "Small Files");
        EXPECT_TRUE(ValidateMenuItem(32, window.state()).enabled);  // Save
        // The new preset takes the first place in the list.
        EXPECT_EQ(window.state().currentPresetIndex, 0);

        // Another preset chosen and this one chosen again.
        settings.selectPresetAction(1);  // "default.plist" sorts after "Small Files.plist"
        // Choosing the default shows its Pictures setting again, and choosing the saved preset
        // brings back the unchecked box. This proves the preset file kept the change.
        EXPECT_TRUE(Box(settings, PicturesKey)->isChecked());
        settings.selectPresetAction(0);
        EXPECT_FALSE(Box(settings, PicturesKey)->isChecked());
        window.show();
        // The window has to be shown before pane heights and geometry mean anything to save.
        window.findChild<SplitView*>()->setPaneHeights({150, 1000});  // the divider dragged up
        split = window.findChild<SplitView*>()->paneHeights();
        geometry = window.saveGeometry();
        ASSERT_TRUE(settings.writeDefaults());
    }
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    window.show();
    // restoreWindows applies the saved split, size and pane. Constructing the controller alone is
    // not enough for the checks below.
    settings.restoreWindows();
    const PaneHeights heights = window.findChild<SplitView*>()->paneHeights();
    EXPECT_EQ(heights.upper, split.upper);
    EXPECT_EQ(heights.lower, split.lower);
    ASSERT_EQ(window.tasks().size(), 1u);
    EXPECT_EQ(window.tasks().records()[0].name, movie.string());
    EXPECT_EQ(window.preferences().fileSuffix, "-small");
    EXPECT_EQ(settings.presets().currentPreset(), "Small Files.plist");
    EXPECT_FALSE(Box(settings, PicturesKey)->isChecked());
    EXPECT_EQ(settings.parametersWindow()->currentPane(), Pane::Sounds);
    EXPECT_EQ(window.size(), QSize(900, 640));
}

TEST_F(Settings, ToolbarsColumnsAndRecentFilesComeBackAsTheyWereLeft) {
    const std::vector<std::string> mainItems = {"Preview ToolbarItem", FlexibleSpaceItemIdentifier, "Open ToolbarItem"};
    const std::vector<std::string> paramsItems = {"ParametersSounds", SeparatorItemIdentifier, PresetsItemIdentifier};
    {
        MainWindow window;
        SettingsController settings(window, defaultsFile, presets, builtIn);
        // Both toolbars get orders that differ from their defaults, including a flexible space and
        // a separator, so a restore that fell back to defaults would fail.
        window.toolbar()->setItems(mainItems);
        settings.parametersWindow()->toolbar()->setItems(paramsItems);
        QHeaderView* header = window.taskTable()->horizontalHeader();
        // Moving After to visual position 0 shifts the other columns right. The column that was
        // first, Number, ends up second, as checked below.
        header->moveSection(header->visualIndex(TaskTableModel::After), 0);
        header->resizeSection(TaskTableModel::Before, 150);
        // Dropping the movie adds it to the recent documents list, which is also written to the
        // defaults.
        window.takeFiles({QString::fromStdString(movie.string())}, MainWindow::Route::Drop);
        ASSERT_TRUE(settings.writeDefaults());
    }
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    EXPECT_EQ(window.toolbar()->items(), mainItems);
    EXPECT_EQ(settings.parametersWindow()->toolbar()->items(), paramsItems);
    const QHeaderView* header = window.taskTable()->horizontalHeader();
    EXPECT_EQ(header->logicalIndex(0), TaskTableModel::After);
    EXPECT_EQ(header->logicalIndex(1), TaskTableModel::Number);
    EXPECT_EQ(header->sectionSize(TaskTableModel::Before), 150);
    EXPECT_EQ(window.recentDocuments()->documents().paths(), std::vector<std::string>{movie.string()});
}

TEST_F(Settings, StaleAndDamagedDefaultsStartCleanly) {
    // The defaults file is written by hand. Each key holds a wrong type, an unknown name, a
    // duplicate or a path that leaves the folder.
    fs::create_directories(defaultsFile.parent_path());
    // Builds a property array of strings, used for toolbar identifiers and recent paths.
    const auto strings = [](std::initializer_list<const char*> texts) {
        PropertyArray array;
        for (const char* text : texts) array.push_back({std::string(text)});
        return PropertyNode{std::move(array)};
    };
    // Builds one task-table column entry with an identifier and a width. The widths given include
    // negative and very large values.
    const auto column = [](const char* identifier, int64_t width) {
        return PropertyNode{PropertyMap{{"identifier", {std::string(identifier)}}, {"width", {width}}}};
    };
    ASSERT_TRUE(WritePropertyTreeFile(
        defaultsFile,
        PropertyNode{PropertyMap{
            {"presetName", {std::string("../../outside.plist")}},
            {"currentPane", {std::string("Gone")}},
            {"optimizeTasks", {std::string("broken")}},
            {"Trevasse Main Window",
             {PropertyMap{{"TB Item Identifiers", strings({"Gone", "Open ToolbarItem", "Open ToolbarItem"})}}}},
            {"Optimization Parameters Toolbar v2.0", {std::string("broken")}},
            {"Tasks Table", {PropertyArray{column("Bogus", 40), column("Name", 99999), column("After", -3)}}},
            {"recentDocuments", strings({"", "/gone/a.swf", "/gone/a.swf"})},
        }}));
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    // The unknown item is dropped and the duplicate kept once.
    EXPECT_EQ(window.toolbar()->items(), std::vector<std::string>{"Open ToolbarItem"});
    const ToolbarDescription& parameters = ParametersToolbarDescription();
    // Because a string was stored where a toolbar list belongs, the parameters toolbar falls back
    // to its described defaults.
    EXPECT_EQ(settings.parametersWindow()->toolbar()->items(),
              std::vector<std::string>(parameters.defaults.begin(), parameters.defaults.end()));
    // The bogus column is ignored. Name and After keep the stored order.
    EXPECT_EQ(window.taskTable()->horizontalHeader()->logicalIndex(0), TaskTableModel::Name);
    EXPECT_EQ(window.taskTable()->horizontalHeader()->logicalIndex(1), TaskTableModel::After);
    // The empty path and the duplicate are removed, but a path whose file no longer exists stays
    // listed.
    EXPECT_EQ(window.recentDocuments()->documents().paths(), std::vector<std::string>{"/gone/a.swf"});
    EXPECT_FALSE(settings.presets().canChangeCurrent());  // the stored name is no listed file
    EXPECT_EQ(settings.parametersWindow()->presetsPopUp()->currentText(), "Default");
    // An unknown pane name falls back to the current-set pane, and a broken task list leaves no
    // tasks.
    EXPECT_EQ(settings.parametersWindow()->currentPane(), Pane::CurrentSet);
    EXPECT_TRUE(window.tasks().empty());
    EXPECT_FALSE(ValidateMenuItem(34, window.state()).enabled);  // Delete
    // No current preset: Save and Delete do nothing but say so.
    ModalAnswers answers(Text("OKButton"));
    settings.savePresetAction();
    settings.deletePresetAction();
    // Each action shows one message, answered OK. Neither touches a file, as the two existence
    // checks confirm.
    EXPECT_EQ(answers.count, 2);
    EXPECT_TRUE(fs::exists(presets / "default.plist"));
    EXPECT_FALSE(fs::exists(folder / "outside.plist"));
}

// The built-in folder passed here is empty, so the controller has no default set to read.
TEST_F(Settings, WithoutTheBuiltInSetTheUserIsToldAndFixedDefaultsFill) {
    const fs::path empty = folder / "no-resources";
    fs::create_directories(empty);
    ModalAnswers answers(Text("OKButton"));
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, empty);
    ASSERT_EQ(answers.count, 1);
    // The user is told once, and the fields take fixed values: a 128 sounds bitrate and Pictures
    // off.
    EXPECT_EQ(answers.texts[0], Text("CantSetDefaultParametersMessage"));
    const ParameterSet shown = settings.parametersWindow()->fieldsToData();
    EXPECT_EQ(shown.GetInt(SoundsBitrateKey), 128);
    EXPECT_FALSE(shown.GetBool(PicturesKey));
}

TEST_F(Settings, TheParametersWindowStaysClosedWhenItWasClosedAtQuit) {
    {
        MainWindow window;
        SettingsController settings(window, defaultsFile, presets, builtIn);
        EXPECT_TRUE(settings.defaults().isVisibleParameters);  // a first launch shows it
        window.show();
        settings.toggleParametersAction();
        EXPECT_TRUE(window.state().parametersWindowOpen);
        settings.toggleParametersAction();
        EXPECT_FALSE(window.state().parametersWindowOpen);
        // The window was closed with the toggle before saving, so the defaults record it as not
        // visible.
        ASSERT_TRUE(settings.writeDefaults());
    }
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    settings.restoreWindows();
    EXPECT_FALSE(settings.parametersWindow()->isVisible());
    // Opened beside a main window that fills most of the screen: it stays on it.
    const QRect screen = window.screen()->availableGeometry();
    // The main window leaves only 100 pixels at the right, which is too little room for the
    // parameters window beside it.
    window.setGeometry(screen.adjusted(0, 0, -100, -100));
    // Open when the main window closes (quitting then closes every window):
    // it opens again next time.
    window.show();
    settings.showParametersAction();
    // Even then, the parameters window is kept within the available screen area.
    EXPECT_LE(settings.parametersWindow()->geometry().right(), screen.right());
    EXPECT_GE(settings.parametersWindow()->geometry().left(), screen.left());
    // The main window closes while the parameters window is still open. Closing it afterwards, as
    // quitting does, must not record it as closed.
    window.close();
    settings.parametersWindow()->close();
    ASSERT_TRUE(settings.writeDefaults());
    EXPECT_TRUE(ReadUserDefaults(defaultsFile).isVisibleParameters);
}

TEST_F(Settings, OpenedTheFirstTimeTheParametersWindowsFrameLiesWhollyOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Where the main window stands, and where the parameters window's frame
    // then has its top (or its bottom, just above the preview's controls).
    enum Top { LevelWithMain, ScreenTop, ScreenBottom, AboveControls };
    struct Case {
        const char* what;
        QRect main;
        Top top;
    };
    // Each case places the main window somewhere and names which edge the parameters frame is
    // expected to line up with.
    const Case cases[] = {
        {"room beside", QRect(screen.left() + 10, screen.top() + 40, 300, 300), LevelWithMain},
        {"room once the main window moves", QRect(screen.center().x() - 150, screen.top() + 40, 300, 300),
         LevelWithMain},
        {"no room beside", screen.adjusted(0, 0, -100, -100), LevelWithMain},
        {"no room beside, level over the controls", QRect(screen.left(), screen.top() + 300, screen.width() - 100, 400),
         AboveControls},
        {"partly above the screen", QRect(screen.left() + 10, screen.top() - 150, 300, 300), ScreenTop},
        {"near the bottom", QRect(screen.left() + 10, screen.bottom() - 100, 300, 300), ScreenBottom},
    };
    // A fresh window and controller per case keep earlier placements from carrying over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow window;
        SettingsController settings(window, defaultsFile, presets, builtIn);
        window.setGeometry(c.main);
        window.show();
        settings.showParametersAction();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(settings.parametersWindow()));
        const QRect frame = settings.parametersWindow()->frameGeometry();
        EXPECT_TRUE(screen.contains(frame));
        // Beside the main window whenever the screen is wide enough for both.
        const QRect main = window.frameGeometry();
        // The side-by-side checks apply only when both frames fit across the screen width.
        if (main.width() + frame.width() < screen.width()) {
            EXPECT_FALSE(frame.intersects(main));
            EXPECT_GE(main.left(), screen.left());
            EXPECT_LE(main.right(), screen.right());
        }
        switch (c.top) {
            case LevelWithMain: EXPECT_EQ(frame.top(), window.frameGeometry().top()); break;
            case ScreenTop: EXPECT_EQ(frame.top(), screen.top()); break;
            case ScreenBottom: EXPECT_EQ(frame.bottom(), screen.bottom()); break;
            case AboveControls: {
                const PreviewPane& pane = *window.previewPane();
                // QRect::bottom is top plus height minus one, so adding one gives the first row
                // below the frame. That row must equal the top of the preview's controls in global
                // coordinates.
                EXPECT_EQ(frame.bottom() + 1, pane.mapToGlobal(pane.controlsRect().topLeft()).y());
                break;
            }
        }
    }
}

TEST_F(Settings, ARunPutsTheParametersWindowAwayAndItsPresetsCannotChangeTheSet) {
    // An extra user preset gives the pop-up a choice other than the default.
    ASSERT_TRUE(WritePresetFile(presets / "Web.plist", {"Web", {}}));
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    ParametersWindow* params = settings.parametersWindow();
    window.show();
    settings.showParametersAction();
    window.takeFiles({QString::fromStdString(movie.string())}, MainWindow::Route::Drop);
    // These sheet preferences and showInfo make the preview run end in an info sheet.
    window.preferences().sheet = SheetPreferences{true, false, false};
    window.preferences().showInfo = true;

    window.selectRow(0);
    window.previewAction();
    ASSERT_TRUE(window.inProgress());
    EXPECT_FALSE(params->isVisible());
    // Hidden for the run, the window still counts as open, so it can come back afterwards.
    EXPECT_TRUE(window.state().parametersWindowOpen);  // put away, open all the same
    EXPECT_FALSE(params->presetsPopUp()->isEnabled());
    // Emitting the signal directly bypasses the disabled pop-up. The controller itself must ignore
    // the choice while the run lasts, which leaves the preset unchanged.
    emit params->presetsPopUp()->activated(0);  // "Web"
    EXPECT_EQ(settings.presets().currentPreset(), "default.plist");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.inProgress(); }, 10000));
    // The info sheet that follows a preview is part of the run.
    ASSERT_NE(window.infoSheet(), nullptr);
    EXPECT_FALSE(params->isVisible());
    // Dismissing the info sheet ends the run, and only then does the parameters window come back
    // with its pop-up enabled.
    window.infoSheet()->reject();
    EXPECT_TRUE(params->isVisible());
    EXPECT_TRUE(params->presetsPopUp()->isEnabled());

    // Closed before a run, it stays closed after it.
    settings.toggleParametersAction();
    window.preferences().showInfo = false;
    // Any question raised during this run is answered Don't Save.
    ModalAnswers dropPreview(Text("DontSaveButton"));
    window.optimizeAllAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.inProgress(); }, 10000));
    EXPECT_FALSE(params->isVisible());
    EXPECT_FALSE(window.state().parametersWindowOpen);
}

TEST_F(Settings, TheParametersWindowGoesWithTheMinimisedMainWindowAndTheOverviewRests) {
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    ParametersWindow* params = settings.parametersWindow();
    // The zoom overview mirrors the preview while the main window is shown; the test checks that
    // it stops while minimised.
    NVFlashZoomPreview* overview = window.previewPane()->zoomView();
    window.show();
    settings.showParametersAction();
    ASSERT_TRUE(overview->mirroring());

    window.showMinimized();
    EXPECT_FALSE(params->isVisible());
    EXPECT_TRUE(window.state().parametersWindowOpen);
    EXPECT_FALSE(overview->mirroring());
    window.showNormal();
    EXPECT_TRUE(params->isVisible());
    EXPECT_TRUE(overview->mirroring());

    // A run that goes on past the restore keeps it away until its end; a
    // run that ends while the window is minimised leaves it away until then.
    emit window.runStarted();
    window.showMinimized();
    window.showNormal();
    // The restore happens during the run, so the parameters window stays away.
    EXPECT_FALSE(params->isVisible());
    window.showMinimized();
    emit window.runFinished();
    EXPECT_FALSE(params->isVisible());
    window.showNormal();
    // The run ended while minimised, so the window reappears only at the restore.
    EXPECT_TRUE(params->isVisible());

    // Closed, it stays closed.
    settings.toggleParametersAction();
    window.showMinimized();
    window.showNormal();
    EXPECT_FALSE(params->isVisible());
    EXPECT_FALSE(window.state().parametersWindowOpen);
}

// The task list shows its tooltips only in the active window: the parameters
// window coming back does not take the focus from the main window; asked
// for, it takes it.
TEST_F(Settings, TheParametersWindowTakesTheFocusOnlyWhenAskedFor) {
    {
        QWidget probe;
        probe.show();
        probe.activateWindow();
        // Some platforms never report an active window, and on those the focus checks below could
        // not pass.
        if (!QTest::qWaitForWindowActive(&probe)) GTEST_SKIP() << "the platform tells no active window";
    }
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    ParametersWindow* params = settings.parametersWindow();
    // The file is needed by the "after a run" case below.
    window.takeFiles({QString::fromStdString(movie.string())}, MainWindow::Route::Drop);
    window.preferences().sheet = SheetPreferences{true, false, false};
    struct Case {
        const char* what;
        std::function<void()> act;
        QWidget* active;
    };
    // The cases run in order on the same window. Each builds on the state the previous one left.
    const Case cases[] = {
        {"at launch",
         [&] {
             window.show();
             settings.restoreWindows();
         },
         &window},
        {"after a run",
         [&] {
             window.optimizeAllAction();
             ASSERT_TRUE(QTest::qWaitFor([&] { return !window.inProgress(); }, 10000));
         },
         &window},
        {"after a restore",
         [&] {
             window.showMinimized();
             window.showNormal();
         },
         &window},
        {"asked for",
         [&] {
             // Closing and reopening through the toggle counts as asking for the window, so it
             // becomes active.
             settings.toggleParametersAction();
             settings.toggleParametersAction();
         },
         params},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        // Activation arrives as events from the window system and must be processed before
        // activeWindow reflects it.
        QCoreApplication::processEvents();  // the window system's activations
        EXPECT_TRUE(params->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), c.active);
    }
}

TEST_F(Settings, AFailedTaskStillSaysSoWithItsReasonAfterARestart) {
    const fs::path damaged = folder / "damaged.swf";
    Bytes cut = Movie({0x3F, 0x03, 100, 0, 0, 0, 1, 2});  // a tag whose body the file cuts short
    WriteFile(damaged, cut);
    // Reads the After column of a row in the given role. The display text shows the outcome, and
    // the tooltip carries the failure reason.
    const auto afterColumn = [](const MainWindow& window, int row, int role) {
        const QAbstractItemModel* model = window.taskTable()->model();
        return model->data(model->index(row, TaskTableModel::After), role).toString();
    };
    QString reason;
    {
        MainWindow window;
        SettingsController settings(window, defaultsFile, presets, builtIn);
        window.takeFiles({QString::fromStdString(movie.string()), QString::fromStdString(damaged.string())},
                         MainWindow::Route::Drop);
        window.preferences().sheet = SheetPreferences{true, false, false};
        window.show();
        window.optimizeAllAction();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.inProgress(); }, 10000));
        // The damaged file, in row 1, fails, and its tooltip gives a reason that must be
        // non-empty.
        EXPECT_EQ(afterColumn(window, 1, Qt::DisplayRole), Text("FailedString"));
        reason = afterColumn(window, 1, Qt::ToolTipRole);
        EXPECT_FALSE(reason.isEmpty());
        ASSERT_TRUE(settings.writeDefaults());
    }
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    ASSERT_EQ(window.tasks().size(), 2u);
    // The good movie in row 0 must not come back marked as failed.
    EXPECT_NE(afterColumn(window, 0, Qt::DisplayRole), Text("FailedString"));
    EXPECT_EQ(afterColumn(window, 1, Qt::DisplayRole), Text("FailedString"));
    // The reason text must survive writeDefaults and the relaunch unchanged.
    EXPECT_EQ(afterColumn(window, 1, Qt::ToolTipRole), reason);
}

TEST_F(Settings, TheProgramsShortcutsActFromTheParametersWindowButDeleteOnlyFromTheTable) {
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    window.takeFiles({QString::fromStdString(movie.string())}, MainWindow::Route::Drop);
    window.selectRow(0);
    window.show();
    settings.showParametersAction();
    ParametersWindow* params = settings.parametersWindow();
    params->activateWindow();
    // The key clicks below must go to the active parameters window, not to the main window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(params));
    QSignalSpy quit(window.commandForTag(MenuTag::Quit), &QAction::triggered);

    QTest::keyClick(params, Qt::Key_Delete);
    // Delete pressed in the parameters window leaves the task list alone.
    EXPECT_EQ(window.tasks().size(), 1u);
    // Ctrl+Q reaches the main window's Quit action from the other window and hides the main
    // window.
    QTest::keyClick(params, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(Settings, OpenRecentTakesAFileInAgainAndAMissingOneIsRefusedAsUsual) {
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    QAction* clear = window.commandForTag(MenuTag::ClearRecent);
    // With no recent files, Clear Recent is disabled; the first dropped file enables it.
    EXPECT_FALSE(clear->isEnabled());
    window.takeFiles({QString::fromStdString(movie.string())}, MainWindow::Route::Drop);
    EXPECT_TRUE(clear->isEnabled());
    const auto recentItem = [&] { return window.submenuForTag(MenuTag::OpenRecentSubmenu)->actions().front(); };
    // The menu item shows only the file name, not the full path.
    EXPECT_EQ(recentItem()->text(), "movie.swf");

    window.deleteAllTasksAction();
    // Triggering the recent item opens the file again, as a drop would.
    recentItem()->trigger();
    ASSERT_EQ(window.tasks().size(), 1u);
    EXPECT_EQ(window.tasks().records()[0].name, movie.string());

    window.deleteAllTasksAction();
    fs::remove(movie);
    {
        ModalAnswers answers(Text("OKButton"));
        recentItem()->trigger();
        // The refusal message is shown after control returns to the event loop, so a short wait is
        // needed before counting answers.
        QTest::qWait(20);
        ASSERT_EQ(answers.count, 1);
        // A missing file gets the usual message for an unsupported file, with its name filled in.
        EXPECT_EQ(answers.texts[0], Text("NotSupportedFileTitle", {"movie.swf"}));
    }
    EXPECT_TRUE(window.tasks().empty());

    clear->trigger();
    EXPECT_TRUE(window.recentDocuments()->documents().empty());
    EXPECT_FALSE(clear->isEnabled());
    ASSERT_TRUE(settings.writeDefaults());
    // Clearing also empties the list written to the defaults.
    EXPECT_TRUE(ReadUserDefaults(defaultsFile).recentDocuments.empty());
}

TEST_F(Settings, ThePresetsSubmenuListsThePresetsAndChoosesOne) {
    ASSERT_TRUE(WritePresetFile(presets / "Web.plist", {"Web", {}}));
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    QMenu* menu = window.submenuForTag(MenuTag::PresetsSubmenu);
    ASSERT_NE(menu, nullptr);
    // The menu holds "Web" plus the three built-in presets.
    ASSERT_EQ(menu->actions().size(), 4);  // with the three built-in presets
    EXPECT_EQ(menu->actions()[0]->text(), "Web");
    // Each preset item carries its menu tag as data, starting from FirstPreset.
    EXPECT_EQ(menu->actions()[0]->data().toInt(), MenuTag::FirstPreset);
    EXPECT_TRUE(menu->actions()[1]->isChecked());  // the default
    EXPECT_TRUE(window.commandForTag(MenuTag::SavePresetAs)->isEnabled());
    // With the default current, Save Preset As is enabled and Save Preset is not.
    EXPECT_FALSE(window.commandForTag(MenuTag::SavePreset)->isEnabled());

    menu->actions()[0]->trigger();
    EXPECT_EQ(settings.presets().currentPreset(), "Web.plist");
    // A preset without a JPEG quality takes the built-in one.
    EXPECT_EQ(settings.parametersWindow()->fieldsToData().GetDouble(JPEGQualityKey), 85.0);
    EXPECT_TRUE(window.commandForTag(MenuTag::DeletePreset)->isEnabled());
    // The submenu is rebuilt through the event loop, so its check mark updates only after events
    // run.
    QCoreApplication::processEvents();  // the menu is filled again
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_TRUE(menu->actions()[0]->isChecked());
}

TEST_F(Settings, DeleteAsksFirstAndLeavesTheDefaultCurrent) {
    ASSERT_TRUE(WritePresetFile(presets / "Web.plist", {"Web", {}}));
    ASSERT_TRUE(WritePresetFile(presets / "Print.plist", {"Print", {}}));
    // A non-preset file in the folder tests that deleting every preset leaves other files alone.
    WriteFile(presets / "notes.txt", Bytes{'n'});
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    // "Print.plist" sorts first, so index 1 is Web.
    settings.selectPresetAction(1);  // "Web.plist"
    ASSERT_EQ(settings.presets().currentPreset(), "Web.plist");
    {
        ModalAnswers answers(Text("NoButton"));
        // Answering No keeps the file; the second attempt, answered Yes, removes it.
        settings.deletePresetAction();
        EXPECT_EQ(answers.count, 1);
    }
    EXPECT_TRUE(fs::exists(presets / "Web.plist"));
    {
        ModalAnswers answers(Text("YesButton"));
        settings.deletePresetAction();
        EXPECT_EQ(answers.count, 1);
    }
    EXPECT_FALSE(fs::exists(presets / "Web.plist"));
    // After the current preset is deleted, the default becomes current.
    EXPECT_EQ(settings.presets().currentPreset(), "default.plist");
    {
        ModalAnswers answers(Text("YesButton"));
        settings.deleteAllPresetsAction();
    }
    EXPECT_FALSE(fs::exists(presets / "Print.plist"));
    EXPECT_TRUE(fs::exists(presets / "notes.txt"));
    EXPECT_TRUE(fs::exists(presets / "default.plist"));
    // After deleting every preset, the pop-up holds a single entry, while default.plist stays on
    // disk.
    EXPECT_EQ(settings.parametersWindow()->presetsPopUp()->count(), 1);
}

TEST_F(Settings, TheBuiltInPresetsAreOfferedOnAFirstLaunchAndInAFolderFromBefore) {
    // A folder from before: the default and a preset of the user's.
    const fs::path older = folder / "older";
    fs::create_directories(older);
    fs::copy_file(builtIn / "default.plist", older / "default.plist");
    ASSERT_TRUE(WritePresetFile(older / "Web.plist", {"Web", {}}));
    // An existing folder that already holds the default is used as it is, and the same path is
    // returned.
    ASSERT_EQ(PreparePresetsFolder(older, builtIn), older);

    const QStringList builtInNames = {"Default", "Lossless", "Smallest"};
    for (const fs::path& shown : {presets, older}) {
        SCOPED_TRACE(shown.string());
        MainWindow window;
        SettingsController settings(window, defaultsFile, shown, builtIn);
        // The built-in presets are offered in both folders; the older one also lists the user's
        // "Web" first.
        const QStringList expected = shown == older ? QStringList{"Web"} + builtInNames : builtInNames;
        QComboBox* popUp = settings.parametersWindow()->presetsPopUp();
        QStringList inPopUp;
        for (int i = 0; i < popUp->count(); ++i) inPopUp << popUp->itemText(i);
        EXPECT_EQ(inPopUp, expected);
        QStringList inMenu;
        for (QAction* item : window.submenuForTag(MenuTag::PresetsSubmenu)->actions()) inMenu << item->text();
        EXPECT_EQ(inMenu, expected);

        // Chosen, a built-in preset fills the window.
        const int smallest = static_cast<int>(expected.indexOf("Smallest"));
        // Picking a built-in preset by its pop-up index makes its file current, and its parameters
        // fill the window exactly.
        emit popUp->activated(smallest);
        EXPECT_EQ(settings.presets().currentPreset(), "smallest.plist");
        const auto preset = ReadPresetFile(builtIn / "smallest.plist");
        ASSERT_TRUE(preset);
        EXPECT_EQ(settings.parametersWindow()->fieldsToData(), preset->parameters);
    }
}

TEST_F(Settings, ARunTakesTheControlsAsTheyStandWhenItStarts) {
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    // Clicking flips zlib use from its preset value without saving a preset.
    Box(settings, UseZLibKey)->click();
    const ParameterSet shown = settings.parametersWindow()->fieldsToData();
    EXPECT_FALSE(shown.GetBool(UseZLibKey));
    // The run's copy is made by the window's source at start.
    window.takeFiles({QString::fromStdString(movie.string())}, MainWindow::Route::Drop);
    window.preferences().sheet = SheetPreferences{true, false, false};
    window.optimizeAllAction();
    ASSERT_NE(window.progressSheet(), nullptr);
    // Checked right after the start, the run's parameters equal what the controls showed, not the
    // stored preset.
    EXPECT_EQ(window.progressSheet()->queue().sheet().parameters(), shown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.inProgress(); }, 10000));
}

// The choice about addresses is offered, off for a new user, and reaches
// the players once the sheet is accepted.
TEST_F(Settings, TheAddressChoiceIsOfferedOffAndReachesThePlayers) {
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    // A new user starts with addresses blocked in the preview pane.
    EXPECT_FALSE(window.previewPane()->allowURL());
    settings.showPreferencesAction();
    auto* sheet = window.findChild<PreferencesSheet*>();
    ASSERT_NE(sheet, nullptr);
    QCheckBox* allow = sheet->allowURLBox();
    // The box is visible in the sheet, unchecked, and its change takes effect only when the sheet
    // is accepted with OK.
    EXPECT_TRUE(allow->isVisibleTo(sheet));
    EXPECT_FALSE(allow->isChecked());
    allow->click();
    sheet->okAction();
    EXPECT_TRUE(window.previewPane()->allowURL());
}

}  // namespace
