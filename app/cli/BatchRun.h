// The batch of a command-line run: the driver for each file in turn on a
// worker thread, while the main thread shows the progress and passes on a
// request to stop.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ProgressController.h"
#include "TaskRecord.h"

class TerminalProgress;

// The task records of the files named: absolute paths, in order, each once,
// with the file's size as "before" (0 when it cannot be read).
std::vector<TaskRecord> TasksForFiles(const std::vector<std::string>& files);

// The output path that two of the tasks would share, if any.
std::optional<std::filesystem::path> SharedOutputPath(const std::vector<TaskRecord>& tasks, const std::string& suffix,
                                                      const std::filesystem::path& folder);

// Runs every task of `sheet` in order and stops after a cancelled file.
// `stopRequested` is polled while a file is in work; `display` may be null.
void RunBatch(ProgressController& sheet, TerminalProgress* display, const std::atomic<bool>& stopRequested);
