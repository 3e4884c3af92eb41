// What the progress sheet shows and does at the end of a run, without its
// widgets: the log as shown and exported, and whether the sheet closes.
#pragma once

#include <string>
#include <vector>

class ProgressController;

// The run's log as the sheet shows it: without the empty line that closes
// its last block.
std::vector<std::string> RunLogLines(const ProgressController& sheet);

// The log as a file holds it: each line followed by "\n", in UTF-8.
std::string LogFileText(const std::vector<std::string>& lines);

enum class SheetEnd { Close, ShowLog, Stay };

// The preferences: close the sheet after a batch (only when the log is empty
// with `onlyIfNoErrors`), else open the log pane when the log has lines.
SheetEnd EndOfBatch(bool hideWindow, bool onlyIfNoErrors, bool showLog, bool logEmpty);
