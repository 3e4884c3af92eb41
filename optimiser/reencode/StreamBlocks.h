// How the MP3 frames of a re-encoded streaming sound are dealt out to the
// timeline's stream blocks, one block a movie frame: each block takes whole
// MP3 frames for as long as the samples handed out stay below the movie
// frames' worth so far, and the last block takes the frames left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct StreamBlockShare {
    size_t firstFrame = 0;
    size_t frameCount = 0;
    uint16_t samples = 0;  // of its frames
    int16_t seek = 0;
};

// Shares of `blockCount` blocks of the frames whose sample counts are
// given, at `samplesPerBlock` samples a movie frame (not rounded: the
// movie frames keep to the sound however long it runs). The frames' first
// `leadIn` samples come before the sound (the encoder's and decoder's delay):
// the movie frames are counted from after them, and the first block that
// takes frames seeks past them. Any later block's seek is how far the first
// frame it did not take reached past its end (0 for blocks without frames).
// The last block takes the frames left, so that the sound keeps its end. No
// block takes more than 65535 samples: the frames that do not fit into the
// last one are dropped.
std::vector<StreamBlockShare> DistributeMp3Frames(const std::vector<int32_t>& frameSamples, size_t blockCount,
                                                  double samplesPerBlock, int32_t leadIn);
