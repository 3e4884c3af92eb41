// A table header's column layout (order and widths) read and set by the
// identifiers of its model's columns, as the layout is kept between
// launches.
#pragma once

#include <span>
#include <vector>

#include "TableColumns.h"

class QHeaderView;

// The columns in the order shown, with their widths; `identifiers` name the
// model's columns in model order.
std::vector<TableColumn> ColumnsOfHeader(const QHeaderView& header, std::span<const char* const> identifiers);

// Shows the columns of `stored`, cleaned, in its order and with its widths;
// a width of 0 leaves the column's own.
void ApplyColumns(QHeaderView& header, const std::vector<TableColumn>& stored,
                  std::span<const char* const> identifiers);
