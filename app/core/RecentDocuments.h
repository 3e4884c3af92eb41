// The recent-documents list of the File menu: the files taken in lately,
// the latest first, each once, at most Capacity of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class RecentDocuments {
public:
    static constexpr size_t Capacity = 10;

    RecentDocuments() = default;
    // A stored list, cleaned: empty paths and repetitions dropped, the first
    // Capacity kept.
    explicit RecentDocuments(const std::vector<std::string>& stored);

    const std::vector<std::string>& paths() const { return m_Paths; }
    bool empty() const { return m_Paths.empty(); }

    // To the front; a path already listed moves there.
    void note(const std::string& path);
    void clear() { m_Paths.clear(); }

private:
    std::vector<std::string> m_Paths;
};
