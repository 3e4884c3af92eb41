// The four figures on sounds changed in known ways, without a codec between.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Resample.h"
#include "SoundDecoding.h"
#include "SoundFigures.h"
#include "SoundSignals.h"

namespace {

using Channel = std::vector<float>;

Channel Floats(const Samples& samples, int channels, int channel) {
    Channel floats;
    for (size_t i = static_cast<size_t>(channel); i < samples.size(); i += static_cast<size_t>(channels))
        floats.push_back(static_cast<float>(samples[i] / 32768.0));
    return floats;
}

DecodedSound Sound(int32_t rate, std::vector<Channel> channels) {
    DecodedSound sound;
    sound.rate = rate;
    sound.channels = std::move(channels);
    return sound;
}

// `count` samples later, the same length.
Channel Delayed(const Channel& channel, long count) {
    Channel delayed(channel.size(), 0.0f);
    for (size_t i = 0; i < channel.size(); ++i) {
        const long from = static_cast<long>(i) - count;
        if (from >= 0 && from < static_cast<long>(channel.size())) delayed[i] = channel[static_cast<size_t>(from)];
    }
    return delayed;
}

TEST(SoundFigures, ShiftsLevelsRatesAndChannelsAreMeasured) {
    constexpr int32_t Rate = 22050;
    const Samples stereo = MusicLike(Rate, 2, Rate);
    const Channel left = Floats(stereo, 2, 0);
    const Channel right = Floats(stereo, 2, 1);
    Channel mix(left.size());
    for (size_t i = 0; i < mix.size(); ++i) mix[i] = 0.5f * (left[i] + right[i]);
    Channel halved = mix;
    for (float& sample : halved) sample *= 0.5f;
    // Every second sample: the sound an octave up, in half the time.
    Channel octave;
    for (size_t i = 0; i < mix.size(); i += 2) octave.push_back(mix[i]);

    struct Case {
        const char* name;
        DecodedSound in;
        DecodedSound out;
        int32_t rate;
        double lengthMs, levelDb, offsetMs;
        bool distorted;
    };
    const Case cases[] = {
        {"the same", Sound(Rate, {mix}), Sound(Rate, {mix}), Rate, 0, 0, 0, false},
        {"100 samples later", Sound(Rate, {mix}), Sound(Rate, {Delayed(mix, 100)}), Rate, 0, 0, 100000.0 / Rate, false},
        {"300 samples sooner", Sound(Rate, {mix}), Sound(Rate, {Delayed(mix, -300)}), Rate, 0, 0, -300000.0 / Rate,
         false},
        {"half as loud", Sound(Rate, {mix}), Sound(Rate, {halved}), Rate, 0, -6.02, 0, false},
        {"at twice the rate", Sound(Rate, {mix}), Sound(2 * Rate, {Resample(mix, Rate, 2 * Rate)}), Rate, 0, 0, 0,
         false},
        {"stereo mixed down to mono", Sound(Rate, {left, right}), Sound(Rate, {mix}), Rate, 0, 0, 0, false},
        {"played an octave up", Sound(Rate, {mix}), Sound(Rate, {octave}), Rate, -500, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundFigures figures = CompareSounds(c.in, c.out);
        EXPECT_EQ(figures.rate, c.rate);
        EXPECT_NEAR(figures.lengthMs, c.lengthMs, 0.1);
        if (c.distorted) {
            EXPECT_GT(figures.distortionDb, 8.0);
        } else {
            EXPECT_NEAR(figures.offsetMs, c.offsetMs, 1000.0 / Rate);
            EXPECT_NEAR(figures.levelDb, c.levelDb, 0.05);
            EXPECT_LT(figures.distortionDb, 0.5);
        }
    }
}

}  // namespace
