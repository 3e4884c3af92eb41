#include "TaskList.h"

#include <algorithm>
#include <unordered_map>

Intake TaskList::add(const std::vector<std::string>& names) {
    std::vector<TaskRecord> known = m_Records;
    known.insert(known.end(), m_Waiting.begin(), m_Waiting.end());
    Intake intake = TakeFiles(names, known);
    std::vector<TaskRecord>& target = m_Running ? m_Waiting : m_Records;
    target.insert(target.end(), intake.added.begin(), intake.added.end());
    return intake;
}

void TaskList::setRunning(bool running) {
    m_Running = running;
    if (running) return;
    m_Records.insert(m_Records.end(), m_Waiting.begin(), m_Waiting.end());
    m_Waiting.clear();
}

void TaskList::restore(std::vector<TaskRecord> records, const TaskFailures& failures) {
    m_Records = std::move(records);
    m_Failures.clear();
    for (const TaskRecord& record : m_Records)
        if (const auto it = failures.find(record.name); it != failures.end() && !it->second.empty())
            m_Failures.insert(*it);
}

void TaskList::remove(size_t index) {
    if (index >= m_Records.size()) return;
    m_Failures.erase(m_Records[index].name);
    m_Records.erase(m_Records.begin() + static_cast<std::ptrdiff_t>(index));
}

void TaskList::clear() {
    m_Records.clear();
    m_Failures.clear();
}

bool TaskList::replace(size_t index, const TaskRecord& record, const std::string& failure) {
    if (index >= m_Records.size() || m_Records[index].name != record.name) return false;
    m_Records[index] = record;
    if (failure.empty())
        m_Failures.erase(record.name);
    else
        m_Failures[record.name] = failure;
    return true;
}

std::string TaskList::failure(size_t index) const {
    if (index >= m_Records.size()) return {};
    const auto it = m_Failures.find(m_Records[index].name);
    return it != m_Failures.end() ? it->second : std::string();
}

std::optional<size_t> TaskList::find(const std::string& path) const {
    const auto it =
        std::find_if(m_Records.begin(), m_Records.end(), [&](const TaskRecord& r) { return r.name == path; });
    if (it == m_Records.end()) return std::nullopt;
    return static_cast<size_t>(it - m_Records.begin());
}

void TaskList::removeOptimized(const std::vector<TaskRecord>& optimized) {
    std::unordered_map<std::string, const TaskRecord*> byName;
    for (const TaskRecord& record : optimized) byName.emplace(record.name, &record);
    std::erase_if(m_Records, [&](const TaskRecord& record) {
        const auto it = byName.find(record.name);
        return it != byName.end() && *it->second == record;
    });
}
