#include "TaskTableModel.h"

#include <QLocale>

#include "UiText.h"

int TaskTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_Tasks.size());
}

int TaskTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TaskTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<size_t>(index.row()) >= m_Tasks.size()) return {};
    const TaskRecord& record = m_Tasks.records()[static_cast<size_t>(index.row())];
    if (role == Qt::TextAlignmentRole && index.column() != Name)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && index.column() == Name) return QString::fromStdString(record.name);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case Number: return index.row() + 1;
        case Name: return QString::fromStdString(record.name);
        case Before: return QLocale().toString(static_cast<qlonglong>(record.before));
        case After: return QLocale().toString(static_cast<qlonglong>(record.after));
    }
    return QString();
}

QVariant TaskTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const Titles[ColumnCount] = {"NumberColumn", "NameColumn", "BeforeColumn", "AfterColumn"};
    return section >= 0 && section < ColumnCount ? Text(Titles[section]) : QVariant();
}

void TaskTableModel::rowChanged(int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); }
