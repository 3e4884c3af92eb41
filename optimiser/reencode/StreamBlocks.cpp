#include "StreamBlocks.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::vector<StreamBlockShare> DistributeMp3Frames(const std::vector<int32_t>& frameSamples, size_t blockCount,
                                                  double samplesPerBlock, int32_t leadIn) {
    std::vector<StreamBlockShare> shares(blockCount);
    int64_t copied = 0;
    double seek = 0;
    size_t cursor = 0;
    for (size_t b = 0; b < blockCount; ++b) {
        // Where the movie frame after this block starts.
        const double target = static_cast<double>(b + 1) * samplesPerBlock + leadIn;
        StreamBlockShare& share = shares[b];
        share.firstFrame = cursor;
        const bool last = b + 1 == blockCount;
        int64_t samples = 0;
        while (cursor < frameSamples.size()) {
            const int64_t next = frameSamples[cursor];
            if ((!last && target <= static_cast<double>(copied + next)) ||
                samples + next > std::numeric_limits<uint16_t>::max())
                break;
            copied += next;
            samples += next;
            ++cursor;
        }
        share.frameCount = cursor - share.firstFrame;
        share.samples = static_cast<uint16_t>(samples);
        if (share.frameCount > 0) {
            const double skipped = share.firstFrame == 0 ? leadIn : seek;
            share.seek = static_cast<int16_t>(std::clamp<double>(
                std::round(skipped), std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
        }
        const int64_t next = cursor < frameSamples.size() ? frameSamples[cursor] : 0;
        seek = static_cast<double>(copied + next) - target;
    }
    return shares;
}
