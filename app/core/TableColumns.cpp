#include "TableColumns.h"

#include <algorithm>

std::vector<TableColumn> CleanColumns(const std::vector<TableColumn>& stored,
                                      std::span<const char* const> identifiers) {
    std::vector<TableColumn> columns;
    const auto placed = [&columns](std::string_view identifier) {
        return std::any_of(columns.begin(), columns.end(),
                           [&](const TableColumn& column) { return column.identifier == identifier; });
    };
    for (const TableColumn& column : stored) {
        const bool known = std::find(identifiers.begin(), identifiers.end(), column.identifier) != identifiers.end();
        if (!known || placed(column.identifier)) continue;
        const bool sized = column.width >= MinColumnWidth && column.width <= MaxColumnWidth;
        columns.push_back({column.identifier, sized ? column.width : 0});
    }
    for (const char* identifier : identifiers)
        if (!placed(identifier)) columns.push_back({identifier, 0});
    return columns;
}
