#include "StreamBlocks.h"

#include <algorithm>
#include <limits>

std::vector<StreamBlockShare> DistributeMp3Frames(const std::vector<int32_t>& frameSamples, size_t blockCount,
                                                  int32_t samplesPerBlock, int32_t leadIn) {
    std::vector<StreamBlockShare> shares(blockCount);
    int64_t target = int64_t{samplesPerBlock} + leadIn;
    int64_t copied = 0;
    int64_t seek = 0;
    size_t cursor = 0;
    for (size_t b = 0; b < blockCount; ++b) {
        StreamBlockShare& share = shares[b];
        share.firstFrame = cursor;
        int64_t samples = 0;
        while (cursor < frameSamples.size()) {
            const int64_t next = frameSamples[cursor];
            if (target <= copied + next || samples + next > std::numeric_limits<uint16_t>::max()) break;
            copied += next;
            samples += next;
            ++cursor;
        }
        share.frameCount = cursor - share.firstFrame;
        share.samples = static_cast<uint16_t>(samples);
        if (share.frameCount > 0) {
            const int64_t skipped = share.firstFrame == 0 ? leadIn : seek;
            share.seek = static_cast<int16_t>(
                std::clamp<int64_t>(skipped, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
        }
        const int64_t next = cursor < frameSamples.size() ? frameSamples[cursor] : 0;
        seek = copied + next - target;
        target += samplesPerBlock;
    }
    return shares;
}
