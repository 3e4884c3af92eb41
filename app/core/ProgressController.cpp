/*
 * Holds the state of a run shown by the progress sheet: the tasks, normalised parameters, per-task
 * failure reasons, results and the current movie buffers. Progress and the terminate flag each
 * take their own lock when read or set; the other members take no lock here.
 */
#include "ProgressController.h"

#include "OutputPath.h"
#include "ParameterRanges.h"

void ProgressController::setTasks(std::vector<TaskRecord> tasks) {
    _tasks = std::move(tasks);
    _claimedPaths.clear();
    // Paths are made canonical, so two spellings of one file count once.
    for (const TaskRecord& task : _tasks) _claimedPaths.insert(CanonicalPath(task.name));
    // One empty reason per task keeps failureReason's indexes in step with the task list.
    _failureReasons.assign(_tasks.size(), {});
}

void ProgressController::setParameters(const ParameterSet& params) { _params = NormalizedParameters(params); }

void ProgressController::resetResults() {
    _optimizedTasks.clear();
    _omittedTasks.clear();
    _failureReasons.assign(_tasks.size(), {});
    _keptTasks.clear();
    _logStrings.clear();
    _originalSize = 0;
    _optimizedSize = 0;
    _currentTask = 0;
    releaseData();
    setCurrentProgress(0);
    setTerminateFlag(false);
}

const std::string& ProgressController::failureReason(size_t index) const {
    // An index out of range returns a reference to one empty string that lives for the whole
    // program, so callers may keep the reference.
    static const std::string none;
    return index < _failureReasons.size() ? _failureReasons[index] : none;
}

void ProgressController::setCurrentProgress(int32_t step) {
    {
        std::lock_guard lock(_lockProgress);
        _currentProgress = step;
    }
    // The observer is called after the lock is released, so it can call currentProgress itself.
    if (_observer != nullptr) _observer->currentProgressChanged(step);
}

int32_t ProgressController::currentProgress() const {
    std::lock_guard lock(_lockProgress);
    return _currentProgress;
}

bool ProgressController::terminateFlag() const {
    std::lock_guard lock(_lockTerminate);
    return _isTerminated;
}

void ProgressController::setTerminateFlag(bool terminate) {
    std::lock_guard lock(_lockTerminate);
    _isTerminated = terminate;
}

std::optional<double> ProgressController::compressRatio() const {
    if (_originalSize == 0 || _optimizedSize == 0) return std::nullopt;
    // 1000 bytes down to 600 gives 40; a larger output gives a negative value, and a zero size
    // gives nothing instead of a division by zero.
    return 100.0 - 100.0 * static_cast<double>(_optimizedSize) / static_cast<double>(_originalSize);
}

void ProgressController::releaseData() {
    _data.reset();
    _optData.reset();
    _info.reset();
    _optInfo.reset();
}
