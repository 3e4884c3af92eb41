/*
 * Formats a duration as hours, minutes, seconds and tenths.
 */
#include "ElapsedTime.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

std::string ElapsedTimeText(double seconds) {
    // Negative or absurd values (a clock set back) show as zero.
    if (!(seconds >= 0.0) || seconds > 1e12) seconds = 0.0;
    const auto whole = static_cast<int64_t>(seconds);
    // The tenth is rounded down: 3725.67 seconds gives "01:02:05:6".
    const auto tenth = static_cast<int>(std::floor((seconds - static_cast<double>(whole)) * 10.0));
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02d:%02d:%d", static_cast<long long>(whole / 3600),
                  static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60), tenth);
    return text;
}
