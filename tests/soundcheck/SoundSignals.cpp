#include "SoundSignals.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

int16_t Clip(double value) { return static_cast<int16_t>(std::lround(std::clamp(value, -32767.0, 32767.0))); }

// How strongly a resonance at `centre` with bandwidth `width` passes `frequency`.
double Resonance(double frequency, double centre, double width) {
    const double x = (frequency - centre) / width;
    return 1.0 / (1.0 + x * x);
}

}  // namespace

Samples SpeechLike(int32_t rate, size_t frames) {
    Samples samples(frames, 0);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    const auto syllable = static_cast<size_t>(0.2 * rate);
    const auto gap = static_cast<size_t>(0.06 * rate);
    double phase = 0;
    double previous = 0;
    for (size_t start = gap, n = 0; start < frames; start += syllable + gap, ++n) {
        const bool voiced = n % 4 != 3;
        const double pitchFrom = 110 + 25.0 * static_cast<double>(n % 5);
        const double pitchTo = pitchFrom * (n % 2 == 0 ? 1.3 : 0.8);
        const double formant1 = 450 + 80.0 * static_cast<double>(n % 4);
        const double formant2 = 1100 + 300.0 * static_cast<double>(n % 3);
        for (size_t i = 0; i < syllable && start + i < frames; ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(syllable);
            const double envelope = std::sin(Pi * t) * std::sin(Pi * t);
            double value = 0;
            if (voiced) {
                const double pitch = pitchFrom + (pitchTo - pitchFrom) * t;
                phase += 2 * Pi * pitch / rate;
                for (int k = 1; k * pitch < std::min(4500.0, 0.45 * rate); ++k) {
                    const double f = k * pitch;
                    const double weight = Resonance(f, formant1, 90) + 0.6 * Resonance(f, formant2, 120) +
                                          0.3 * Resonance(f, 2500, 200) + 0.02;
                    value += weight * std::sin(k * phase) / std::sqrt(k);
                }
                value *= 4000;
            } else {
                // Hiss: white noise through a first difference, treble up.
                const double white = noise(random);
                value = 1500 * (white - previous);
                previous = white;
            }
            samples[start + i] = Clip(envelope * value);
        }
    }
    return samples;
}

Samples MusicLike(int32_t rate, int channels, size_t frames) {
    std::vector<double> left(frames, 0.0);
    std::vector<double> right(frames, 0.0);
    const auto add = [&](size_t start, double frequency, double seconds, double level, double decay, double pan) {
        const auto length = static_cast<size_t>(seconds * rate);
        for (size_t i = 0; i < length && start + i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double attack = std::min(1.0, t / 0.005);
            double value = 0;
            for (int k = 1; k <= 6 && k * frequency < 0.45 * rate; ++k)
                value += std::sin(2 * Pi * k * frequency * t) / k;
            value *= level * attack * std::exp(-decay * t);
            left[start + i] += value * (1 - pan);
            right[start + i] += value * pan;
        }
    };
    const double tune[] = {392, 440, 494, 523, 587, 523, 494, 440, 392, 330, 349, 392};
    const double bass[] = {98, 110, 131, 98};
    const auto beat = static_cast<size_t>(0.25 * rate);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    for (size_t b = 0; b * beat < frames; ++b) {
        add(b * beat, tune[b % std::size(tune)], 0.5, 3500, 5, b % 3 == 0 ? 0.2 : b % 3 == 1 ? 0.5 : 0.8);
        if (b % 2 == 0) add(b * beat, bass[(b / 2) % std::size(bass)], 0.6, 4000, 3, 0.5);
        // The beat: a short burst of noise.
        for (size_t i = 0; i < beat / 8 && b * beat + i < frames; ++i) {
            const double tick = 1500 * noise(random) * std::exp(-60.0 * static_cast<double>(i) / rate);
            left[b * beat + i] += tick;
            right[b * beat + i] += tick;
        }
    }
    Samples samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        if (channels == 1) {
            samples[i] = Clip(left[i] + right[i]);
        } else {
            samples[2 * i] = Clip(2 * left[i]);
            samples[2 * i + 1] = Clip(2 * right[i]);
        }
    }
    return samples;
}
