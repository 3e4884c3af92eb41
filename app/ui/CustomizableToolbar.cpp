/*
 * Keeps the owner's actions by identifier in a map, next to a ToolbarLayout that holds the ordered
 * list of identifiers. setItems and setDefaultItems replace that list, rebuild puts the bar
 * together from it, and then itemsChanged is emitted. The customise button is added in the
 * constructor like any owner's item, so the layout places it like the rest. That button and the
 * context menu's command both open a single dialog, which is held through a guarded pointer.
 */
#include "CustomizableToolbar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

#include "ToolbarCustomizeDialog.h"
#include "ToolbarItems.h"
#include "UiText.h"

namespace {

constexpr int SpaceWidth = 24;

}  // namespace

CustomizableToolbar::CustomizableToolbar(const QString& title, const ToolbarDescription& description, QWidget* parent)
    : QToolBar(title, parent), m_Layout(description, {}) {
    m_CustomizeCommand = new QAction(Text("CustomizeToolbarCommand"), this);
    connect(m_CustomizeCommand, &QAction::triggered, this, &CustomizableToolbar::customize);

    // The customise item's texts are looked up and used without a null check, so
    // CustomizeItemIdentifier must be in the standard item table.
    const ToolbarItemTexts& texts = *StandardToolbarItem(CustomizeItemIdentifier);
    auto* button =
        new QAction(themeIcon("preferences-desktop", QStyle::SP_FileDialogListView), Text(texts.labelKey), this);
    button->setObjectName(QString::fromLatin1(CustomizeItemIdentifier));
    button->setToolTip(Text(texts.tooltipKey));
    connect(button, &QAction::triggered, this, &CustomizableToolbar::customize);
    // Putting it in the map lets itemAction, paletteLabel and itemIcon find it, and lets rebuild
    // place it wherever the layout lists it.
    addItem(CustomizeItemIdentifier, button, Text(texts.paletteKey));
}

QIcon CustomizableToolbar::themeIcon(const char* name, QStyle::StandardPixmap fallback) const {
    const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
    // QIcon::fromTheme gives a null icon when the theme lacks `name`, and then the style's
    // standard pixmap is used.
    return icon.isNull() ? style()->standardIcon(fallback) : icon;
}

void CustomizableToolbar::addItem(const char* identifier, QAction* action, const QString& paletteLabel) {
    // A second call with the same identifier replaces the first entry. The action only appears on
    // the bar at the next rebuild.
    m_Own[identifier] = {action, paletteLabel};
}

QAction* CustomizableToolbar::itemAction(std::string_view identifier) const {
    const auto found = m_Own.find(identifier);
    return found != m_Own.end() ? found->second.action : nullptr;
}

QString CustomizableToolbar::paletteLabel(std::string_view identifier) const {
    // Own items come first, then the standard table, then the raw identifier; an unknown "Foo" is
    // labelled "Foo".
    if (const auto found = m_Own.find(identifier); found != m_Own.end()) return found->second.paletteLabel;
    if (const ToolbarItemTexts* standard = StandardToolbarItem(identifier)) return Text(standard->paletteKey);
    return QString::fromUtf8(identifier.data(), static_cast<qsizetype>(identifier.size()));
}

QIcon CustomizableToolbar::itemIcon(std::string_view identifier) const {
    const QAction* action = itemAction(identifier);
    return action != nullptr ? action->icon() : QIcon();
}

void CustomizableToolbar::setItems(const std::vector<std::string>& items) {
    // A new layout from the same description, built from the given identifiers.
    m_Layout = ToolbarLayout(m_Layout.description(), items);
    rebuild();
    emit itemsChanged();
}

void CustomizableToolbar::setDefaultItems() {
    m_Layout.reset();
    rebuild();
    emit itemsChanged();
}

// The owner's actions are taken out and put back in the new order; the
// gaps are made again.
void CustomizableToolbar::rebuild() {
    clear();
    // clear() only takes actions off the bar, so the gap actions made for the last layout are
    // deleted here; without this they would pile up with each rebuild.
    for (QAction* gap : m_Gaps) delete gap;
    m_Gaps.clear();
    for (const std::string& identifier : m_Layout.items()) {
        // An identifier the owner registered wins over a gap name. One that is neither an own item
        // nor a gap is skipped.
        if (QAction* action = itemAction(identifier)) {
            addAction(action);
        } else if (identifier == SeparatorItemIdentifier) {
            m_Gaps.push_back(addSeparator());
        } else if (identifier == SpaceItemIdentifier || identifier == FlexibleSpaceItemIdentifier) {
            auto* space = new QWidget(this);
            // A fixed space is SpaceWidth (24) pixels wide, while a flexible space expands into
            // whatever width is left over.
            if (identifier == SpaceItemIdentifier)
                space->setFixedWidth(SpaceWidth);
            else
                space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            m_Gaps.push_back(addWidget(space));
        }
    }
}

ToolbarCustomizeDialog* CustomizableToolbar::customizeDialog() const { return m_Dialog; }

void CustomizableToolbar::customize() {
    // The pointer turns null once the dialog, deleted on close, is gone, so the next call makes a
    // new one; while it is open, the call only raises it.
    if (m_Dialog != nullptr) {
        m_Dialog->raise();
        return;
    }
    m_Dialog = new ToolbarCustomizeDialog(*this);
    m_Dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_Dialog->open();
}

// In place of the main window's list of its bars.
void CustomizableToolbar::contextMenuEvent(QContextMenuEvent* event) {
    // The menu deletes itself when closed. popup returns at once, unlike exec, so the handler does
    // not block.
    QMenu* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(m_CustomizeCommand);
    menu->popup(event->globalPos());
    event->accept();
}
