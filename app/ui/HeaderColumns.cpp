/*
 * Converts between the header's visual order and its logical sections, which are named by position
 * in `identifiers`.
 */
#include "HeaderColumns.h"

#include <QHeaderView>
#include <algorithm>

std::vector<TableColumn> ColumnsOfHeader(const QHeaderView& header, std::span<const char* const> identifiers) {
    std::vector<TableColumn> columns;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        // Sections that have no identifier are left out.
        if (logical < 0 || static_cast<size_t>(logical) >= identifiers.size()) continue;
        columns.push_back({identifiers[static_cast<size_t>(logical)], header.sectionSize(logical)});
    }
    return columns;
}

void ApplyColumns(QHeaderView& header, const std::vector<TableColumn>& stored,
                  std::span<const char* const> identifiers) {
    int visual = 0;
    // Each cleaned column takes the next visual slot. With identifiers [a, b, c] and stored [b,
    // a], b moves to 0 and a to 1, while c keeps its place after them.
    for (const TableColumn& column : CleanColumns(stored, identifiers)) {
        const auto logical = static_cast<int>(std::find(identifiers.begin(), identifiers.end(), column.identifier) -
                                              identifiers.begin());
        // Columns that the header does not have are skipped without using up a slot.
        if (logical >= header.count()) continue;
        header.moveSection(header.visualIndex(logical), visual++);
        if (column.width > 0) header.resizeSection(logical, column.width);
    }
}
