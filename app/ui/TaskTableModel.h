// The task table's rows: the task list's records with their number, path
// and the two sizes.
#pragma once

#include <QAbstractTableModel>

#include "TaskList.h"

class TaskTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Name, Before, After, ColumnCount };

    explicit TaskTableModel(TaskList& tasks, QObject* parent = nullptr) : QAbstractTableModel(parent), m_Tasks(tasks) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Every change of the list goes through here, so the view follows.
    template <class Change>
    void change(Change&& changeList) {
        beginResetModel();
        changeList(m_Tasks);
        endResetModel();
    }
    // The list changed outside change().
    void refresh() {
        beginResetModel();
        endResetModel();
    }
    // One row changed in place.
    void rowChanged(int row);

    const TaskList& tasks() const { return m_Tasks; }

private:
    TaskList& m_Tasks;
};
