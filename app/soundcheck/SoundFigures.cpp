#include "SoundFigures.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "BandPowers.h"
#include "DelayEstimate.h"
#include "Resample.h"
#include "SoundDecoding.h"

namespace {

// The critical bands (Hz) the sounds are compared in: from 100 Hz, below
// which an 8-bit sound's offset and rumble lie, to 4.4 kHz, below which MP3
// keeps everything at every bit rate from 16 kbit/s a channel up (LAME's
// low-pass sits higher), so lost treble is not counted as distortion. What
// lies outside them still counts in a frame's power.
constexpr double CriticalBandEdges[] = {100,  200,  300,  400,  510,  630,  770,  920,  1080,
                                        1270, 1480, 1720, 2000, 2320, 2700, 3150, 3700, 4400};
// A frame counts when the louder of the two is no more than this far below
// the input's loudest frame, and above the level of silence (dB).
constexpr double FrameRangeDb = 50;
constexpr double SilenceDb = -70;
// Bands more than this far below their frame's power are taken at that
// level: MP3 lets the noise it hides under louder sound rise there, and
// changes nobody hears should not count.
constexpr double BandRangeDb = 30;
// The largest shift looked for.
constexpr double MaxOffsetSeconds = 0.3;

double FromDb(double db) { return std::pow(10.0, db / 10.0); }
double ToDb(double power) { return 10.0 * std::log10(power); }

// The critical bands that fit the rate, between a band below them and one
// above them up to half the rate.
std::vector<double> BandEdges(int32_t rate) {
    std::vector<double> edges = {0};
    for (const double edge : CriticalBandEdges) {
        if (edge <= 0.45 * rate) edges.push_back(edge);
    }
    edges.push_back(rate / 2.0);
    return edges;
}

// The power of a frame, in all bands or in the critical ones only.
double FramePower(const BandPowers& powers, size_t f) {
    const double* frame = powers.Frame(f);
    return std::accumulate(frame, frame + powers.bands, 0.0);
}
double CriticalPower(const BandPowers& powers, size_t f) {
    const double* frame = powers.Frame(f);
    return std::accumulate(frame + 1, frame + powers.bands - 1, 0.0);
}

// The output's level over the input's in the critical bands; 0 when both
// are silent there.
double LevelDifference(const BandPowers& in, const BandPowers& out) {
    const size_t frames = std::min(in.Frames(), out.Frames());
    double a = 0;
    double b = 0;
    for (size_t f = 0; f < frames; ++f) {
        a += CriticalPower(in, f);
        b += CriticalPower(out, f);
    }
    const double silence = FromDb(SilenceDb) * static_cast<double>(frames);
    return ToDb(std::max(b, silence) / std::max(a, silence));
}

// The mean over the frames that are not silent of the RMS difference of
// their critical band levels in dB, each band floored BandRangeDb below the
// frame's power. The output is first brought to the input's level
// (`levelDb` is its difference): the level has a figure of its own.
double LogSpectralDistance(const BandPowers& in, BandPowers out, double levelDb) {
    for (double& power : out.power) power *= FromDb(-levelDb);
    const size_t frames = std::min(in.Frames(), out.Frames());
    const size_t bands = in.bands - 2;
    double loudest = 0;
    for (size_t f = 0; f < in.Frames(); ++f) loudest = std::max(loudest, FramePower(in, f));
    const double threshold = std::max(loudest * FromDb(-FrameRangeDb), FromDb(SilenceDb));
    double sum = 0;
    size_t counted = 0;
    for (size_t f = 0; f < frames; ++f) {
        const double power = std::max(FramePower(in, f), FramePower(out, f));
        if (power < threshold) continue;
        const double floor = power * FromDb(-BandRangeDb);
        double squares = 0;
        for (size_t band = 1; band <= bands; ++band) {
            const double difference =
                ToDb(std::max(out.Frame(f)[band], floor)) - ToDb(std::max(in.Frame(f)[band], floor));
            squares += difference * difference;
        }
        sum += std::sqrt(squares / static_cast<double>(bands));
        ++counted;
    }
    return counted > 0 ? sum / static_cast<double>(counted) : 0.0;
}

void ToRate(DecodedSound& sound, int32_t rate) {
    for (std::vector<float>& channel : sound.channels) channel = Resample(channel, sound.rate, rate);
    sound.rate = rate;
}

std::vector<float> MonoMix(const std::vector<std::vector<float>>& channels) {
    if (channels.size() == 1) return channels.front();
    std::vector<float> mix(channels[0].size());
    for (size_t i = 0; i < mix.size(); ++i) mix[i] = 0.5f * (channels[0][i] + channels[1][i]);
    return mix;
}

}  // namespace

SoundFigures CompareSounds(DecodedSound in, DecodedSound out) {
    SoundFigures figures;
    figures.rate = std::min(in.rate, out.rate);
    figures.lengthMs =
        1000.0 * (static_cast<double>(out.Length()) / out.rate - static_cast<double>(in.Length()) / in.rate);

    // In place: a sound may take hundreds of megabytes.
    ToRate(in, figures.rate);
    ToRate(out, figures.rate);
    std::vector<std::vector<float>>& a = in.channels;
    std::vector<std::vector<float>>& b = out.channels;
    if (a.size() != 2 || b.size() != 2) {
        a = {MonoMix(a)};
        b = {MonoMix(b)};
    }
    const auto maxLag = static_cast<int64_t>(MaxOffsetSeconds * figures.rate);
    const int64_t offset =
        a.size() == 1 ? EstimateOffset(a[0], b[0], maxLag) : EstimateOffset(MonoMix(a), MonoMix(b), maxLag);
    figures.offsetMs = 1000.0 * static_cast<double>(offset) / figures.rate;

    // The stretch both cover once the output is shifted back by the offset.
    const size_t inFrom = offset < 0 ? static_cast<size_t>(-offset) : 0;
    const size_t outFrom = offset > 0 ? static_cast<size_t>(offset) : 0;
    const size_t inLength = a[0].size() > inFrom ? a[0].size() - inFrom : 0;
    const size_t outLength = b[0].size() > outFrom ? b[0].size() - outFrom : 0;
    const size_t span = std::min(inLength, outLength);
    const std::vector<double> edges = BandEdges(figures.rate);
    for (size_t c = 0; c < a.size(); ++c) {
        const BandPowers in = BandPowersOf(a[c], inFrom, span, figures.rate, edges);
        const BandPowers out = BandPowersOf(b[c], outFrom, span, figures.rate, edges);
        const double level = LevelDifference(in, out);
        if (std::abs(level) > std::abs(figures.levelDb)) figures.levelDb = level;
        const double distortion = LogSpectralDistance(in, out, level);
        figures.distortionDb = std::max(figures.distortionDb, distortion);
    }
    return figures;
}
