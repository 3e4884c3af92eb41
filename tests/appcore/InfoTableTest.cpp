/*
 * Checks MakeInfoTable, which builds nine labelled rows of byte counts and percentages for one
 * movie or a before/after pair, plus file lengths and bar fractions for drawing. It also checks
 * that FormatInfoTable's text mentions optimization.
 */
#include <gtest/gtest.h>

#include "InfoTable.h"
#include "SWFInfo.h"

namespace {

TEST(InfoTable, SharesAreOfEachRecordsOwnTotal) {
    CSWFInfo empty(nullptr);
    const InfoTable single = MakeInfoTable(empty, nullptr);
    ASSERT_EQ(single.rows.size(), 9u);
    EXPECT_FALSE(single.hasSecond);
    for (const InfoRow& row : single.rows) {
        EXPECT_EQ(row.bytes[0], 0u);
        EXPECT_EQ(row.percent[0], 0.0);
    }
    EXPECT_EQ(single.fileLength[1], 0u);
    EXPECT_EQ(single.barFraction[0], 0.0);  // an empty movie: empty bars, no division by zero
    EXPECT_EQ(single.barFraction[1], 0.0);

    CSWFInfo before(nullptr), after(nullptr);
    before.m_ShapesSize = 50000000;
    before.m_UnCompressedSize = 100000000;
    before.m_InputSize = 900;
    after.m_ShapesSize = 10;
    after.m_UnCompressedSize = 40;
    after.m_InputSize = 30;
    // Shapes are 50000000 of 100000000 uncompressed bytes (50%) before and 10 of 40 (25%) after,
    // so each column's percent uses its own record's total.
    const InfoTable table = MakeInfoTable(before, &after);
    EXPECT_EQ(table.rows[0].label, "shapes");
    EXPECT_DOUBLE_EQ(table.rows[0].percent[0], 50.0);
    EXPECT_DOUBLE_EQ(table.rows[0].percent[1], 25.0);
    EXPECT_EQ(table.rows.back().label, "file");
    EXPECT_DOUBLE_EQ(table.rows.back().percent[1], 100.0);
    EXPECT_EQ(table.fileLength[0], 900u);
    EXPECT_EQ(table.fileLength[1], 30u);
    // One scale for both bars, the larger almost full.
    EXPECT_DOUBLE_EQ(table.barFraction[0], 900 / 900.1);
    EXPECT_DOUBLE_EQ(table.barFraction[1], 30 / 900.1);
    EXPECT_NE(FormatInfoTable(table, "movie.swf").find("optimized"), std::string::npos);
}

}  // namespace
