#include "FrameList.h"

#include <charconv>
#include <sstream>

std::optional<std::vector<FrameOutput>> ParseFrameList(const std::string& frames, const std::string& out,
                                                       int maxFrame) {
    std::vector<std::string> items;
    std::stringstream parts(frames);
    for (std::string item; std::getline(parts, item, ',');) items.push_back(item);
    if (items.empty() || frames.back() == ',') return std::nullopt;
    const std::string suffix = ".png";
    const bool png = out.size() > suffix.size() && out.compare(out.size() - suffix.size(), suffix.size(), suffix) == 0;
    const std::string stem = png ? out.substr(0, out.size() - suffix.size()) : out;
    std::vector<FrameOutput> outputs;
    for (const std::string& item : items) {
        int frame = 0;
        if (item.size() < 2 || item[0] != 'f') return std::nullopt;
        const auto [end, error] = std::from_chars(item.data() + 1, item.data() + item.size(), frame);
        if (error != std::errc() || end != item.data() + item.size() || frame < 1 || frame > maxFrame)
            return std::nullopt;
        outputs.push_back({frame, items.size() == 1 ? out : stem + "_" + item + suffix});
    }
    return outputs;
}
