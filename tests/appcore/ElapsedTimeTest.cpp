/*
 * Checks that ElapsedTimeText renders seconds as hours:minutes:seconds:tenths, drops extra
 * fractions, and shows negative input as zero.
 */
#include <gtest/gtest.h>

#include "ElapsedTime.h"

namespace {

TEST(ElapsedTime, HoursMinutesSecondsAndTenths) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "00:00:00:0"},   {1.26, "00:00:01:2"},
        {61.99, "00:01:01:9"}, {25 * 3600.0, "25:00:00:0"},  // days are not split off
        {-3.0, "00:00:00:0"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(ElapsedTimeText(seconds), text) << seconds;
}

}  // namespace
