#include "MainToolbar.h"

#include <QAction>
#include <QStyle>

#include "MainMenu.h"
#include "UiText.h"

namespace {

struct ToolbarEntry {
    ToolbarItem item;
    const char* objectName;  // the item's identifier
    const char* themeIcon;   // from the desktop's icon theme, else the style's own
    QStyle::StandardPixmap fallbackIcon;
    const char* labelKey;
    const char* tooltipKey;  // the settings item's follows the window's state
};

// The default items, in order, with separators after those SeparatorAfter
// names.
constexpr ToolbarEntry Items[] = {
    {ToolbarItem::Open, "Open ToolbarItem", "document-open", QStyle::SP_DialogOpenButton, "OpenLabel", "OpenTooltip"},
    {ToolbarItem::Save, "Save ToolbarItem", "document-save", QStyle::SP_DialogSaveButton, "SaveLabel", "SaveTooltip"},
    {ToolbarItem::SaveAs, "Save As ToolbarItem", "document-save-as", QStyle::SP_DriveFDIcon, "SaveAsLabel",
     "SaveAsTooltip"},
    {ToolbarItem::Preview, "Preview ToolbarItem", "media-playback-start", QStyle::SP_MediaPlay, "PreviewLabel",
     "PreviewTooltip"},
    {ToolbarItem::OptimizeAll, "OptimizeAll ToolbarItem", "system-run", QStyle::SP_MediaSeekForward, "OptimizeAllLabel",
     "OptimizeAllTooltip"},
    {ToolbarItem::SWFInfo, "SWF Info ToolbarItem", "dialog-information", QStyle::SP_MessageBoxInformation,
     "SWFInfoLabel", "SWFInfoTooltip"},
    {ToolbarItem::ShowPrefs, "ShowPrefs ToolbarItem", "preferences-system", QStyle::SP_FileDialogDetailedView,
     "CompressionSettingsLabel", "ShowCompressionSettingsTooltip"},
};

bool SeparatorAfter(ToolbarItem item) {
    return item == ToolbarItem::SaveAs || item == ToolbarItem::OptimizeAll || item == ToolbarItem::SWFInfo;
}

}  // namespace

MainToolbar::MainToolbar(const MainMenu& menu, QWidget* parent) : QToolBar(Text("ToolbarTitle"), parent), m_Menu(menu) {
    setObjectName(QStringLiteral("Trevasse Main Window"));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarEntry& entry : Items) {
        QIcon icon = QIcon::fromTheme(QString::fromLatin1(entry.themeIcon));
        if (icon.isNull()) icon = style()->standardIcon(entry.fallbackIcon);
        QAction* action = addAction(icon, Text(entry.labelKey));
        action->setObjectName(QString::fromLatin1(entry.objectName));
        action->setToolTip(Text(entry.tooltipKey));
        action->setCheckable(entry.item == ToolbarItem::ShowPrefs);
        action->setEnabled(false);
        const int tag = MenuTagOfToolbarItem(entry.item);
        connect(action, &QAction::triggered, this, [this, tag] {
            if (QAction* command = m_Menu.command(tag)) command->trigger();
        });
        m_Items[entry.item] = action;
        if (SeparatorAfter(entry.item)) addSeparator();
    }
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
    m_Items.at(ToolbarItem::ShowPrefs)->setToolTip(Text(ShowPrefsTooltipKey(state)));
}
