// The main window's menu bar, built from one table: every item is a QAction
// carrying its tag in data(), found by that tag, so each feature connects
// its commands by tag. The task table and the players use submenus of it as
// their context menus. Items are enabled and checked by the main window's
// rules each time a menu opens and whenever the window's state changes.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "MainWindowRules.h"

class QAction;
class QMenu;
class QMenuBar;

class MainMenu : public QObject {
    Q_OBJECT
public:
    // Builds the menus into `bar`; `state` tells the rules how things stand.
    MainMenu(QMenuBar* bar, std::function<MainWindowState()> state, QObject* parent = nullptr);

    // The item with `tag` (a command, or the item that opens a submenu or a
    // menu of the bar); null for a tag the menu does not have.
    QAction* command(int tag) const;
    // The menu that the item with `tag` opens; null when it opens none.
    QMenu* submenu(int tag) const;

    // Connects `slot` to the command with `tag`, alive as long as `context`.
    // A command stays disabled until some feature answers it this way; from
    // then on its rule enables it.
    QAction* answer(int tag, const QObject* context, std::function<void()> slot);
    bool answered(int tag) const { return m_Answered.count(tag) != 0; }

    // Enables and checks every item by the rules, the items that features
    // added to the submenus included.
    void validate();

private:
    void validate(QMenu* menu, const MainWindowState& state);
    void validateItem(QAction* item, const MainWindowState& state);

    std::function<MainWindowState()> m_State;
    std::map<int, QAction*> m_Items;
    std::map<int, QMenu*> m_Submenus;
    std::set<int> m_Answered;
    std::vector<QMenu*> m_Bar;
};
