// The desktop program's task list without its table: the records in intake
// order, one owner on the main thread. A run works on a copy; its finished
// records come back here by index, and files taken in while it goes on wait
// until it has ended.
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
    // The list as stored by an earlier session, used as it is.
    void restore(std::vector<TaskRecord> records) { m_Records = std::move(records); }

    // While a run goes on, intake waits; the run's end appends what waited.
    void setRunning(bool running);
    bool running() const { return m_Running; }
    const std::vector<TaskRecord>& waiting() const { return m_Waiting; }

    void remove(size_t index);
    void clear() { m_Records.clear(); }

    // Puts a finished record back at `index` when that row still holds the
    // same file; false (and nothing changes) otherwise.
    bool replace(size_t index, const TaskRecord& record);
    // The row of the file at `path`.
    std::optional<size_t> find(const std::string& path) const;
    // Removes every record equal to one of `optimized` (the tasks a batch
    // optimised, when the user wants them gone).
    void removeOptimized(const std::vector<TaskRecord>& optimized);

private:
    std::vector<TaskRecord> m_Records;
    std::vector<TaskRecord> m_Waiting;
    bool m_Running = false;
};
