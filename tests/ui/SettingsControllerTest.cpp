#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QTest>

#include "MainWindow.h"
#include "ModalAnswers.h"
#include "ParametersWindow.h"
#include "PreferencesSheet.h"
#include "Preset.h"
#include "PresetNameSheet.h"
#include "PresetsFolder.h"
#include "PreviewPane.h"
#include "SettingsController.h"
#include "SplitView.h"
#include "TempFolder.h"
#include "TestMovies.h"
#include "UiText.h"

namespace fs = std::filesystem;

namespace {

// A new user's folders: no defaults yet, the presets folder seeded.
struct SettingsFixture : ::testing::Test {
    SettingsFixture() {
        WriteFile(movie, Movie());
        presets = *PreparePresetsFolder(folder / "data" / "Presets", builtIn);
    }
    QCheckBox* Box(SettingsController& settings, const char* key) {
        return static_cast<QCheckBox*>(settings.parametersWindow()->control(key));
    }

    TempFolder folder;
    const fs::path builtIn = fs::path(TREVASSE_RESOURCES_DIR) / "Presets";
    const fs::path defaultsFile = folder / "config" / "Trevasse.plist";
    const fs::path movie = folder / "movie.swf";
    fs::path presets;
};

using Settings = SettingsFixture;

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
        EXPECT_EQ(sheet->presetName(), "Preset 1");
        sheet->nameField()->setText("Small Files");
        sheet->okAction();
        EXPECT_EQ(settings.presets().currentPreset(), "Small Files.plist");
        EXPECT_TRUE(fs::exists(presets / "Small Files.plist"));
        EXPECT_EQ(settings.parametersWindow()->presetsPopUp()->currentText(), "Small Files");
        EXPECT_TRUE(ValidateMenuItem(32, window.state()).enabled);  // Save
        EXPECT_EQ(window.state().currentPresetIndex, 0);

        // Another preset chosen and this one chosen again.
        settings.selectPresetAction(1);  // "default.plist" sorts after "Small Files.plist"
        EXPECT_TRUE(Box(settings, PicturesKey)->isChecked());
        settings.selectPresetAction(0);
        EXPECT_FALSE(Box(settings, PicturesKey)->isChecked());
        window.show();
        window.findChild<SplitView*>()->setPaneHeights({150, 1000});  // the divider dragged up
        split = window.findChild<SplitView*>()->paneHeights();
        geometry = window.saveGeometry();
        ASSERT_TRUE(settings.writeDefaults());
    }
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    window.show();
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

TEST_F(Settings, StaleAndDamagedDefaultsStartCleanly) {
    fs::create_directories(defaultsFile.parent_path());
    ASSERT_TRUE(WritePropertyTreeFile(defaultsFile, PropertyNode{PropertyMap{
                                                        {"presetName", {std::string("../../outside.plist")}},
                                                        {"currentPane", {std::string("Gone")}},
                                                        {"optimizeTasks", {std::string("broken")}},
                                                    }}));
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    EXPECT_FALSE(settings.presets().canChangeCurrent());  // the stored name is no listed file
    EXPECT_EQ(settings.parametersWindow()->presetsPopUp()->currentText(), "Default");
    EXPECT_EQ(settings.parametersWindow()->currentPane(), Pane::CurrentSet);
    EXPECT_TRUE(window.tasks().empty());
    EXPECT_FALSE(ValidateMenuItem(34, window.state()).enabled);  // Delete
    // No current preset: Save and Delete do nothing but say so.
    ModalAnswers answers(Text("OKButton"));
    settings.savePresetAction();
    settings.deletePresetAction();
    EXPECT_EQ(answers.count, 2);
    EXPECT_TRUE(fs::exists(presets / "default.plist"));
    EXPECT_FALSE(fs::exists(folder / "outside.plist"));
}

TEST_F(Settings, WithoutTheBuiltInSetTheUserIsToldAndFixedDefaultsFill) {
    const fs::path empty = folder / "no-resources";
    fs::create_directories(empty);
    ModalAnswers answers(Text("OKButton"));
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, empty);
    ASSERT_EQ(answers.count, 1);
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
        ASSERT_TRUE(settings.writeDefaults());
    }
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    settings.restoreWindows();
    EXPECT_FALSE(settings.parametersWindow()->isVisible());
    // Opened beside a main window that fills most of the screen: it stays on it.
    const QRect screen = window.screen()->availableGeometry();
    window.setGeometry(screen.adjusted(0, 0, -100, -100));
    // Open when the main window closes (quitting then closes every window):
    // it opens again next time.
    window.show();
    settings.showParametersAction();
    EXPECT_LE(settings.parametersWindow()->geometry().right(), screen.right());
    EXPECT_GE(settings.parametersWindow()->geometry().left(), screen.left());
    window.close();
    settings.parametersWindow()->close();
    ASSERT_TRUE(settings.writeDefaults());
    EXPECT_TRUE(ReadUserDefaults(defaultsFile).isVisibleParameters);
}

TEST_F(Settings, ThePresetsSubmenuListsThePresetsAndChoosesOne) {
    ASSERT_TRUE(WritePresetFile(presets / "Web.plist", {"Web", {}}));
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    QMenu* menu = window.submenuForTag(MenuTag::PresetsSubmenu);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Web");
    EXPECT_EQ(menu->actions()[0]->data().toInt(), MenuTag::FirstPreset);
    EXPECT_TRUE(menu->actions()[1]->isChecked());  // the default
    EXPECT_TRUE(window.commandForTag(MenuTag::SavePresetAs)->isEnabled());
    EXPECT_FALSE(window.commandForTag(MenuTag::SavePreset)->isEnabled());

    menu->actions()[0]->trigger();
    EXPECT_EQ(settings.presets().currentPreset(), "Web.plist");
    // A preset without a JPEG quality takes the built-in one.
    EXPECT_EQ(settings.parametersWindow()->fieldsToData().GetDouble(JPEGQualityKey), 80.0);
    EXPECT_TRUE(window.commandForTag(MenuTag::DeletePreset)->isEnabled());
    QCoreApplication::processEvents();  // the menu is filled again
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions()[0]->isChecked());
}

TEST_F(Settings, DeleteAsksFirstAndLeavesTheDefaultCurrent) {
    ASSERT_TRUE(WritePresetFile(presets / "Web.plist", {"Web", {}}));
    ASSERT_TRUE(WritePresetFile(presets / "Print.plist", {"Print", {}}));
    WriteFile(presets / "notes.txt", Bytes{'n'});
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    settings.selectPresetAction(1);  // "Web.plist"
    ASSERT_EQ(settings.presets().currentPreset(), "Web.plist");
    {
        ModalAnswers answers(Text("NoButton"));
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
    EXPECT_EQ(settings.presets().currentPreset(), "default.plist");
    {
        ModalAnswers answers(Text("YesButton"));
        settings.deleteAllPresetsAction();
    }
    EXPECT_FALSE(fs::exists(presets / "Print.plist"));
    EXPECT_TRUE(fs::exists(presets / "notes.txt"));
    EXPECT_TRUE(fs::exists(presets / "default.plist"));
    EXPECT_EQ(settings.parametersWindow()->presetsPopUp()->count(), 1);
}

TEST_F(Settings, ARunTakesTheControlsAsTheyStandWhenItStarts) {
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    Box(settings, UseZLibKey)->click();
    const ParameterSet shown = settings.parametersWindow()->fieldsToData();
    EXPECT_FALSE(shown.GetBool(UseZLibKey));
    // The run's copy is made by the window's source at start.
    window.takeFiles({QString::fromStdString(movie.string())}, MainWindow::Route::Drop);
    window.preferences().sheet = SheetPreferences{true, false, false};
    window.optimizeAllAction();
    ASSERT_NE(window.progressSheet(), nullptr);
    EXPECT_EQ(window.progressSheet()->queue().sheet().parameters(), shown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.inProgress(); }, 10000));
}

// The choice about addresses is offered, off for a new user, and reaches
// the players once the sheet is accepted.
TEST_F(Settings, TheAddressChoiceIsOfferedOffAndReachesThePlayers) {
    MainWindow window;
    SettingsController settings(window, defaultsFile, presets, builtIn);
    EXPECT_FALSE(window.previewPane()->allowURL());
    settings.showPreferencesAction();
    auto* sheet = window.findChild<PreferencesSheet*>();
    ASSERT_NE(sheet, nullptr);
    QCheckBox* allow = sheet->allowURLBox();
    EXPECT_TRUE(allow->isVisibleTo(sheet));
    EXPECT_FALSE(allow->isChecked());
    allow->click();
    sheet->okAction();
    EXPECT_TRUE(window.previewPane()->allowURL());
}

}  // namespace
