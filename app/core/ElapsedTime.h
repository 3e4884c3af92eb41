// The clock of a run as the progress display shows it.
#pragma once

#include <string>

// "hh:mm:ss:t": whole hours (past 23, days are not split off), minutes,
// seconds and the tenth of a second.
std::string ElapsedTimeText(double seconds);
