// The state of a run as the progress sheet holds it: the files, the
// parameter set, what the driver writes back (records, lists, totals, log,
// and in a preview the movies and their statistics), and the two guarded
// values the worker and the main thread share: the step of the file in work
// and the cancel flag. The driver, optimizationTask(), runs on a worker
// thread for the file at currentTask(); everything else it writes is read by
// the front end only after it has returned.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "FilterQuestion.h"
#include "ParameterSet.h"
#include "PassTable.h"
#include "TaskRecord.h"

class CSWFInfo;

// What a front end shows while a file is in work; called on the worker thread.
class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;
    virtual void taskStarted(const std::string& path) = 0;
    virtual void currentProgressChanged(int32_t step) = 0;
};

using MovieBytes = std::shared_ptr<const std::vector<uint8_t>>;

class ProgressController {
public:
    // The last step of a file, and the top of the step bar.
    static constexpr int32_t LastStep = 22;

    // Set-up, before the run.
    void setTasks(std::vector<TaskRecord> tasks);
    void setIsPreview(bool isPreview) { _isPreview = isPreview; }
    void setPrefix(std::string suffix) { _prefix = std::move(suffix); }
    // Write the outputs into this folder instead of beside each input.
    void setOutputFolder(std::filesystem::path folder) { _outputFolder = std::move(folder); }
    // The run works on its own copy, with every value brought into range.
    void setParameters(const ParameterSet& params);
    void setPasses(OptimizerPasses passes) { _passes = std::move(passes); }
    void setFilterQuestion(FilterQuestion* question) { _filterQuestion = question; }
    void setFilterCancelFlag(FilterCancelFlag* flag) { _filterCancelFlag = flag; }
    void setObserver(ProgressObserver* observer) { _observer = observer; }
    void setCurrentTask(size_t index) { _currentTask = index; }

    // Clears what an earlier run left: the lists, the totals, the log, the
    // movies, the step and the cancel flag.
    void resetResults();

    // Optimises the file at currentTask(). Never throws: every failure ends
    // the file (logged, and listed as omitted unless the run was cancelled).
    void optimizationTask() noexcept;

    // Shared with the worker, each under its own lock.
    void setCurrentProgress(int32_t step);
    int32_t currentProgress() const;
    bool terminateFlag() const;
    void setTerminateFlag(bool terminate);

    // Drops the movies and their statistics.
    void releaseData();

    const std::vector<TaskRecord>& tasks() const { return _tasks; }
    size_t currentTask() const { return _currentTask; }
    bool isPreview() const { return _isPreview; }
    const ParameterSet& parameters() const { return _params; }
    const std::vector<TaskRecord>& optimizedTasks() const { return _optimizedTasks; }
    const std::vector<TaskRecord>& omittedTasks() const { return _omittedTasks; }
    // Why the file at `index` failed, as its log block says it: the error
    // line, and the reason on a line of its own when there is one. Empty
    // when the file did not fail (or has not run).
    const std::string& failureReason(size_t index) const;
    // The optimised files whose output is the movie as read, because the
    // optimisation did not make it smaller (also listed as optimised).
    const std::vector<TaskRecord>& keptTasks() const { return _keptTasks; }
    const std::vector<std::string>& logStrings() const { return _logStrings; }
    int64_t originalSize() const { return _originalSize; }
    int64_t optimizedSize() const { return _optimizedSize; }
    // The percentage saved, 100 - 100 * output / input (negative when the
    // output grew); nothing while either total is 0.
    std::optional<double> compressRatio() const;
    // The preview's results; empty unless the run is a preview.
    MovieBytes data() const { return _isPreview ? _data : nullptr; }
    std::shared_ptr<const CSWFInfo> info() const { return _isPreview ? _info : nullptr; }
    MovieBytes optData() const { return _isPreview ? _optData : nullptr; }
    std::shared_ptr<const CSWFInfo> optInfo() const { return _isPreview ? _optInfo : nullptr; }

private:
    struct FileWork;

    // The driver's steps (OptimizationTask.cpp).
    void enterStep(int32_t step);
    void readMovie(FileWork& work);
    void runPasses(FileWork& work);
    void writeMovie(FileWork& work);
    bool keepMovieAsRead(const std::vector<uint8_t>& output) const;
    void recordAndSave(FileWork& work);
    void endFailedFile(FileWork& work, const std::string& logLine, const std::string& reason);
    std::string outputPathText(const std::string& input) const;
    bool claimOutput(const std::filesystem::path& output);

    std::vector<TaskRecord> _tasks;
    // The canonical paths of the run's inputs and of the outputs written so
    // far: no output may replace one of them.
    std::unordered_set<std::string> _claimedPaths;
    ParameterSet _params;
    bool _isPreview = false;
    std::string _prefix = "_opt";
    std::filesystem::path _outputFolder;
    OptimizerPasses _passes;
    FilterQuestion* _filterQuestion = nullptr;
    FilterCancelFlag* _filterCancelFlag = nullptr;
    ProgressObserver* _observer = nullptr;

    std::vector<TaskRecord> _optimizedTasks;
    std::vector<TaskRecord> _omittedTasks;
    std::vector<std::string> _failureReasons;  // one for each task
    std::vector<TaskRecord> _keptTasks;
    MovieBytes _data;
    std::shared_ptr<const CSWFInfo> _info;
    MovieBytes _optData;
    std::shared_ptr<const CSWFInfo> _optInfo;
    std::vector<std::string> _logStrings;
    int64_t _originalSize = 0;
    int64_t _optimizedSize = 0;
    size_t _currentTask = 0;

    mutable std::mutex _lockTerminate;
    bool _isTerminated = false;
    mutable std::mutex _lockProgress;
    int32_t _currentProgress = 0;
};
