/*
 * Tests toolbar customization on the main window's toolbar and the parameters window's toolbar.
 * Shown reads back what a QToolBar actually displays and maps separators, named actions, the
 * presets combo box, expanding and fixed gaps and pane labels to the identifiers used by the
 * toolbar's item list, so display and list can be compared directly. Row and Choose find and
 * select entries in the dialog's lists by the identifier kept under Qt::UserRole. The tests drive
 * the dialog's add, remove and default buttons and a model row move, and check after each step
 * that the toolbar changed at once.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

#include "MainToolbar.h"
#include "MainWindow.h"
#include "ParametersWindow.h"
#include "ToolbarCustomizeDialog.h"
#include "ToolbarItems.h"

namespace {

using Items = std::vector<std::string>;

constexpr const char* Sep = SeparatorItemIdentifier;
constexpr const char* Flex = FlexibleSpaceItemIdentifier;
constexpr const char* Space = SpaceItemIdentifier;

// What the toolbar shows, named as its layout names it.
Items Shown(const QToolBar& toolbar) {
    Items shown;
    for (const QAction* action : toolbar.actions()) {
        if (action->isSeparator()) {
            shown.push_back(Sep);
        } else if (!action->objectName().isEmpty()) {
            shown.push_back(action->objectName().toStdString());
        } else if (const auto* gap = qobject_cast<const QWidgetAction*>(action); gap && gap->defaultWidget()) {
            const QWidget* widget = gap->defaultWidget();
            if (widget->findChild<QComboBox*>() != nullptr)
                shown.push_back(PresetsItemIdentifier);
            else
                shown.push_back(widget->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding ? Flex : Space);
        } else {
            shown.push_back(action->text().toStdString());  // a pane, by its label
        }
    }
    return shown;
}

int Row(const QListWidget* list, const std::string& identifier) {
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->data(Qt::UserRole).toString().toStdString() == identifier) return row;
    return -1;
}

// Selects the item in the list, as a click does.
void Choose(QListWidget* list, int row) {
    // A click makes the row both current and selected, so both are set here.
    list->setCurrentRow(row);
    list->item(row)->setSelected(true);
}

TEST(ToolbarCustomize, TheDialogChangesTheToolbarAtOnceAndDefaultSetPutsItBack) {
    MainWindow window;
    window.show();
    MainToolbar* toolbar = window.toolbar();
    const Items defaults = toolbar->items();
    // The untouched toolbar must already match its list, so later Shown comparisons test the
    // change alone.
    ASSERT_EQ(Shown(*toolbar), defaults);
    QSignalSpy changed(toolbar, &CustomizableToolbar::itemsChanged);

    window.commandForTag(MenuTag::CustomizeToolbar)->trigger();
    ToolbarCustomizeDialog* dialog = toolbar->customizeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    QListWidget* available = dialog->availableList();
    QListWidget* current = dialog->toolbarList();
    const std::string saveAs = toolbar->item(ToolbarItem::SaveAs)->objectName().toStdString();
    const std::string open = toolbar->item(ToolbarItem::Open)->objectName().toStdString();

    // Items that stand once cannot be added twice; gaps can.
    EXPECT_FALSE(available->item(Row(available, saveAs))->flags() & Qt::ItemIsEnabled);
    Choose(available, Row(available, Space));
    EXPECT_TRUE(dialog->addButton()->isEnabled());

    // Removing takes every occurrence of Save As out of the list and its action off the bar, and
    // enables it again among the available items.
    Choose(current, Row(current, saveAs));
    dialog->removeButton()->click();
    EXPECT_EQ(std::count(toolbar->items().begin(), toolbar->items().end(), saveAs), 0);
    EXPECT_FALSE(toolbar->actions().contains(toolbar->item(ToolbarItem::SaveAs)));
    ASSERT_TRUE(available->item(Row(available, saveAs))->flags() & Qt::ItemIsEnabled);

    // Added after the toolbar's selected item.
    Choose(current, Row(current, open));
    Choose(available, Row(available, saveAs));
    dialog->addButton()->click();
    Choose(available, Row(available, Sep));
    dialog->addButton()->click();
    ASSERT_GE(toolbar->items().size(), 3u);
    // With Open selected, Save As goes right after it, and the separator then lands after Save As,
    // so the added item becomes the toolbar list's selection.
    EXPECT_EQ((Items(toolbar->items().begin(), toolbar->items().begin() + 3)), (Items{open, saveAs, Sep}));

    // A drag that drops the first item after the third.
    ASSERT_TRUE(current->model()->moveRow({}, 0, {}, 3));
    EXPECT_EQ((Items(toolbar->items().begin(), toolbar->items().begin() + 3)), (Items{saveAs, Sep, open}));
    EXPECT_EQ(Shown(*toolbar), toolbar->items());

    dialog->defaultButton()->click();
    EXPECT_EQ(toolbar->items(), defaults);
    EXPECT_EQ(Shown(*toolbar), defaults);
    // The count covers at least the remove, the two adds, the move and the reset to defaults.
    EXPECT_GE(changed.count(), 5);
    dialog->accept();
}

TEST(ToolbarCustomize, TheParametersToolbarsContextMenuCustomizesItAndItsPopUpLivesOn) {
    ParametersWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CustomizableToolbar* toolbar = window.toolbar();
    EXPECT_EQ(Shown(*toolbar).front(), PresetsItemIdentifier);

    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), toolbar->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(toolbar, &click);
    // sendEvent delivers at once, so the context menu must already be the active pop-up.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->actions().contains(toolbar->customizeCommand()));
    // The menu is closed and the command triggered directly, so opening the dialog does not depend
    // on menu clicks.
    menu->close();
    toolbar->customizeCommand()->trigger();
    ToolbarCustomizeDialog* dialog = toolbar->customizeDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog belongs to the parameters window that owns this toolbar.
    EXPECT_EQ(dialog->parentWidget(), &window);

    // Without the presets item the pop-up still takes the presets.
    Choose(dialog->toolbarList(), 0);
    dialog->removeButton()->click();
    EXPECT_EQ(std::count(toolbar->items().begin(), toolbar->items().end(), PresetsItemIdentifier), 0);
    EXPECT_FALSE(window.presetsPopUp()->isVisible());
    // Presets given while the item is off the toolbar still fill the pop-up and select index 0.
    window.setPresets({{"Default", "default.plist"}}, 0);
    EXPECT_EQ(window.presetsPopUp()->currentText(), "Default");
    // Put back at the end, it shows again.
    Choose(dialog->availableList(), Row(dialog->availableList(), PresetsItemIdentifier));
    // With nothing selected in the toolbar list, Add appends at the end.
    dialog->toolbarList()->clearSelection();
    dialog->addButton()->click();
    EXPECT_EQ(toolbar->items().back(), PresetsItemIdentifier);
    // Visibility is polled for up to a second, since it may change only once pending events run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.presetsPopUp()->isVisible(); }, 1000));
    dialog->accept();
}

}  // namespace
