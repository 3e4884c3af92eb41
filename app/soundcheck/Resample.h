// Band-limited resampling of one channel, so that a sound and its
// re-encoding at another rate can be laid over each other sample by sample.
#pragma once

#include <cstdint>
#include <vector>

// The samples at `to` Hz: a windowed-sinc low-pass below 45 % of the lower
// rate, centred so that nothing is delayed. Rates must be positive.
std::vector<float> Resample(const std::vector<float>& samples, int32_t from, int32_t to);
