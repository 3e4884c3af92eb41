/*
 * Queues requested addresses in arrival order; Add drops any past MaxKept, and Take empties the
 * queue.
 */
#include "UrlRequests.h"

#include <utility>

void UrlRequests::Add(std::string url, std::string target, bool byClick) {
    if (m_Requests.size() < MaxKept) m_Requests.push_back({std::move(url), std::move(target), byClick});
}

std::vector<UrlRequest> UrlRequests::Take() { return std::exchange(m_Requests, {}); }
