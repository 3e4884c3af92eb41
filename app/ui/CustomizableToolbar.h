// A toolbar whose items the user chooses and orders: the owner adds its own
// items by identifier, the toolbar adds the gaps and its customise button,
// and lays them all out from a list of identifiers. Its context menu and
// its customise button open the customisation dialog.
#pragma once

#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ToolbarLayout.h"

class ToolbarCustomizeDialog;

class CustomizableToolbar : public QToolBar {
    Q_OBJECT
public:
    CustomizableToolbar(const QString& title, const ToolbarDescription& description, QWidget* parent = nullptr);

    // One of the owner's items: an action, or a QWidgetAction for a control.
    // `paletteLabel` names it in the customisation dialog.
    void addItem(const char* identifier, QAction* action, const QString& paletteLabel);
    // An item's action (the owner's, or the customise button); null for a
    // gap or an identifier the toolbar does not know.
    QAction* itemAction(std::string_view identifier) const;
    QString paletteLabel(std::string_view identifier) const;
    QIcon itemIcon(std::string_view identifier) const;

    // Lays the toolbar out from `items`, cleaned first; the default items
    // when nothing was stored.
    void setItems(const std::vector<std::string>& items);
    void setDefaultItems();
    const ToolbarLayout& layout() const { return m_Layout; }
    const std::vector<std::string>& items() const { return m_Layout.items(); }

    // "Customize Toolbar…" of the context menu.
    QAction* customizeCommand() const { return m_CustomizeCommand; }
    // The dialog while it is open.
    ToolbarCustomizeDialog* customizeDialog() const;

public slots:
    void customize();

signals:
    void itemsChanged();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The desktop's icon `name`, else the style's own.
    QIcon themeIcon(const char* name, QStyle::StandardPixmap fallback) const;

private:
    void rebuild();

    struct OwnItem {
        QAction* action;
        QString paletteLabel;
    };
    ToolbarLayout m_Layout;
    std::map<std::string, OwnItem, std::less<>> m_Own;
    std::vector<QAction*> m_Gaps;  // made for the layout shown
    QAction* m_CustomizeCommand;
    QPointer<ToolbarCustomizeDialog> m_Dialog;
};
