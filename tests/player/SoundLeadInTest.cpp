// MP3 sounds as the player plays them: from the samples their seek names on,
// so that a sound starts with the frame that starts it. A tone that starts
// after a stretch of silence is encoded with LAME, whose delay the seek
// stores, and must start as far into what the player plays as into what was
// encoded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "MoviePlayer.h"
#include "MovieSounds.h"
#include "SoundFixtures.h"

namespace {

constexpr uint16_t DefineSoundCode = 14, SoundStreamHead2Code = 45, SoundStreamBlockCode = 19, ShowFrameCode = 1;

// Samples of silence before the tone, and of the whole sound, at its rate.
constexpr size_t Silence = 1000;
constexpr size_t Length = 6000;

Samples ToneAfterSilence(int32_t rate) {
    Samples samples(Silence, 0);
    const Samples tone = SineTone(440, rate, 1, Length - Silence);
    samples.insert(samples.end(), tone.begin(), tone.end());
    return samples;
}

// The output sample of the left channel at which the tone starts: the first
// at a quarter of its amplitude.
size_t Onset(const MovieSounds::Pcm& pcm) {
    for (size_t i = 0; i * 2 < pcm.size(); ++i)
        if (std::abs(pcm[i * 2]) >= 3000) return i;
    return pcm.size();
}

// The tone starts within half a millisecond of where it was encoded, in a
// definition and in a stream, and a jump to any frame of the stream starts
// where that frame's share of the sound starts.
TEST(SoundLeadIn, Mp3SoundsStartAfterTheSamplesTheirSeekNames) {
    for (int32_t rate : {44100, 22050, 11025}) {
        SCOPED_TRACE(rate);
        int32_t delay = 0;
        const Bytes mp3 = Mp3Frames(ToneAfterSilence(rate), rate, 1, rate == 44100 ? 128000 : 32000, &delay);
        ASSERT_GT(delay, 0);
        const uint8_t flags = SoundFlags(2, rate == 44100 ? 3 : rate == 22050 ? 2 : 1, 1, 0);
        // Sound 1 of the whole length, and a stream of a block a frame at
        // 12 frames a second.
        const double perFrame = rate / 12.0;
        const auto frames = static_cast<size_t>(std::ceil(Length / perFrame));
        Bytes tags = Cat({TagRecord(DefineSoundCode,
                                    DefineSoundBody(1, flags, Length, Cat({U16(static_cast<uint16_t>(delay)), mp3}))),
                          TagRecord(SoundStreamHead2Code, StreamHeadBody(flags, static_cast<uint16_t>(perFrame)))});
        for (const Bytes& block : Mp3StreamBlocks(mp3, delay, perFrame, frames, static_cast<int16_t>(delay)))
            tags = Cat({tags, TagRecord(SoundStreamBlockCode, block), TagRecord(ShowFrameCode, {})});
        MoviePlayer player;
        ASSERT_TRUE(player.Load(MovieImage(8, tags)));
        MovieSounds sounds;
        sounds.Read(*player.Document());

        const size_t scale = static_cast<size_t>(MovieSounds::OutputRate / rate);  // output samples a sample
        const MovieSounds::Pcm* sound = sounds.Sound(1);
        ASSERT_NE(sound, nullptr);
        EXPECT_NEAR(Onset(*sound), Silence * scale, 22);
        // The definition plays its declared count, not the encoder's padding.
        EXPECT_EQ(sound->size(), 2 * Length * scale);
        ASSERT_EQ(sounds.StreamStartOf(1), 0);
        EXPECT_NEAR(Onset(sounds.Stream()), Silence * scale, 22);
        for (size_t k = 1; k <= frames; ++k)
            EXPECT_EQ(sounds.StreamStartOf(static_cast<int>(k)),
                      static_cast<int64_t>((k - 1) * MovieSounds::OutputRate / 12))
                << k;
    }
}

}  // namespace
