// The discrete Fourier transform of a power-of-two number of points, for the
// spectra and correlations of the sound check.
#pragma once

#include <complex>
#include <vector>

// Transforms `data` in place (its size a power of two); the inverse
// transform divides by the size, so it undoes the forward one.
void Fft(std::vector<std::complex<double>>& data, bool inverse = false);

// The smallest power of two that is not below n (1 for 0).
size_t PowerOfTwoAtLeast(size_t n);
