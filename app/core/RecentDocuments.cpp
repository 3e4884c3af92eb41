#include "RecentDocuments.h"

#include <algorithm>

RecentDocuments::RecentDocuments(const std::vector<std::string>& stored) {
    // Noted from the oldest, so the stored order stays.
    for (auto path = stored.rbegin(); path != stored.rend(); ++path) note(*path);
}

void RecentDocuments::note(const std::string& path) {
    if (path.empty()) return;
    std::erase(m_Paths, path);
    m_Paths.insert(m_Paths.begin(), path);
    if (m_Paths.size() > Capacity) m_Paths.resize(Capacity);
}
