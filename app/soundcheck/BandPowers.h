// The short-time spectrum of a sound summed into frequency bands: what the
// distortion figure compares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct BandPowers {
    size_t bands = 0;
    std::vector<double> power;  // frame by frame, band by band; mean square
    size_t Frames() const { return bands == 0 ? 0 : power.size() / bands; }
    const double* Frame(size_t f) const { return power.data() + f * bands; }
};

// The powers of `count` samples from `from` at `rate` Hz in the bands
// between successive `edges` (Hz, rising), over Hann-windowed frames of
// about 20 ms that overlap by half. A band's power is the mean square of
// the signal in it, so a full-scale sine has -3 dB.
BandPowers BandPowersOf(const std::vector<float>& samples, size_t from, size_t count, int32_t rate,
                        const std::vector<double>& edges);

// The samples in a frame of the spectrum at `rate` Hz.
size_t FrameSamples(int32_t rate);
