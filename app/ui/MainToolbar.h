// The main window's toolbar: Open, Save, Save As, Preview, Optimize All, the
// movie's info and the settings window, each item triggering the menu command
// it stands for, enabled by the toolbar's own rules. The user chooses and
// orders its items.
#pragma once

#include <map>

#include "CustomizableToolbar.h"
#include "MainWindowRules.h"

class MainMenu;

class MainToolbar : public CustomizableToolbar {
    Q_OBJECT
public:
    MainToolbar(const MainMenu& menu, QWidget* parent = nullptr);

    // Null for Other.
    QAction* item(ToolbarItem item) const;
    // Enables each item by its rule (and only once its command is answered),
    // shows the settings item selected while the parameters window is open
    // and gives it the tooltip that says what a click does.
    void validate(const MainWindowState& state);

private:
    const MainMenu& m_Menu;
    std::map<ToolbarItem, QAction*> m_Items;
};
