// The customisation dialog of a toolbar: the items the toolbar allows on
// one side, the toolbar's items on the other. Add and Remove move items
// across, a drag moves an item within the toolbar, Default Set puts the
// first layout back. Every edit shows in the toolbar at once.
#pragma once

#include <QDialog>

#include "ToolbarLayout.h"

class CustomizableToolbar;
class QListWidget;
class QPushButton;

class ToolbarCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    // Window-modal on the toolbar's window.
    explicit ToolbarCustomizeDialog(CustomizableToolbar& toolbar);

    // For tests.
    QListWidget* availableList() const { return m_Available; }
    QListWidget* toolbarList() const { return m_Current; }
    QPushButton* addButton() const { return m_Add; }
    QPushButton* removeButton() const { return m_Remove; }
    QPushButton* defaultButton() const { return m_Default; }

private:
    void addAction();
    void removeAction();
    void defaultAction();
    void rowMoved(int from, int to);
    // Shows the layout and hands it to the toolbar.
    void apply(int selectedRow);
    void fillLists(int selectedRow);
    void updateButtons();

    CustomizableToolbar& m_Toolbar;
    ToolbarLayout m_Layout;
    QListWidget* m_Available;
    QListWidget* m_Current;
    QPushButton* m_Add;
    QPushButton* m_Remove;
    QPushButton* m_Default;
};
