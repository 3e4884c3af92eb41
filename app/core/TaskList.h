// The desktop program's task list without its table: the records in intake
// order, one owner on the main thread. A run works on a copy; its finished
// records come back here by index, with the reason when the run failed the
// file, and files taken in while it goes on wait until it has ended.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TaskIntake.h"
#include "TaskRecord.h"

class TaskList {
public:
    const std::vector<TaskRecord>& records() const { return m_Records; }
    bool empty() const { return m_Records.empty(); }
    size_t size() const { return m_Records.size(); }

    // Takes in the files not listed yet (nor waiting); during a run they wait.
    Intake add(const std::vector<std::string>& names);
    // The list as stored by an earlier session, used as it is, with the
    // failures of its tasks (those of paths not listed are left out).
    void restore(std::vector<TaskRecord> records, const TaskFailures& failures = {});

    // While a run goes on, intake waits; the run's end appends what waited.
    void setRunning(bool running);
    bool running() const { return m_Running; }
    const std::vector<TaskRecord>& waiting() const { return m_Waiting; }

    void remove(size_t index);
    void clear();

    // Puts a finished record back at `index` when that row still holds the
    // same file; false (and nothing changes) otherwise. `failure` is why the
    // run failed the file, empty when it did not.
    bool replace(size_t index, const TaskRecord& record, const std::string& failure = {});
    // Why the last run failed the task at `index`; empty when it did not fail
    // or has not run. Kept beside the records, not in them, so records still
    // compare by their three values.
    std::string failure(size_t index) const;
    // Every listed task's failure, to be stored with the list.
    const TaskFailures& failures() const { return m_Failures; }
    // The row of the file at `path`.
    std::optional<size_t> find(const std::string& path) const;
    // Removes every record equal to one of `optimized` (the tasks a batch
    // optimised, when the user wants them gone).
    void removeOptimized(const std::vector<TaskRecord>& optimized);

private:
    std::vector<TaskRecord> m_Records;
    std::vector<TaskRecord> m_Waiting;
    bool m_Running = false;
    TaskFailures m_Failures;
};
