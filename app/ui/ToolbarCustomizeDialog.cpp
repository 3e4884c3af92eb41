/*
 * Builds its own ToolbarLayout from the toolbar's and shows it as two lists: every item the layout
 * allows, and the toolbar's current items, each row keeping its identifier under a user role. Add,
 * Remove and Default Set edit the layout, then call apply, which rebuilds both lists from the
 * layout and hands its items to the toolbar. A drag in the toolbar's list has already moved the
 * row itself, so rowMoved only updates the layout and the toolbar. updateButtons runs after each
 * rebuild and each selection change, so Add and Remove follow the selection and what the layout
 * can still take.
 */
#include "ToolbarCustomizeDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "CustomizableToolbar.h"
#include "UiText.h"

namespace {

// Rows are told apart by the identifier kept under this role, never by their visible label;
// IdentifierOf reads it back and needs a non-null item.
constexpr int IdentifierRole = Qt::UserRole;
// Used for the list icons and for the blank pixmap that items without an icon get.
constexpr QSize IconSize(24, 24);
constexpr QSize ListSize(240, 320);

std::string IdentifierOf(const QListWidgetItem* item) { return item->data(IdentifierRole).toString().toStdString(); }

// The row of the list's selected item; -1 when none is selected.
int SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

}  // namespace

ToolbarCustomizeDialog::ToolbarCustomizeDialog(CustomizableToolbar& toolbar)
    : QDialog(toolbar.window()), m_Toolbar(toolbar), m_Layout(toolbar.layout()) {
    setWindowTitle(Text("CustomizeToolbarTitle"));
    setWindowModality(Qt::WindowModal);

    m_Available = new QListWidget(this);
    m_Current = new QListWidget(this);
    // One row height, icon or not (the gaps have none).
    for (QListWidget* list : {m_Available, m_Current}) {
        list->setIconSize(IconSize);
        list->setUniformItemSizes(true);
        list->setMinimumSize(ListSize);
    }
    // Only the toolbar's list takes drags, and only to reorder its own rows.
    m_Current->setDragDropMode(QAbstractItemView::InternalMove);
    m_Current->setDefaultDropAction(Qt::MoveAction);
    m_Add = new QPushButton(Text("AddItemButton"), this);
    m_Remove = new QPushButton(Text("RemoveItemButton"), this);
    m_Default = new QPushButton(Text("DefaultSetButton"), this);
    // Return ends the dialog whichever button was clicked last.
    for (QPushButton* button : {m_Add, m_Remove, m_Default}) button->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(this);
    // Done is the only default button, so Return accepts the dialog.
    buttons->addButton(Text("DoneButton"), QDialogButtonBox::AcceptRole)->setDefault(true);
    // In the reset role, Default Set sits beside Done, and a click on it does not close the
    // dialog.
    buttons->addButton(m_Default, QDialogButtonBox::ResetRole);

    // Columns: the available list, the Add and Remove column centred by stretches, then the
    // toolbar's list; the button box spans all three columns of the last row.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Text("ToolbarAvailableLabel"), this), 0, 0);
    grid->addWidget(new QLabel(Text("ToolbarCurrentLabel"), this), 0, 2);
    grid->addWidget(m_Available, 1, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(m_Add);
    moves->addWidget(m_Remove);
    moves->addStretch(1);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(m_Current, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 3);

    connect(m_Add, &QPushButton::clicked, this, &ToolbarCustomizeDialog::addAction);
    connect(m_Remove, &QPushButton::clicked, this, &ToolbarCustomizeDialog::removeAction);
    connect(m_Default, &QPushButton::clicked, this, &ToolbarCustomizeDialog::defaultAction);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The clicked item is not passed on; the actions read the selection instead, which the
    // double-click's first click has already set.
    connect(m_Available, &QListWidget::itemDoubleClicked, this, &ToolbarCustomizeDialog::addAction);
    connect(m_Current, &QListWidget::itemDoubleClicked, this, &ToolbarCustomizeDialog::removeAction);
    connect(m_Available, &QListWidget::itemSelectionChanged, this, &ToolbarCustomizeDialog::updateButtons);
    connect(m_Current, &QListWidget::itemSelectionChanged, this, &ToolbarCustomizeDialog::updateButtons);
    // A drop within the toolbar's list has moved the row already.
    connect(m_Current->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
                // The model reports the destination as the row before which the item is inserted,
                // counted before the move. Moving row 1 down below row 3 reports 4, so its final
                // index is 3.
                rowMoved(start, row > start ? row - 1 : row);
            });
    fillLists(-1);
}

void ToolbarCustomizeDialog::fillLists(int selectedRow) {
    QPixmap blank(IconSize);
    blank.fill(Qt::transparent);
    const auto entry = [this, &blank](const std::string& identifier, QListWidget* list) {
        QIcon icon = m_Toolbar.itemIcon(identifier);
        if (icon.isNull()) icon = QIcon(blank);
        auto* item = new QListWidgetItem(icon, m_Toolbar.paletteLabel(identifier), list);
        item->setData(IdentifierRole, QString::fromStdString(identifier));
        return item;
    };
    // Taken before clear, because clearing drops the selection.
    const int availableRow = SelectedRow(m_Available);
    m_Available->clear();
    for (const char* identifier : m_Layout.description().allowed) {
        QListWidgetItem* item = entry(identifier, m_Available);
        // An item that stands once and is in the toolbar cannot be added again.
        if (!m_Layout.canInsert(identifier)) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    m_Available->setCurrentRow(availableRow);
    m_Current->clear();
    for (const std::string& identifier : m_Layout.items()) {
        QListWidgetItem* item = entry(identifier, m_Current);
        item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);  // dropped between items, never onto one
    }
    // Clamped to the last row. Removing row 4 of 5 leaves 4 rows, so row 3 is selected. With an
    // empty list or -1 the result is -1, which means no selection.
    m_Current->setCurrentRow(std::min(selectedRow, m_Current->count() - 1));
    updateButtons();
}

void ToolbarCustomizeDialog::updateButtons() {
    const int chosen = SelectedRow(m_Available);
    // An item that may stand only once and is already in the toolbar cannot be inserted, so Add
    // stays off for it.
    m_Add->setEnabled(chosen >= 0 && m_Layout.canInsert(IdentifierOf(m_Available->item(chosen))));
    m_Remove->setEnabled(SelectedRow(m_Current) >= 0);
}

// The lists are redrawn from the layout before the toolbar takes the same items.
void ToolbarCustomizeDialog::apply(int selectedRow) {
    fillLists(selectedRow);
    m_Toolbar.setItems(m_Layout.items());
}

// After the toolbar's selected item, else at its end.
void ToolbarCustomizeDialog::addAction() {
    const int chosen = SelectedRow(m_Available);
    if (chosen < 0) return;
    const int after = SelectedRow(m_Current);
    // With row 2 selected the item goes in at 3 and becomes the selection; with no selection it is
    // appended. A failed insert changes nothing.
    const size_t at = after >= 0 ? static_cast<size_t>(after) + 1 : m_Layout.items().size();
    if (m_Layout.insert(at, IdentifierOf(m_Available->item(chosen)))) apply(static_cast<int>(at));
}

void ToolbarCustomizeDialog::removeAction() {
    const int row = SelectedRow(m_Current);
    if (row < 0) return;
    m_Layout.remove(static_cast<size_t>(row));
    // The same index now selects the next item, or the new last one if the last was removed.
    apply(row);
}

void ToolbarCustomizeDialog::defaultAction() {
    m_Layout.reset();
    // After a reset no toolbar row is selected.
    apply(-1);
}

// The list shows the new order already; only the toolbar follows.
void ToolbarCustomizeDialog::rowMoved(int from, int to) {
    if (from < 0 || to < 0) return;
    m_Layout.move(static_cast<size_t>(from), static_cast<size_t>(to));
    m_Toolbar.setItems(m_Layout.items());
}
