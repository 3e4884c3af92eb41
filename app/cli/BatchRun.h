// The batch of a command-line run on the run queue: the main thread takes
// each file's completion, shows the progress and passes on a request to stop.
#pragma once

#include <atomic>

class RunQueue;
class TerminalProgress;
class WorkLoop;

// Runs every task of `queue` (set up, not started) to its end, taking the
// queue's completions from `loop`. `stopRequested` is polled while a file
// is in work; `display` may be null.
void RunBatch(RunQueue& queue, WorkLoop& loop, TerminalProgress* display, const std::atomic<bool>& stopRequested);
