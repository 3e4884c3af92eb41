// How far one sound is shifted in time against another: the lag at which
// they correlate best.
#pragma once

#include <cstdint>
#include <vector>

// How many samples later `later` sounds than `earlier` (negative: sooner),
// within `maxLag` either way. The correlation is summed over the loudest
// stretches of `earlier`. Lags that correlate within 1 % of the best count as
// the best, and the one nearest zero is taken: a steady tone, which
// correlates as well one period on, shows no shift. 0 when the two do not
// correlate at all.
int64_t EstimateOffset(const std::vector<float>& earlier, const std::vector<float>& later, int64_t maxLag);
