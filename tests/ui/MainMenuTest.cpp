/*
 * Checks the main window's menus and toolbar. Each command tag must belong to exactly one action
 * wherever it appears, shortcuts must be unique, and commands are enabled and checked from
 * MainWindowState. State sources added with addStateSource fill that state each time the window
 * revalidates, on updateCommands or as a menu is about to show. So the tests change their captured
 * variables and then trigger one of those to see the effect, and answerCommand attaches a handler
 * to a command and enables it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <map>
#include <set>

#include "MainMenu.h"
#include "MainToolbar.h"
#include "MainWindow.h"
#include "TempFolder.h"
#include "TestMovies.h"
#include "UiText.h"

namespace {

using namespace MenuTag;

// Every item under `menu`, submenus included, by tag.
void CollectItems(QMenu* menu, std::map<int, std::set<QAction*>>& items) {
    // Separators carry no tag and are skipped; a submenu's own action is recorded under its tag
    // before its items are walked.
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) continue;
        // Keeping a set per tag means one action shown in two menus counts once, while two
        // different actions sharing a tag show up as a set of two.
        items[item->data().toInt()].insert(item);
        if (QMenu* sub = item->menu<QMenu*>()) CollectItems(sub, items);
    }
}

bool Holds(QMenu* menu, QAction* item) { return menu->actions().contains(item); }

TEST(MainMenu, EveryTagOnceWithUniqueShortcutsAndLinuxPlaces) {
    MainWindow window;
    std::map<int, std::set<QAction*>> items;
    // Top-level menu actions carry tags too, so each is recorded before its menu is walked.
    for (QAction* top : window.menuBar()->actions()) {
        items[top->data().toInt()].insert(top);
        CollectItems(top->menu<QMenu*>(), items);
    }
    // The collected tags must match this set exactly, so a tag added, lost or moved to a second
    // action fails the test.
    const std::set<int> expected = {1,  11, 12, 121, 13, 14, 15, 16, 17,  18,  181, 182, 183, 19,  2,
                                    21, 22, 3,  31,  32, 33, 34, 35, 4,   41,  42,  43,  431, 432, 433,
                                    44, 45, 46, 5,   51, 52, 53, 54, 531, 532, 6,   61,  62};
    std::set<int> tags;
    std::set<QString> shortcuts;
    for (const auto& [tag, actions] : items) {
        SCOPED_TRACE(tag);
        tags.insert(tag);
        ASSERT_EQ(actions.size(), 1u);  // one action per tag, however many menus show it
        QAction* item = *actions.begin();
        EXPECT_EQ(window.commandForTag(tag), item);
        const QString shortcut = item->shortcut().toString();
        if (shortcut.isEmpty()) continue;
        // insert's second member is false on a repeat, which flags two commands bound to one
        // shortcut.
        EXPECT_TRUE(shortcuts.insert(shortcut).second) << shortcut.toStdString();
        EXPECT_FALSE(shortcut.contains(QStringLiteral("Meta")));
    }
    EXPECT_EQ(tags, expected);

    // Quit, Preferences and About must sit in the File, Edit and Help menus, where Linux desktops
    // place them.
    EXPECT_TRUE(Holds(window.submenuForTag(FileMenu), window.commandForTag(Quit)));
    EXPECT_TRUE(Holds(window.submenuForTag(EditMenu), window.commandForTag(Preferences)));
    EXPECT_TRUE(Holds(window.submenuForTag(HelpMenu), window.commandForTag(About)));
    EXPECT_EQ(window.commandForTag(Save)->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
}

// Members are built in order: folder, then movie, then window; the constructor then writes the
// movie and drops it on the window, so the table has one unselected row.
struct MenuWindow : ::testing::Test {
    MenuWindow() {
        WriteFile(movie, Movie(CompressibleTag()));
        window.takeFiles({QString::fromStdString(movie.string())}, MainWindow::Route::Drop);
    }
    TempFolder folder;
    const std::filesystem::path movie = folder / "movie.swf";
    MainWindow window;
};

TEST_F(MenuWindow, TheTaskTablesContextMenuIsTheTaskSubmenuValidatedAsItOpens) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* table = window.findChild<QTableView*>();
    QMenu* tasks = window.submenuForTag(TaskSubmenu);
    EXPECT_EQ(window.commandForTag(TaskSubmenu)->menu<QMenu*>(), tasks);
    EXPECT_TRUE(Holds(tasks, window.commandForTag(Preview)));  // shared with the File menu

    table->clearSelection();
    // With nothing selected, this forced state can only survive if nothing revalidates as the menu
    // opens.
    window.commandForTag(DeleteTask)->setEnabled(true);  // stale, as after a change nobody reported
    const QPoint row = table->visualRect(table->model()->index(0, 0)).center();
    // Emitting the signal with the first row's centre follows the same path as a right click
    // there.
    emit table->customContextMenuRequested(row);
    // The task submenu itself pops up as the context menu, not a copy of it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == tasks; }, 2000));
    // The click selected the row under it, and the items follow.
    EXPECT_TRUE(window.commandForTag(DeleteTask)->isEnabled());
    EXPECT_TRUE(window.commandForTag(Preview)->isEnabled());
    tasks->close();

    table->clearSelection();
    window.commandForTag(DeleteTask)->setEnabled(true);
    // aboutToShow alone revalidates the submenu: with no selection DeleteTask turns off, while
    // DeleteAllTasks stays on for the one task.
    emit tasks->aboutToShow();
    EXPECT_FALSE(window.commandForTag(DeleteTask)->isEnabled());
    EXPECT_TRUE(window.commandForTag(DeleteAllTasks)->isEnabled());
}

TEST_F(MenuWindow, CommandsOfFeaturesToComeWaitDisabledUntilAnswered) {
    // The state source copies these values into the window's state at each revalidation, so a
    // change shows only after updateCommands.
    MainWindowState features;
    features.parametersWindowOpen = true;
    features.movieLoaded = true;
    features.inputPlayerQuality = 1;
    window.addStateSource([&](MainWindowState& state) {
        state.parametersWindowOpen = features.parametersWindowOpen;
        state.movieLoaded = features.movieLoaded;
        state.inputPlayerQuality = features.inputPlayerQuality;
    });
    QAction* settings = window.commandForTag(ShowSettings);
    // Until it is answered the command stays disabled, even though the state says the parameters
    // window is open.
    EXPECT_FALSE(settings->isEnabled());

    int shown = 0;
    // answerCommand returns the command's action, enables it, and checks it from
    // parametersWindowOpen.
    EXPECT_EQ(window.answerCommand(ShowSettings, &window, [&] { ++shown; }), settings);
    EXPECT_TRUE(settings->isEnabled());
    EXPECT_TRUE(settings->isChecked());
    settings->trigger();
    EXPECT_EQ(shown, 1);

    // The preview answers the player's commands; their rules read its state.
    QAction* play = window.commandForTag(Play);
    QAction* medium = window.commandForTag(QualityMedium);
    EXPECT_TRUE(play->isEnabled());
    // A quality of 1 in the state checks the medium item.
    EXPECT_TRUE(medium->isChecked());
    features.movieLoaded = false;  // nothing loaded and no task selected
    window.updateCommands();
    EXPECT_FALSE(play->isEnabled());
    EXPECT_FALSE(medium->isChecked());
    // With no movie loaded and no task selected, the quality items show High instead of the
    // state's value.
    EXPECT_TRUE(window.commandForTag(QualityHigh)->isChecked());
    // A submenu is never answered itself.
    EXPECT_EQ(window.answerCommand(QualitySubmenu, &window, [] {}), nullptr);
}

TEST_F(MenuWindow, ThePresetsListIsValidatedByIndexHoweverLongItIs) {
    QMenu* presets = window.submenuForTag(PresetsSubmenu);
    // 130 items from FirstPreset reach past QualityLow's tag, so the current preset shares that
    // tag and must be validated by its index in the menu, not taken for a quality item.
    constexpr int Count = 130;  // tags up to 439, past the quality items'
    for (int i = 0; i < Count; ++i) presets->addAction(QString::number(i))->setData(FirstPreset + i);
    bool running = false;
    window.addStateSource([&](MainWindowState& state) {
        state.presetCount = Count;
        state.currentPresetIndex = QualityLow - FirstPreset;
        state.running = running;
    });
    // Showing the Presets menu revalidates the items of its presets submenu as well.
    emit window.submenuForTag(PresetsMenu)->aboutToShow();
    QAction* current = presets->actions().at(QualityLow - FirstPreset);
    EXPECT_TRUE(current->isEnabled());
    EXPECT_TRUE(current->isChecked());
    EXPECT_FALSE(presets->actions().at(0)->isChecked());
    EXPECT_TRUE(window.commandForTag(PresetsSubmenu)->isEnabled());

    running = true;  // disabled, the check mark kept
    emit window.submenuForTag(PresetsMenu)->aboutToShow();
    // While running, the item turns off but keeps its check mark.
    EXPECT_FALSE(current->isEnabled());
    EXPECT_TRUE(current->isChecked());
}

TEST_F(MenuWindow, ToolbarItemsTriggerTheirCommandsUnderTheirOwnRules) {
    MainToolbar* toolbar = window.toolbar();
    EXPECT_TRUE(toolbar->item(ToolbarItem::Open)->isEnabled());
    EXPECT_TRUE(toolbar->item(ToolbarItem::OptimizeAll)->isEnabled());
    // Save and Preview start disabled while no row is selected, and selecting the row turns
    // Preview on.
    EXPECT_FALSE(toolbar->item(ToolbarItem::Save)->isEnabled());
    EXPECT_FALSE(toolbar->item(ToolbarItem::Preview)->isEnabled());
    window.selectRow(0);
    EXPECT_TRUE(toolbar->item(ToolbarItem::Preview)->isEnabled());

    // The settings item waits for the parameters window, then follows it.
    QAction* settings = toolbar->item(ToolbarItem::ShowPrefs);
    EXPECT_FALSE(settings->isEnabled());
    bool open = false;
    window.addStateSource([&](MainWindowState& state) { state.parametersWindowOpen = open; });
    // The handler flips open and revalidates, so each trigger both toggles the state and refreshes
    // the item's check mark and tooltip.
    window.answerCommand(ShowSettings, &window, [&] {
        open = !open;
        window.updateCommands();
    });
    EXPECT_TRUE(settings->isEnabled());
    EXPECT_EQ(settings->toolTip(), Text("ShowCompressionSettingsTooltip"));
    settings->trigger();
    EXPECT_TRUE(open);
    EXPECT_TRUE(settings->isChecked());
    EXPECT_TRUE(window.commandForTag(ShowSettings)->isChecked());
    // The tooltip names what the next trigger does: show while closed, hide while open.
    EXPECT_EQ(settings->toolTip(), Text("HideCompressionSettingsTooltip"));
    settings->trigger();
    EXPECT_FALSE(open);
    EXPECT_FALSE(settings->isChecked());
}

}  // namespace
