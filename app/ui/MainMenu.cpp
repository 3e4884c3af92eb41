#include "MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "UiText.h"

namespace {

enum class Kind {
    Menu,     // a menu of the bar, or a submenu of the menu `parent`
    Command,  // an item that runs a command
    Check,    // a command whose item carries a check mark
    Shared,   // the command `tag` of another menu, shown here too
    Separator,
};

struct Entry {
    int parent;  // 0: the menu bar
    Kind kind;
    int tag;
    const char* titleKey;
    const char* shortcut;  // in QKeySequence's portable text
};

using namespace MenuTag;

// The whole main menu. Linux conventions: Quit in File, Preferences in Edit,
// About in Help, Ctrl shortcuts. Which feature answers each command is noted
// where the main window itself does not.
constexpr Entry Entries[] = {
    {0, Kind::Menu, FileMenu, "FileMenu", ""},
    {FileMenu, Kind::Command, Open, "OpenCommand", "Ctrl+O"},
    // The recent documents go before Clear Menu: filled by the window.
    {FileMenu, Kind::Menu, OpenRecentSubmenu, "OpenRecentSubmenu", ""},
    {OpenRecentSubmenu, Kind::Command, ClearRecent, "ClearRecentCommand", ""},
    {FileMenu, Kind::Separator, 0, "", ""},
    {FileMenu, Kind::Command, Preview, "PreviewCommand", "Ctrl+R"},
    {FileMenu, Kind::Command, OptimizeAll, "OptimizeAllCommand", "Ctrl+Shift+R"},
    {FileMenu, Kind::Separator, 0, "", ""},
    {FileMenu, Kind::Command, Save, "SaveCommand", "Ctrl+S"},
    {FileMenu, Kind::Command, SaveAs, "SaveAsCommand", "Ctrl+Shift+S"},
    {FileMenu, Kind::Separator, 0, "", ""},
    {FileMenu, Kind::Command, Info, "InfoCommand", "Ctrl+I"},
    {FileMenu, Kind::Menu, TaskSubmenu, "TaskSubmenu", ""},
    {TaskSubmenu, Kind::Shared, Preview, "", ""},
    {TaskSubmenu, Kind::Command, RevealTask, "RevealCommand", ""},
    {TaskSubmenu, Kind::Separator, 0, "", ""},
    {TaskSubmenu, Kind::Command, DeleteTask, "DeleteCommand", "Del"},
    {TaskSubmenu, Kind::Command, DeleteAllTasks, "DeleteAllCommand", ""},
    {FileMenu, Kind::Separator, 0, "", ""},
    {FileMenu, Kind::Command, Quit, "QuitCommand", "Ctrl+Q"},

    {0, Kind::Menu, EditMenu, "EditMenu", ""},
    {EditMenu, Kind::Command, Paste, "PasteCommand", "Ctrl+V"},
    {EditMenu, Kind::Separator, 0, "", ""},
    {EditMenu, Kind::Command, Preferences, "PreferencesCommand", "Ctrl+,"},  // the preferences sheet

    // The presets commands and the presets list: answered by the presets.
    {0, Kind::Menu, PresetsMenu, "PresetsMenu", ""},
    {PresetsMenu, Kind::Menu, PresetsSubmenu, "PresetsSubmenu", ""},
    {PresetsMenu, Kind::Separator, 0, "", ""},
    {PresetsMenu, Kind::Command, SavePreset, "SavePresetCommand", ""},
    {PresetsMenu, Kind::Command, SavePresetAs, "SavePresetAsCommand", ""},
    {PresetsMenu, Kind::Separator, 0, "", ""},
    {PresetsMenu, Kind::Command, DeletePreset, "DeletePresetCommand", ""},
    {PresetsMenu, Kind::Command, DeleteAllPresets, "DeleteAllPresetsCommand", ""},

    // The player commands: answered by the preview.
    {0, Kind::Menu, PlayerMenu, "PlayerMenu", ""},
    {PlayerMenu, Kind::Command, Play, "PlayCommand", "Ctrl+P"},
    {PlayerMenu, Kind::Command, Stop, "StopCommand", "Ctrl+."},
    {PlayerMenu, Kind::Command, Rewind, "RewindCommand", "Ctrl+Shift+Left"},
    {PlayerMenu, Kind::Command, StepBack, "StepBackCommand", "Ctrl+Left"},
    {PlayerMenu, Kind::Command, StepForward, "StepForwardCommand", "Ctrl+Right"},
    {PlayerMenu, Kind::Separator, 0, "", ""},
    {PlayerMenu, Kind::Menu, QualitySubmenu, "QualitySubmenu", ""},
    {QualitySubmenu, Kind::Check, QualityLow, "LowQualityCommand", ""},
    {QualitySubmenu, Kind::Check, QualityMedium, "MediumQualityCommand", ""},
    {QualitySubmenu, Kind::Check, QualityHigh, "HighQualityCommand", ""},

    // The parameters window (answered by it) and the players' layout and
    // overview (answered by the preview).
    {0, Kind::Menu, ViewMenu, "ViewMenu", ""},
    {ViewMenu, Kind::Check, ShowSettings, "ShowSettingsCommand", "Ctrl+T"},
    {ViewMenu, Kind::Separator, 0, "", ""},
    {ViewMenu, Kind::Check, ShowOverview, "ShowOverviewCommand", "Ctrl+Shift+O"},
    {ViewMenu, Kind::Menu, LayoutSubmenu, "LayoutSubmenu", ""},
    {LayoutSubmenu, Kind::Check, BothPlayers, "BothPlayersCommand", "Ctrl+2"},
    {LayoutSubmenu, Kind::Check, OnePlayer, "OnePlayerCommand", "Ctrl+1"},
    {ViewMenu, Kind::Separator, 0, "", ""},
    {ViewMenu, Kind::Command, CustomizeToolbar, "CustomizeToolbarCommand", ""},

    {0, Kind::Menu, HelpMenu, "HelpMenu", ""},
    {HelpMenu, Kind::Command, Help, "HelpCommand", "F1"},
    {HelpMenu, Kind::Separator, 0, "", ""},
    {HelpMenu, Kind::Command, About, "AboutCommand", ""},
};

}  // namespace

MainMenu::MainMenu(QMenuBar* bar, std::function<MainWindowState()> state, QObject* parent)
    : QObject(parent), m_State(std::move(state)) {
    for (const Entry& entry : Entries) {
        QMenu* into = entry.parent != 0 ? m_Submenus.at(entry.parent) : nullptr;
        switch (entry.kind) {
            case Kind::Separator: into->addSeparator(); continue;
            case Kind::Shared: into->addAction(m_Items.at(entry.tag)); continue;
            case Kind::Menu: {
                QMenu* menu =
                    into != nullptr ? into->addMenu(Text(entry.titleKey)) : bar->addMenu(Text(entry.titleKey));
                connect(menu, &QMenu::aboutToShow, this, [this, menu] { validate(menu, m_State()); });
                if (into == nullptr) m_Bar.push_back(menu);
                m_Submenus[entry.tag] = menu;
                m_Items[entry.tag] = menu->menuAction();
                break;
            }
            case Kind::Command:
            case Kind::Check: {
                QAction* item = into->addAction(Text(entry.titleKey));
                item->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
                // The program's shortcuts act from each of its windows (the
                // parameters window too), as long as no dialog blocks the main
                // window. Delete acts on the task table's selection, which
                // only the main window shows.
                item->setShortcutContext(entry.tag == DeleteTask ? Qt::WindowShortcut : Qt::ApplicationShortcut);
                item->setCheckable(entry.kind == Kind::Check);
                item->setEnabled(false);
                m_Items[entry.tag] = item;
                break;
            }
        }
        m_Items[entry.tag]->setData(entry.tag);
    }
}

QAction* MainMenu::command(int tag) const {
    const auto found = m_Items.find(tag);
    return found != m_Items.end() ? found->second : nullptr;
}

QMenu* MainMenu::submenu(int tag) const {
    const auto found = m_Submenus.find(tag);
    return found != m_Submenus.end() ? found->second : nullptr;
}

QAction* MainMenu::answer(int tag, const QObject* context, std::function<void()> slot) {
    QAction* item = command(tag);
    if (item == nullptr || submenu(tag) != nullptr) return nullptr;
    connect(item, &QAction::triggered, context, std::move(slot));
    m_Answered.insert(tag);
    validateItem(item, m_State());
    return item;
}

void MainMenu::validate() {
    const MainWindowState state = m_State();
    for (QMenu* menu : m_Bar) validate(menu, state);
}

void MainMenu::validate(QMenu* menu, const MainWindowState& state) {
    const bool presets = menu == submenu(PresetsSubmenu);
    for (QAction* item : menu->actions()) {
        if (presets && !item->isSeparator()) {
            const MenuItemState rule = ValidatePresetItem(item->data().toInt() - FirstPreset, state);
            item->setEnabled(rule.enabled);
            item->setCheckable(true);
            if (rule.checked) item->setChecked(*rule.checked);
            continue;
        }
        validateItem(item, state);
        if (QMenu* sub = item->menu<QMenu*>()) validate(sub, state);
    }
}

void MainMenu::validateItem(QAction* item, const MainWindowState& state) {
    if (item->isSeparator()) return;
    const int tag = item->data().toInt();
    const MenuItemState rule = ValidateMenuItem(tag, state);
    if (QMenu* sub = item->menu<QMenu*>()) {
        item->setEnabled(rule.enabled && !sub->isEmpty());
        return;
    }
    // Items that features add themselves (the presets list) are theirs to
    // connect; a command of the table waits for its answer.
    const bool waiting = command(tag) == item && !answered(tag);
    item->setEnabled(rule.enabled && !waiting);
    if (rule.checked && item->isCheckable()) item->setChecked(*rule.checked);
}
