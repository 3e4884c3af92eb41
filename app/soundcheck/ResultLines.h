// The sound check's report: a JSON object on a line of its own for every
// sound, then one that sums them up.
#pragma once

#include <string>
#include <vector>

struct SoundResult;

// {"sound": name, "status": "within" | "outside" | "same" | "not measured" |
// "missing" | "added", "input": {...}, "output": {...}, the figures when
// measured ("length_ms", "level_db", "distortion_db", "offset_ms", "rate"),
// "reasons": [...]}.
std::string ResultLine(const SoundResult& result);

// {"summary": {"sounds", "within", "outside", "same", "not_measured",
// "missing", "added", and "worst": the largest magnitude of each figure
// among the measured sounds, each with its sound}}.
std::string SummaryLine(const std::vector<SoundResult>& results);
