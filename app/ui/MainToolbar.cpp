/*
 * Builds the toolbar's actions from MainToolbarEntries, pairing each entry with its row in the
 * Icons table, and adds the base class's own customise button. A button never connects to a
 * feature itself: a click looks up the menu command with the matching tag and triggers it. All
 * buttons start disabled, and validate then enables each one only when its rule allows it and its
 * menu command has been answered.
 */
#include "MainToolbar.h"

#include <QAction>
#include <QStyle>
#include <algorithm>

#include "MainMenu.h"
#include "ToolbarItems.h"
#include "UiText.h"
#include "UserDefaults.h"

namespace {

struct ItemIcon {
    ToolbarItem item;
    const char* themeName;  // from the desktop's icon theme, else the style's own
    QStyle::StandardPixmap fallbackIcon;
};

// Searched linearly by item for each entry; an entry needs a row here to get a button at all.
constexpr ItemIcon Icons[] = {
    {ToolbarItem::Open, "document-open", QStyle::SP_DialogOpenButton},
    {ToolbarItem::Save, "document-save", QStyle::SP_DialogSaveButton},
    {ToolbarItem::SaveAs, "document-save-as", QStyle::SP_DriveFDIcon},
    {ToolbarItem::SWFInfo, "dialog-information", QStyle::SP_MessageBoxInformation},
    {ToolbarItem::Preview, "media-playback-start", QStyle::SP_MediaPlay},
    {ToolbarItem::OptimizeAll, "system-run", QStyle::SP_MediaSeekForward},
    {ToolbarItem::ShowPrefs, "preferences-system", QStyle::SP_FileDialogDetailedView},
};

}  // namespace

MainToolbar::MainToolbar(const MainMenu& menu, QWidget* parent)
    : CustomizableToolbar(Text("ToolbarTitle"), MainToolbarDescription(), parent), m_Menu(menu) {
    setObjectName(QString::fromLatin1(MainToolbarKey));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The customise button is the base's own.
    m_Items[ToolbarItem::Customize] = itemAction(CustomizeItemIdentifier);
    for (const MainToolbarEntry& entry : MainToolbarEntries) {
        const auto icon = std::find_if(std::begin(Icons), std::end(Icons),
                                       [&](const ItemIcon& candidate) { return candidate.item == entry.item; });
        // An entry whose item has no icon row gets no action and stays out of m_Items.
        if (icon == std::end(Icons)) continue;
        const ToolbarItemTexts& texts = entry.texts;
        auto* action = new QAction(themeIcon(icon->themeName, icon->fallbackIcon), Text(texts.labelKey), this);
        action->setObjectName(QString::fromLatin1(texts.identifier));
        action->setToolTip(Text(texts.tooltipKey));
        // Only the settings button shows a checked state, and validate sets that state only on
        // checkable buttons.
        action->setCheckable(entry.item == ToolbarItem::ShowPrefs);
        const int tag = MenuTagOfToolbarItem(entry.item);
        // The click captures the tag rather than the action, so it always reaches whatever item
        // the menu holds for that tag, and does nothing if the menu has none.
        connect(action, &QAction::triggered, this, [this, tag] {
            if (QAction* command = m_Menu.command(tag)) command->trigger();
        });
        addItem(texts.identifier, action, Text(texts.paletteKey));
        m_Items[entry.item] = action;
    }
    // The customise button included; nothing is usable until the first validate.
    for (auto& [item, action] : m_Items) action->setEnabled(false);
    setDefaultItems();
}

QAction* MainToolbar::item(ToolbarItem item) const {
    const auto found = m_Items.find(item);
    return found != m_Items.end() ? found->second : nullptr;
}

void MainToolbar::validate(const MainWindowState& state) {
    for (auto& [item, action] : m_Items) {
        action->setEnabled(IsToolbarItemEnabled(item, state) && m_Menu.answered(MenuTagOfToolbarItem(item)));
        if (action->isCheckable()) action->setChecked(IsToolbarItemSelected(item, state));
    }
    // Requires a ShowPrefs button, since map::at throws when the key is missing.
    m_Items.at(ToolbarItem::ShowPrefs)->setToolTip(Text(ShowPrefsTooltipKey(state)));
}
