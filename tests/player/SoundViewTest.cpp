// The sounds of a movie as the player plays them: event sounds and the
// streaming sound decoded to the output rate, what each frame starts or
// stops, and the mix of one stretch of output.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CorpusFiles.h"
#include "MoviePlayer.h"
#include "MovieSounds.h"
#include "PassRoundTrip.h"
#include "SoundPlayback.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Tag(Bytes& movie, int code, const Bytes& body) {
    const auto header = static_cast<uint16_t>(code << 6 | 0x3F);
    for (int byte : {header & 0xFF, header >> 8}) movie.push_back(static_cast<uint8_t>(byte));
    for (int i = 0; i < 4; ++i) movie.push_back(static_cast<uint8_t>(body.size() >> (8 * i)));
    movie.insert(movie.end(), body.begin(), body.end());
}

// `count` 16-bit little-endian samples of `value`.
Bytes Samples(int count, int16_t value) {
    Bytes bytes;
    for (int i = 0; i < count; ++i)
        for (int byte : {value & 0xFF, (value >> 8) & 0xFF}) bytes.push_back(static_cast<uint8_t>(byte));
    return bytes;
}

// Sound format: uncompressed little-endian, 11025 Hz, 16-bit, mono.
constexpr uint8_t Format = 3 << 4 | 1 << 2 | 1 << 1;
constexpr uint8_t SyncStop = 0x20, NoMultiple = 0x10, HasLoops = 0x04;

// Frame 1 starts sound 1 (10 samples of 1000) and streams 10 samples of
// 100; frame 2 streams 10 samples of 200 and starts sound 1 with `flags`
// (two loops when they ask for loops); frame 3 has no block.
Bytes SoundMovie(uint8_t flags) {
    Bytes movie = {'F', 'W', 'S', 6, 0, 0, 0, 0, 0x00, 0x00, 12, 3, 0};
    Bytes sound = {1, 0, Format, 10, 0, 0, 0};
    for (uint8_t byte : Samples(10, 1000)) sound.push_back(byte);
    Tag(movie, 14, sound);
    Tag(movie, 18, {Format, Format, 10, 0});
    Tag(movie, 15, {1, 0, 0});
    Tag(movie, 19, Samples(10, 100));
    Tag(movie, 1, {});
    Bytes start = {1, 0, flags};
    if (flags & HasLoops) start.insert(start.end(), {2, 0});
    Tag(movie, 15, start);
    Tag(movie, 19, Samples(10, 200));
    Tag(movie, 1, {});
    Tag(movie, 1, {});
    Tag(movie, 0, {});
    for (int i = 0; i < 4; ++i) movie[4 + i] = static_cast<uint8_t>(movie.size() >> (8 * i));
    return movie;
}

std::shared_ptr<MovieSounds> Read(const Bytes& bytes) {
    MoviePlayer player;
    EXPECT_TRUE(player.Load(bytes));
    auto sounds = std::make_shared<MovieSounds>();
    sounds->Read(*player.Document());
    return sounds;
}

// The left channel of `frames` samples of the mix.
std::vector<int> Left(SoundMixer& mixer, size_t frames) {
    std::vector<int16_t> out(frames * 2);
    mixer.Mix(out.data(), frames);
    std::vector<int> left;
    for (size_t i = 0; i < frames; ++i) left.push_back(out[i * 2]);
    return left;
}

std::vector<int> Runs(std::initializer_list<std::pair<size_t, int>> runs) {
    std::vector<int> samples;
    for (auto [count, value] : runs) samples.insert(samples.end(), count, value);
    return samples;
}

TEST(SoundViewTest, SoundsAreDecodedToTheOutputRateWithTheirFrames) {
    const auto sounds = Read(SoundMovie(SyncStop));
    // 10 samples at 11025 Hz are 40 at 44100 Hz, on both channels.
    ASSERT_NE(sounds->Sound(1), nullptr);
    EXPECT_EQ(*sounds->Sound(1), std::vector<int16_t>(80, 1000));
    EXPECT_EQ(sounds->Sound(2), nullptr);
    MoviePlayer player;
    ASSERT_TRUE(player.Load(SoundMovie(SyncStop)));
    std::vector<SoundStart> starts = player.TakeSoundStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_FALSE(starts[0].stop);
    player.Step();
    starts = player.TakeSoundStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(starts[0].stop);
    player.Step();
    EXPECT_TRUE(player.TakeSoundStarts().empty());
    EXPECT_EQ(sounds->Stream().size(), 160u);
    EXPECT_EQ(sounds->StreamStartOf(1), 0);
    EXPECT_EQ(sounds->StreamStartOf(2), 40);
    EXPECT_EQ(sounds->StreamStartOf(3), -1);
}

TEST(SoundViewTest, MixFollowsTheFramesEntered) {
    // The stream of frames 1 and 2, resampled linearly across the blocks'
    // seam, then silence.
    const std::vector<int> stream = Runs({{37, 100}, {1, 125}, {1, 150}, {1, 175}, {40, 200}, {10, 0}});
    struct Case {
        uint8_t flags;
        std::vector<int> events;  // after entering frames 1 and 2 at once
    } cases[] = {
        // Stopped by frame 2.
        {SyncStop, Runs({{90, 0}})},
        // Not started again while it plays.
        {NoMultiple, Runs({{40, 1000}, {50, 0}})},
        // Started again: two at once, the second twice over.
        {HasLoops, Runs({{40, 2000}, {40, 1000}, {10, 0}})},
    };
    for (const Case& c : cases) {
        SoundMixer mixer;
        MoviePlayer player;
        ASSERT_TRUE(player.Load(SoundMovie(c.flags)));
        mixer.SetSounds(Read(SoundMovie(c.flags)));
        mixer.Start(player.TakeSoundStarts());
        mixer.EnterFrame(1, 12);
        player.Step();
        mixer.Start(player.TakeSoundStarts());
        mixer.EnterFrame(2, 12);
        std::vector<int> expected = stream;
        for (size_t i = 0; i < expected.size(); ++i) expected[i] += c.events[i];
        EXPECT_EQ(Left(mixer, 90), expected) << int(c.flags);
        EXPECT_TRUE(mixer.Silent());
    }
}

TEST(SoundViewTest, StreamKeepsInStepAndClearSilences) {
    SoundMixer mixer;
    mixer.SetSounds(Read(SoundMovie(SyncStop)));
    mixer.EnterFrame(2, 12);
    // Started at frame 2's block; a frame within two frames' time of where
    // the stream is does not move it, a frame further away does.
    EXPECT_EQ(Left(mixer, 20), Runs({{20, 200}}));
    mixer.EnterFrame(2, 12);
    EXPECT_EQ(Left(mixer, 5), Runs({{5, 200}}));
    mixer.EnterFrame(1, 12000);
    EXPECT_EQ(Left(mixer, 5), Runs({{5, 100}}));
    mixer.Clear();
    EXPECT_TRUE(mixer.Silent());
    EXPECT_EQ(Left(mixer, 3), Runs({{3, 0}}));
}

TEST(SoundViewTest, DamagedSoundsStaySilent) {
    Bytes movie = SoundMovie(0);
    // The sound's declared format turns to a rate code no decoder takes,
    // and the stream loses its blocks' bytes.
    movie[13 + 6 + 2] = 3 << 4;
    movie.resize(movie.size() - 30);
    const auto sounds = Read(movie);
    EXPECT_EQ(sounds->Sound(1), nullptr);
    SoundMixer mixer;
    mixer.SetSounds(sounds);
    for (int frame = 0; frame < 5; ++frame) mixer.EnterFrame(frame, 0);
    Left(mixer, 50);
}

// Every corpus movie with sounds (a sample in the sanitizer build) decodes
// them within the bound and plays and steps back through its first frames.
TEST(SoundViewTest, CorpusMoviesPlayTheirSoundsWithinBounds) {
    const auto files = CorpusFilesWithTags({"DefineSound", "StartSound", "SoundStreamBlock"});
    if (files.empty()) GTEST_SKIP() << "no corpus on this machine";
    int withSound = 0;
    for (size_t i = 0; i < files.size(); i += static_cast<size_t>(CorpusSampleStride())) {
        SCOPED_TRACE(files[i].name);
        MoviePlayer player;
        if (!player.Load(ReadWholeFile(files[i].path))) continue;
        MovieSounds sounds;
        sounds.Read(*player.Document());
        size_t samples = sounds.Stream().size();
        for (int id = 0; id <= 0xFFFF; ++id)
            if (const MovieSounds::Pcm* pcm = sounds.Sound(static_cast<uint16_t>(id))) samples += pcm->size();
        EXPECT_LE(samples, MovieSounds::MaxSamples);
        withSound += sounds.Empty() ? 0 : 1;
        SoundMixer mixer;
        mixer.SetSounds(std::make_shared<MovieSounds>(std::move(sounds)));
        std::vector<int16_t> out(2 * 4096);
        for (int frame = 1; frame <= std::min(player.FrameCount(), 40); ++frame) {
            player.Step();
            mixer.Start(player.TakeSoundStarts());
            mixer.EnterFrame(player.TimelineFrame(), player.FrameRate());
            mixer.Mix(out.data(), 4096);
        }
        player.GoToFrame(5);
        EXPECT_EQ(player.Frame(), 5);
    }
    EXPECT_GT(withSound, 0);
}

}  // namespace
