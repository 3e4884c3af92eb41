// The ranges of the numeric settings. The parameters window's sliders span
// them, and a run brings every value from outside (a hand-edited preset, the
// command line) into them before a pass sees it, so both front ends run the
// passes on the same values.
#pragma once

#include <array>

#include "ParameterSet.h"

struct ParameterRange {
    const char* key;
    double min;
    double max;
    // A value outside the range becomes `max` instead of the nearer end:
    // the sample-rate index, where every other index means 44100 Hz.
    bool outsideMeansMax = false;
};

extern const std::array<ParameterRange, 18> ParameterRanges;

// A copy of `params` whose numeric values lie in their ranges; values keep
// their stored type, and NaN becomes the lower end.
ParameterSet NormalizedParameters(const ParameterSet& params);
