// The addresses a movie's scripts ask to have opened as it plays (GetURL
// actions, whose address is written in the action), each with what asked:
// the release of a button under the mouse, or a script of a frame that runs
// by itself. The player opens nothing: it records them, and the view hands
// them to its owner, who decides.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct UrlRequest {
    std::string url;
    std::string target;  // the window or frame named, often empty
    bool byClick = false;

    bool operator==(const UrlRequest&) const = default;
};

class UrlRequests {
public:
    // Requests kept between two takes; a script asking for more loses the rest.
    static constexpr size_t MaxKept = 16;

    void Add(std::string url, std::string target, bool byClick);
    // The requests since the last take, oldest first.
    std::vector<UrlRequest> Take();

private:
    std::vector<UrlRequest> m_Requests;
};
