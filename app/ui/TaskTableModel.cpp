/*
 * Shows the task list as a flat table with one row per record and the columns Number, Name, Before
 * and After. The After cell of a failed task shows a fixed failure text in place of its size, and
 * its tooltip gives the reason. rowChanged refreshes every column of one row.
 */
#include "TaskTableModel.h"

#include <QLocale>

#include "UiText.h"

int TaskTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_Tasks.size());
}

int TaskTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TaskTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<size_t>(index.row()) >= m_Tasks.size()) return {};
    const size_t row = static_cast<size_t>(index.row());
    const TaskRecord& record = m_Tasks.records()[row];
    // A task the last run failed says so in place of its size, and why on hover.
    const std::string failure = index.column() == After ? m_Tasks.failure(row) : std::string();
    // Every column but Name is right-aligned, failed cells included.
    if (role == Qt::TextAlignmentRole && index.column() != Name)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && index.column() == Name) return QString::fromStdString(record.name);
    if (role == Qt::ToolTipRole && !failure.empty()) return QString::fromStdString(failure);
    if (role != Qt::DisplayRole) return {};
    if (!failure.empty()) return Text("FailedString");
    switch (index.column()) {
        // Numbers start at one, so row 0 shows 1.
        case Number: return index.row() + 1;
        case Name: return QString::fromStdString(record.name);
        // Sizes use the current locale's digit grouping, so 1234567 reads "1,234,567" in an
        // English locale.
        case Before: return QLocale().toString(static_cast<qlonglong>(record.before));
        case After: return QLocale().toString(static_cast<qlonglong>(record.after));
    }
    return QString();
}

QVariant TaskTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const Titles[ColumnCount] = {"NumberColumn", "NameColumn", "BeforeColumn", "AfterColumn"};
    // Titles is indexed by section, and the range check leaves any other section without a title.
    return section >= 0 && section < ColumnCount ? Text(Titles[section]) : QVariant();
}

// A single signal covers columns 0 through ColumnCount - 1 of the row.
void TaskTableModel::rowChanged(int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); }
