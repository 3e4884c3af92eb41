// How a JPEG stream codes its picture, as far as a new encoding of the
// picture can keep it: the sampling of each component and the order of the
// scans.
#pragma once

#include <vector>

namespace imaging {

struct JpegForm {
    struct Sampling {
        int horizontal = 1;
        int vertical = 1;
        bool operator==(const Sampling&) const = default;
    };
    // The sampling factors of each component in the stream's order: one
    // component for a grey picture, three (Y, Cb, Cr) for a colour one.
    // Empty, or another count: the encoder's own choice (colour, with the
    // colours sampled at half the resolution of the brightness each way).
    std::vector<Sampling> sampling;
    bool progressive = false;
    bool operator==(const JpegForm&) const = default;
};

}  // namespace imaging
