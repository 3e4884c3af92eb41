#include "DelayEstimate.h"

#include <algorithm>
#include <complex>
#include <cstdlib>

#include "Fft.h"

namespace {

// The correlation is taken over this many of the loudest stretches.
constexpr size_t Stretches = 8;
// A stretch is at least this many samples long.
constexpr size_t MinStretch = 8192;
// Lags within this share of the best correlation are as good as the best.
constexpr double Tolerance = 0.99;

}  // namespace

int64_t EstimateOffset(const std::vector<float>& earlier, const std::vector<float>& later, int64_t maxLag) {
    if (earlier.empty() || later.empty() || maxLag <= 0) return 0;
    const auto lag = static_cast<size_t>(maxLag);
    const size_t stretch = std::min(PowerOfTwoAtLeast(std::max(4 * lag, MinStretch)), earlier.size());
    const size_t points = PowerOfTwoAtLeast(stretch + 2 * lag + 1);

    // The loudest stretches of `earlier`, laid end to end from its start.
    std::vector<std::pair<double, size_t>> loudest;
    for (size_t start = 0; start + stretch <= earlier.size(); start += stretch) {
        double energy = 0;
        for (size_t i = start; i < start + stretch; ++i) energy += double{earlier[i]} * earlier[i];
        if (energy > 0) loudest.emplace_back(energy, start);
    }
    std::sort(loudest.begin(), loudest.end(), std::greater<>());
    if (loudest.size() > Stretches) loudest.resize(Stretches);

    // correlation[k] sums earlier[t] * later[t + k - lag] over the stretches.
    std::vector<double> correlation(2 * lag + 1, 0.0);
    std::vector<std::complex<double>> a(points);
    std::vector<std::complex<double>> b(points);
    for (const auto& [energy, start] : loudest) {
        std::fill(a.begin(), a.end(), 0.0);
        std::fill(b.begin(), b.end(), 0.0);
        for (size_t i = 0; i < stretch; ++i) a[i] = earlier[start + i];
        for (size_t i = 0; i < stretch + 2 * lag; ++i) {
            const auto at = static_cast<int64_t>(start + i) - maxLag;
            if (at >= 0 && static_cast<size_t>(at) < later.size()) b[i] = later[static_cast<size_t>(at)];
        }
        Fft(a);
        Fft(b);
        for (size_t k = 0; k < points; ++k) b[k] *= std::conj(a[k]);
        Fft(b, true);
        for (size_t k = 0; k <= 2 * lag; ++k) correlation[k] += b[k].real();
    }
    const double best = *std::max_element(correlation.begin(), correlation.end());
    if (!(best > 0)) return 0;
    int64_t chosen = maxLag + 1;
    for (size_t k = 0; k <= 2 * lag; ++k) {
        const int64_t shift = static_cast<int64_t>(k) - maxLag;
        if (correlation[k] >= Tolerance * best && std::abs(shift) < std::abs(chosen)) chosen = shift;
    }
    return chosen;
}
