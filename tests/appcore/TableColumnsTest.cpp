#include <gtest/gtest.h>

#include "TableColumns.h"

namespace {

using Columns = std::vector<TableColumn>;

TEST(TableColumns, AStoredLayoutIsMadeWholeForTheTable) {
    struct Case {
        const char* what;
        Columns stored;
        Columns cleaned;
    };
    const Case cases[] = {
        {"none stored", {}, {{"Number", 0}, {"Name", 0}, {"Before", 0}, {"After", 0}}},
        {"reordered",
         {{"After", 90}, {"Name", 300}, {"Number", 30}, {"Before", 80}},
         {{"After", 90}, {"Name", 300}, {"Number", 30}, {"Before", 80}}},
        {"unknown, repeated and missing columns",
         {{"Gone", 50}, {"Before", 80}, {"Before", 120}, {"", 40}, {"Name", 300}},
         {{"Before", 80}, {"Name", 300}, {"Number", 0}, {"After", 0}}},
        {"widths out of bounds",
         {{"Number", 7}, {"Name", MaxColumnWidth + 1}, {"Before", -5}, {"After", MinColumnWidth}},
         {{"Number", 0}, {"Name", 0}, {"Before", 0}, {"After", MinColumnWidth}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CleanColumns(c.stored, TaskColumnIdentifiers), c.cleaned);
    }
}

}  // namespace
