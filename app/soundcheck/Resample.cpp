#include "Resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The kernel reaches this many zero crossings either side of its centre.
constexpr double ZeroCrossings = 16;
// The kernel is tabulated at this many points per input sample.
constexpr int TableSteps = 64;

double Sinc(double x) {
    if (std::abs(x) < 1e-9) return 1.0;
    return std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

// Blackman's window over -1 .. 1.
double Window(double x) {
    const double phase = std::numbers::pi * (x + 1.0);
    return 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2 * phase);
}

}  // namespace

std::vector<float> Resample(const std::vector<float>& samples, int32_t from, int32_t to) {
    if (from == to || from <= 0 || to <= 0 || samples.empty()) return samples;
    // Cut-off in cycles per input sample, and the kernel's half width in
    // input samples.
    const double cutoff = 0.45 * std::min(from, to) / from;
    const double halfWidth = ZeroCrossings / (2 * cutoff);
    std::vector<double> table(static_cast<size_t>(std::ceil(halfWidth * TableSteps)) + 2);
    for (size_t k = 0; k < table.size(); ++k) {
        const double u = static_cast<double>(k) / TableSteps;
        table[k] = u < halfWidth ? 2 * cutoff * Sinc(2 * cutoff * u) * Window(u / halfWidth) : 0.0;
    }
    const auto kernel = [&](double u) {
        const double at = std::abs(u) * TableSteps;
        const auto index = static_cast<size_t>(at);
        if (index + 1 >= table.size()) return 0.0;
        const double share = at - static_cast<double>(index);
        return table[index] * (1 - share) + table[index + 1] * share;
    };

    const auto count = static_cast<size_t>(static_cast<double>(samples.size()) * to / from);
    const auto last = static_cast<int64_t>(samples.size()) - 1;
    std::vector<float> out(count);
    const double step = static_cast<double>(from) / to;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) * step;
        const int64_t first = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(t - halfWidth)));
        const int64_t end = std::min<int64_t>(last, static_cast<int64_t>(std::floor(t + halfWidth)));
        double sum = 0;
        for (int64_t j = first; j <= end; ++j)
            sum += samples[static_cast<size_t>(j)] * kernel(t - static_cast<double>(j));
        out[i] = static_cast<float>(sum);
    }
    return out;
}
