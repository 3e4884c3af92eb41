// The frames a render asks for ("f1", "f1,f10") and the file each goes to.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct FrameOutput {
    int frame = 1;
    std::string path;
};

// One output per frame of `frames`: a single frame writes `out` itself, a list
// writes OUT_f<N>.png beside it (`out` without its .png ending). Nothing
// when `frames` is not a list of f<N> with N from 1 to `maxFrame`.
std::optional<std::vector<FrameOutput>> ParseFrameList(const std::string& frames, const std::string& out, int maxFrame);
