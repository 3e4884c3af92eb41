// What the progress sheet shows at the end of a run, as text: the counts,
// the totals, the percentage saved, the time, and the run's log.
#pragma once

#include <filesystem>
#include <string>

class ProgressController;

std::string RunReport(const ProgressController& sheet, double seconds);

// For each optimised movie, the statistics of its input and of its output
// side by side, as the info sheet shows them.
std::string InfoReport(const ProgressController& sheet, const std::string& suffix,
                       const std::filesystem::path& outputFolder);
