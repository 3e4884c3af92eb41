/*
 * Builds the text shown at the end of a run from a ProgressController: RunReport turns its task
 * lists and size totals into counts, sizes, the percentage saved, the time and the log, while
 * InfoReport reads each optimised input and its output back from disk for a before-and-after
 * statistics table. Neither changes the sheet. InfoReport needs the output files to be in place,
 * so it belongs after the run.
 */
#include "RunReport.h"

#include <cstdio>
#include <memory>

#include "ElapsedTime.h"
#include "InfoTable.h"
#include "OutputPath.h"
#include "ProgressController.h"
#include "ProgressSheetRules.h"
#include "SWFInfo.h"
#include "SWFInput.h"

namespace {

// For example, CountText(3, 5) gives "3 of 5".
std::string CountText(size_t count, size_t total) { return std::to_string(count) + " of " + std::to_string(total); }

}  // namespace

std::string RunReport(const ProgressController& sheet, double seconds) {
    const size_t total = sheet.tasks().size();
    std::string report;
    // Every task counts here, so this line always reads "n of n".
    report += "To optimize: " + CountText(total, total) + "\n";
    report += "Optimized:   " + CountText(sheet.optimizedTasks().size(), total) + "\n";
    report += "Omitted:     " + CountText(sheet.omittedTasks().size(), total) + "\n";
    // Optimised files whose movie did not get smaller went out as they came.
    if (!sheet.keptTasks().empty())
        report += "As read:     " + CountText(sheet.keptTasks().size(), total) + " (no smaller after the passes)\n";
    report += "Size before: " + std::to_string(sheet.originalSize()) + " bytes\n";
    report += "Size after:  " + std::to_string(sheet.optimizedSize()) + " bytes\n";
    char ratio[32];
    // A sheet with no ratio shows "0.00%".
    std::snprintf(ratio, sizeof ratio, "%.2f%%", sheet.compressRatio().value_or(0.0));
    report += "Saved:       " + std::string(ratio) + "\n";
    report += "Time:        " + ElapsedTimeText(seconds) + "\n";

    // The log section, with its blank line before it, appears only when the run logged something.
    const std::vector<std::string> log = RunLogLines(sheet);
    if (!log.empty()) report += "\nLog:\n" + LogFileText(log);
    return report;
}

std::string InfoReport(const ProgressController& sheet, const std::string& suffix,
                       const std::filesystem::path& outputFolder) {
    std::string report;
    for (const TaskRecord& task : sheet.optimizedTasks()) {
        // A task with no output path is left out of the report without a word.
        const auto output = OutputPathFor(task.name, suffix, outputFolder);
        if (!output) continue;
        const auto before = MovieStatistics(dataWithContentsOfSWF(task.name));
        const auto after = MovieStatistics(dataWithContentsOfSWF(output->string()));
        // A movie is also left out when either file yields no statistics, for instance when it
        // cannot be read or is too large.
        if (!before || !after) continue;
        report += '\n';
        // The input fills the first column and the output the second.
        report += FormatInfoTable(MakeInfoTable(*before, after.get()), task.name);
    }
    return report;
}
