#include "BandPowers.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "Fft.h"

size_t FrameSamples(int32_t rate) { return PowerOfTwoAtLeast(static_cast<size_t>(std::max(rate, 1)) / 50); }

BandPowers BandPowersOf(const std::vector<float>& samples, size_t from, size_t count, int32_t rate,
                        const std::vector<double>& edges) {
    BandPowers result;
    if (edges.size() < 2 || rate <= 0) return result;
    result.bands = edges.size() - 1;
    const size_t size = FrameSamples(rate);
    const size_t hop = size / 2;
    count = std::min(count, from < samples.size() ? samples.size() - from : 0);
    if (count < size) return result;

    std::vector<double> window(size);
    double windowPower = 0;
    for (size_t i = 0; i < size; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(size));
        windowPower += window[i] * window[i];
    }
    // The band of each bin; bins outside every band get none.
    std::vector<size_t> bandOf(size / 2 + 1, result.bands);
    for (size_t k = 0; k <= size / 2; ++k) {
        const double frequency = static_cast<double>(k) * rate / static_cast<double>(size);
        for (size_t b = 0; b < result.bands; ++b) {
            if (frequency >= edges[b] && frequency < edges[b + 1]) bandOf[k] = b;
        }
    }
    const double scale = 2.0 / (static_cast<double>(size) * windowPower);

    std::vector<std::complex<double>> spectrum(size);
    for (size_t start = from; start + size <= from + count; start += hop) {
        for (size_t i = 0; i < size; ++i) spectrum[i] = samples[start + i] * window[i];
        Fft(spectrum);
        const size_t frame = result.power.size();
        result.power.resize(frame + result.bands, 0.0);
        for (size_t k = 0; k <= size / 2; ++k) {
            if (bandOf[k] < result.bands) result.power[frame + bandOf[k]] += std::norm(spectrum[k]) * scale;
        }
    }
    return result;
}
