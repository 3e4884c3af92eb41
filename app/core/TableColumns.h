// The column layout of a table as it is kept between launches: its columns
// by identifier in the order shown, each with its width. A stored layout is
// cleaned before use, so a damaged or older one never breaks the table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TableColumn {
    std::string identifier;
    int32_t width = 0;  // 0: the width the table gives the column itself

    bool operator==(const TableColumn&) const = default;
};

// Widths past these are damage, not a layout.
inline constexpr int32_t MinColumnWidth = 8;
inline constexpr int32_t MaxColumnWidth = 10000;

// The task table's columns in the order of the table's model.
inline constexpr std::array<const char*, 4> TaskColumnIdentifiers = {"Number", "Name", "Before", "After"};

// `stored` made whole for a table whose model has the columns `identifiers`:
// each known column once, in the stored order, unknown and repeated ones
// dropped; a width out of bounds becomes 0; columns the layout lacks follow
// in model order with width 0.
std::vector<TableColumn> CleanColumns(const std::vector<TableColumn>& stored, std::span<const char* const> identifiers);
