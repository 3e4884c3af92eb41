#include "UrlPolicy.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// A whole web or mail address: the scheme, then for the web a host after
// "//", for mail a recipient. No control character may come along, since the
// address is handed on to another program.
bool IsOpenableAddress(std::string_view url) {
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; })) return false;
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string scheme = Lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "mailto") return !rest.empty();
    if (scheme != "http" && scheme != "https") return false;
    if (rest.substr(0, 2) != "//") return false;
    const std::string_view host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    return !host.empty() && host.find(' ') == std::string_view::npos;
}

}  // namespace

UrlVerdict JudgeUrlRequest(std::string_view url, UrlOrigin origin, bool allowURL) {
    if (!allowURL) return UrlVerdict::NotAllowed;
    if (origin != UrlOrigin::Click) return UrlVerdict::NotAClick;
    return IsOpenableAddress(url) ? UrlVerdict::Open : UrlVerdict::SchemeRefused;
}

const char* UrlRefusalKey(UrlVerdict verdict) {
    switch (verdict) {
        case UrlVerdict::NotAllowed: return "URLRefusedNotAllowedLog";
        case UrlVerdict::NotAClick: return "URLRefusedNotAClickLog";
        case UrlVerdict::SchemeRefused: return "URLRefusedSchemeLog";
        case UrlVerdict::Open: break;
    }
    return "";
}
