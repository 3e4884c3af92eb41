#include "Fft.h"

#include <cmath>
#include <numbers>
#include <utility>

void Fft(std::vector<std::complex<double>>& data, bool inverse) {
    const size_t n = data.size();
    if (n < 2) return;
    // Bit-reversed order, then butterflies of doubling span.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    for (size_t span = 2; span <= n; span <<= 1) {
        const double angle = (inverse ? 2 : -2) * std::numbers::pi / static_cast<double>(span);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t start = 0; start < n; start += span) {
            std::complex<double> twiddle(1.0, 0.0);
            for (size_t k = 0; k < span / 2; ++k) {
                const std::complex<double> a = data[start + k];
                const std::complex<double> b = data[start + k + span / 2] * twiddle;
                data[start + k] = a + b;
                data[start + k + span / 2] = a - b;
                twiddle *= step;
            }
        }
    }
    if (inverse) {
        for (std::complex<double>& value : data) value /= static_cast<double>(n);
    }
}

size_t PowerOfTwoAtLeast(size_t n) {
    size_t power = 1;
    while (power < n) power <<= 1;
    return power;
}
