#include "LocalizedStrings.h"

#include <array>
#include <utility>

namespace {

// Only keys whose text differs from the key itself need an entry.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> Table = {{
    {"CanceledString", "Optimization of file \"%@\" was cancelled"},
    {"KeptAsReadString", "The movie did not get smaller: it was written as it was read"},
}};

}  // namespace

std::string LocalizedString(std::string_view key) {
    for (const auto& [k, text] : Table)
        if (k == key) return std::string(text);
    return std::string(key);
}

std::string FormatString(std::string_view format, std::string_view argument) {
    const size_t at = format.find("%@");
    if (at == std::string_view::npos) return std::string(format);
    std::string text(format.substr(0, at));
    text += argument;
    text += format.substr(at + 2);
    return text;
}
