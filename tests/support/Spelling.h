// The program speaks American English: "optimize", "canceled", "color". The
// British forms that a text of the program must not hold, for the tests of
// the texts.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

// The British word parts found in `text`, compared without regard to case.
inline std::vector<std::string> BritishSpellingsIn(std::string_view text) {
    static constexpr std::array<std::string_view, 29> British = {
        "optimis",   "organis",  "recognis", "customis",  "initialis", "normalis", "minimis", "maximis",
        "summaris",  "visualis", "serialis", "cancell",   "travell",   "labell",   "modell",  "colour",
        "behaviour", "favour",   "honour",   "neighbour", "centre",    "fibre",    "grey",    "catalogue",
        "dialogue",  "analyse",  "licence",  "whilst",    "quantis",
    };
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::vector<std::string> found;
    for (std::string_view part : British)
        if (lower.find(part) != std::string::npos) found.emplace_back(part);
    return found;
}
