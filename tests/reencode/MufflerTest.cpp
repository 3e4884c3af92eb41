// Event sounds: when they are re-encoded, what the new DefineSound holds, and
// the sounds that are left as they were.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ClassIds.h"
#include "MovieBytes.h"
#include "Mp3Header.h"
#include "Muffler.h"
#include "SoundFixtures.h"
#include "SoundTags.h"
#include "WorkerPool.h"

namespace {

// The loosest limits the tests use: stereo, 44100 Hz with rate code 3, and 128 kbit/s. A case that
// leaves its limits empty gets these.
struct Limits {
    int32_t channels = 2;
    int32_t rate = 44100;
    int32_t rateCode = 3;
    int32_t bitRate = 128000;
};

// The fields of a DefineSound as stored: format code, rate code, 16-bit flag, stereo flag, sample
// count and the sound data bytes.
struct EventSound {
    int format, rateCode, sixteenBit, stereo;
    uint32_t count;
    Bytes data;
};

// A movie holding the sounds, read as the driver reads it.
struct SoundMovie {
    explicit SoundMovie(const std::vector<EventSound>& sounds) {
        Bytes tags;
        // Sounds get ids from 1 upward, so sounds[i] has id i + 1. The log lines name sounds by
        // these ids.
        uint16_t id = 1;
        for (const EventSound& s : sounds) {
            const uint8_t flags = SoundFlags(s.format, s.rateCode, s.sixteenBit, s.stereo);
            tags = Cat({tags, TagRecord(14, DefineSoundBody(id++, flags, s.count, s.data))});
        }
        document.m_ParseActions = false;
        EXPECT_TRUE(ReadMovie(MovieImage(8, tags), document, sink).read);
        // A snapshot of the movie as read, before any processing; Unchanged compares against it.
        original = WriteUncompressed(document);
    }
    void Run(const Limits& limits, WorkerPool* workers = nullptr) {
        // Each run builds a fresh muffler that carries only the limits and the optional worker
        // pool.
        CMuffler muffler;
        muffler.m_pSWF = &document;
        muffler.m_pWorkers = workers;
        muffler.m_MaxChannels = limits.channels;
        muffler.m_MaxRate = limits.rate;
        muffler.m_MaxRateCode = limits.rateCode;
        muffler.m_MaxBitRate = limits.bitRate;
        muffler.ProcessEventSound();
    }
    // Returns the index-th DefineSound, counting only DefineSound tags. Throws out_of_range when
    // there are fewer.
    CDefineSoundTag& Sound(int index) {
        int seen = 0;
        for (int i = 0; i < document.m_pTags->GetSize(); ++i) {
            auto* tag = document.m_pTags->GetAt(i);
            if (tag->GetClassID() == ClassId::CDefineSoundTag && seen++ == index)
                return *static_cast<CDefineSoundTag*>(tag);
        }
        throw std::out_of_range("no such sound");
    }
    bool Unchanged() { return WriteUncompressed(document) == original; }

    RecordingSink sink;
    CSWF document{nullptr, NoItemStyle, false};
    Bytes original;
};

const CSoundParametersItem& ParametersOf(CDefineSoundTag& tag) { return *tag.m_pAudioData->m_pSoundParameters; }
Bytes DataOf(CDefineSoundTag& tag) { return Contents(*tag.m_pAudioData->m_pSoundData->m_pData->GetData()); }
// The data starts with a 16-bit seek count, low byte first, followed by the MP3 frames that
// FramesOf returns.
int16_t SeekOf(const Bytes& data) { return static_cast<int16_t>(data[0] | data[1] << 8); }
Bytes FramesOf(const Bytes& data) { return Bytes(data.begin() + 2, data.end()); }

// Holds the first frame's header and the total of all frames' sample counts.
struct FrameRun {
    Mp3Format first;
    size_t samples = 0;
};
// Checks that the frames lie one after the other up to the last byte.
FrameRun CheckFrames(const Bytes& mp3) {
    FrameRun run;
    size_t offset = 0;
    // Walks from header to header by frame length. A missing or refused header fails the test and
    // stops the walk. The final offset must equal the size, so no partial frame may trail.
    while (offset < mp3.size()) {
        Mp3Format format;
        if (offset + 4 > mp3.size() || !ParseMp3Header(mp3.data() + offset, format)) {
            ADD_FAILURE() << "no frame header at " << offset;
            break;
        }
        if (offset == 0) run.first = format;
        run.samples += static_cast<size_t>(format.m_FrameSamples);
        offset += static_cast<size_t>(format.m_FrameLength);
    }
    EXPECT_EQ(offset, mp3.size());
    return run;
}

// Every source format becomes MP3 frames that decode to the source's length
// (from the seek on) and pitch; LAME's tail is flushed into the last frames.
TEST(EventSound, EverySourceFormatBecomesMp3OfTheSameLengthAndPitch) {
    const Samples tone11 = SineTone(440, 11025, 1, 11025);
    const Samples tone22 = SineTone(440, 22050, 2, 22050);
    const Samples tone44 = SineTone(440, 44100, 1, 44100);
    const Samples adpcm = SineTone(440, 22050, 1, 4096);
    const Samples mp3Source = SineTone(440, 44100, 2, 44100);
    struct Case {
        const char* name;
        EventSound sound;
        int32_t rate;
        int channels;
    };
    // Format codes follow DefineSound: 0 and 3 uncompressed (3 little-endian), 1 ADPCM and 2 MP3.
    // The MP3 source, at 192 kbit/s, is above the 32 kbit/s limit used below, so every case is
    // re-encoded.
    const Case cases[] = {
        {"8-bit", {0, 1, 0, 0, 11025, Pcm8Bytes(tone11)}, 11025, 1},
        {"16-bit little-endian", {3, 2, 1, 1, 22050, Pcm16Bytes(tone22)}, 22050, 2},
        {"16-bit", {0, 3, 1, 0, 44100, Pcm16Bytes(tone44)}, 44100, 1},
        {"ADPCM", {1, 2, 1, 0, 4096, AdpcmPacket(adpcm, 22050, 1)}, 22050, 1},
        {"MP3", {2, 3, 1, 1, 44100, Cat({U16(576 + 529), Mp3Frames(mp3Source, 44100, 2, 192000)})}, 44100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundMovie movie({c.sound});
        movie.Run({2, 44100, 3, 32000});
        CDefineSoundTag& tag = movie.Sound(0);
        const CSoundParametersItem& parameters = ParametersOf(tag);
        ASSERT_EQ(parameters.m_SoundFormat, SoundFormatMP3);
        EXPECT_EQ(parameters.m_SoundSize, 1);
        // SoundType is 0 for mono and 1 for stereo.
        EXPECT_EQ(parameters.m_SoundType, c.channels - 1);
        // The rate is kept, so the sample count stays the source's count.
        EXPECT_EQ(parameters.m_SampleCount, c.sound.count);

        const Bytes data = DataOf(tag);
        const int16_t seek = SeekOf(data);
        EXPECT_EQ(seek, 576 + 529);
        const FrameRun frames = CheckFrames(FramesOf(data));
        EXPECT_EQ(frames.first.m_OutRate, c.rate);
        EXPECT_EQ(frames.first.m_BitRate, 32000);
        // Every sample is in the frames, and at most one frame more.
        const size_t expected = seek + c.sound.count;
        EXPECT_GE(frames.samples, expected);
        EXPECT_LT(frames.samples, expected + frames.first.m_FrameSamples);
        const DecodedMp3 decoded = ReferenceMp3(FramesOf(data));
        ASSERT_EQ(decoded.channels, c.channels);
        // The pitch is measured past the seek, 200 samples in from each end.
        EXPECT_NEAR(MeasuredPitch(decoded.samples, c.channels, c.rate, seek + 200, seek + c.sound.count - 200), 440, 4);
    }
}

// A sound brought down in rate and channels: its count is its length at the
// new rate.
TEST(EventSound, ALowerRateAndChannelCountAreTheNewFormat) {
    const Samples tone = SineTone(440, 44100, 2, 4096);
    SoundMovie movie({{1, 3, 1, 1, 4096, AdpcmPacket(tone, 44100, 2)}});
    // Limited to mono at 22050 Hz, the 4096-sample 44.1 kHz stereo sound becomes 2048 mono samples
    // with rate code 2.
    movie.Run({1, 22050, 2, 32000});
    CDefineSoundTag& tag = movie.Sound(0);
    const CSoundParametersItem& parameters = ParametersOf(tag);
    EXPECT_EQ(parameters.m_SoundFormat, SoundFormatMP3);
    EXPECT_EQ(parameters.m_SoundRate, 2);
    EXPECT_EQ(parameters.m_SoundType, 0);
    EXPECT_EQ(parameters.m_SampleCount, 2048u);
    const Bytes data = DataOf(tag);
    EXPECT_EQ(SeekOf(data), 576 + 529);
    const FrameRun frames = CheckFrames(FramesOf(data));
    EXPECT_EQ(frames.first.m_OutRate, 22050);
    EXPECT_EQ(frames.first.m_OutChannels, 1);
    EXPECT_EQ(frames.first.m_BitRate, 32000);
    EXPECT_GE(frames.samples, 576 + 529 + 2048u);
}

TEST(EventSound, AnMp3SoundIsReencodedOnlyAboveALimit) {
    const Bytes mp3 = Cat({U16(576 + 529), Mp3Frames(SineTone(440, 22050, 1, 22050), 22050, 1, 32000)});
    SoundMovie within({{2, 2, 1, 0, 22050, mp3}});
    // A 32 kbit/s MP3 at 22050 Hz is within a 128 kbit/s limit and stays byte for byte as it was.
    within.Run({2, 44100, 3, 128000});
    EXPECT_TRUE(within.Unchanged());

    SoundMovie above({{2, 2, 1, 0, 22050, mp3}});
    // With a 24 kbit/s limit, the sound is re-encoded at 24 kbit/s, keeping its rate, channels and
    // count.
    above.Run({2, 44100, 3, 24000});
    CDefineSoundTag& tag = above.Sound(0);
    EXPECT_EQ(ParametersOf(tag).m_SoundRate, 2);
    EXPECT_EQ(ParametersOf(tag).m_SoundType, 0);
    EXPECT_EQ(ParametersOf(tag).m_SampleCount, 22050u);
    const FrameRun frames = CheckFrames(FramesOf(DataOf(tag)));
    EXPECT_EQ(frames.first.m_BitRate, 24000);
    EXPECT_EQ(frames.first.m_OutRate, 22050);
    // At most one 576-sample frame beyond seek plus count: 1105 + 22050 + 576.
    EXPECT_LT(frames.samples, 576 + 529 + 22050u + 576);
}

// Each sound left as it was gets one line in the movie's log that says why.
TEST(EventSound, WhatCannotBeDecodedEncodedOrMadeSmallerIsLeftAsItWasAndLogged) {
    const Bytes pcm = Pcm16Bytes(SineTone(440, 22050, 1, 2000));
    const Bytes mp3 = Mp3Frames(SineTone(440, 22050, 1, 2000), 22050, 1, 32000);
    // 2-bit ADPCM at 11 kHz is 22 kbit/s: smaller than any MP3 LAME writes
    // at that rate within a 128 kbit/s limit.
    Bytes adpcm2 = Bytes(2800, 0x5A);
    // The first two bits of ADPCM data hold the code size. Clearing the first byte selects the
    // 2-bit size the comment above describes.
    adpcm2[0] = 0x00;
    struct Case {
        const char* name;
        EventSound sound;
        Limits limits;
        const char* reason;
    };
    // Codes 6, 8 and 11 are Nellymoser, G.711 mu-law and Speex. Rate code 0 is 5.5 kHz. The 8
    // kbit/s limit pushes the undecodable MP3 toward re-encoding. The "bigger MP3" reason is
    // matched only as a prefix, because the sizes follow it.
    const Case cases[] = {
        {"5.5 kHz", {3, 0, 1, 0, 2000, pcm}, {}, "5.5 kHz sounds are not decoded"},
        {"Nellymoser", {6, 2, 1, 0, 2000, pcm}, {}, "Nellymoser sounds are not decoded"},
        {"G.711", {8, 1, 1, 0, 2000, pcm}, {}, "G.711 mu-law sounds are not decoded"},
        {"Speex", {11, 1, 1, 0, 2000, pcm}, {}, "Speex sounds are not decoded"},
        {"a rate MP3 does not have",
         {3, 2, 1, 0, 2000, pcm},
         {2, 5500, 0, 32000},
         "the MP3 encoder refused 5500 Hz, mono, 32 kbit/s"},
        {"no samples", {3, 2, 1, 0, 2000, {}}, {}, "it holds no samples"},
        {"no MP3 frame in the first 256 bytes",
         {2, 2, 1, 0, 2000, Cat({U16(0), Bytes(300, 0), mp3})},
         {2, 44100, 3, 8000},
         "its samples do not decode"},
        {"MP3 within every limit", {2, 2, 1, 0, 2000, Cat({U16(0), mp3})}, {}, "it is MP3 within the limits already"},
        {"a bigger MP3", {1, 1, 1, 0, 11000, adpcm2}, {}, "as MP3 it would take "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundMovie movie({c.sound});
        movie.Run(c.limits);
        EXPECT_TRUE(movie.Unchanged());
        ASSERT_EQ(movie.sink.strings.size(), 1u);
        // rfind(prefix, 0) == 0 is a starts-with test.
        EXPECT_EQ(movie.sink.strings[0].rfind(std::string("Sound 1 left as it was: ") + c.reason, 0), 0u)
            << movie.sink.strings[0];
    }
}

// Sounds re-encoded and sounds left as they were, taken on four threads:
// the movie and its log, a line for each sound left, in the sounds' order,
// are those of one thread.
TEST(EventSound, FourThreadsWriteTheMovieAndTheLogOfOneThread) {
    const Bytes pcm = Pcm16Bytes(SineTone(440, 22050, 1, 4000));
    // Two of the five kinds are re-encoded and three are left. Four copies make 20 sounds and 12
    // log lines. The first sound left is id 2, the Nellymoser, and the last is id 20, the fourth
    // 5.5 kHz copy.
    const std::vector<EventSound> kinds = {
        {3, 2, 1, 0, 4000, pcm},  // re-encoded
        {6, 2, 1, 0, 4000, pcm},  // Nellymoser: left
        {3, 3, 1, 0, 2000, pcm},  // re-encoded
        {3, 2, 1, 0, 4000, {}},   // no samples: left
        {3, 0, 1, 0, 4000, pcm},  // 5.5 kHz: left
    };
    std::vector<EventSound> sounds;
    for (int copy = 0; copy < 4; ++copy) sounds.insert(sounds.end(), kinds.begin(), kinds.end());
    // Each run reads a fresh movie from the same sounds, so the single-thread and four-thread runs
    // start from equal bytes.
    auto run = [&](unsigned threads) {
        auto movie = std::make_unique<SoundMovie>(sounds);
        WorkerPool workers(threads);
        movie->Run({1, 22050, 2, 32000}, &workers);
        return movie;
    };
    const auto alone = run(1);
    ASSERT_EQ(alone->sink.strings.size(), 12u);
    EXPECT_EQ(alone->sink.strings[0].rfind("Sound 2 left as it was: ", 0), 0u) << alone->sink.strings[0];
    EXPECT_EQ(alone->sink.strings[11].rfind("Sound 20 left as it was: ", 0), 0u) << alone->sink.strings[11];
    EXPECT_EQ(ParametersOf(alone->Sound(0)).m_SoundFormat, SoundFormatMP3);
    const auto shared = run(4);
    // The log lines and the written movie must match the single-thread run exactly, order
    // included.
    EXPECT_EQ(shared->sink.strings, alone->sink.strings);
    EXPECT_TRUE(WriteUncompressed(shared->document) == WriteUncompressed(alone->document));
}

TEST(EventSound, EachSoundHoldsOnlyItsOwnFrames) {
    const Samples longTone = SineTone(440, 22050, 1, 22050);
    const Samples shortTone = SineTone(880, 22050, 1, 3000);
    // Two sounds of different length and pitch go through one run. Each must decode to its own
    // pitch and be no longer than its own count allows.
    SoundMovie movie({{3, 2, 1, 0, 22050, Pcm16Bytes(longTone)}, {3, 2, 1, 0, 3000, Pcm16Bytes(shortTone)}});
    movie.Run({1, 44100, 3, 32000});
    for (const auto& [index, count, pitch] : {std::tuple{0, 22050u, 440.0}, std::tuple{1, 3000u, 880.0}}) {
        const Bytes data = DataOf(movie.Sound(index));
        const FrameRun frames = CheckFrames(FramesOf(data));
        EXPECT_LT(frames.samples, 576 + 529 + count + 576) << index;
        const DecodedMp3 decoded = ReferenceMp3(FramesOf(data));
        // 1105 is the 576 + 529 seek; the pitch window skips 100 samples beyond it at each end.
        EXPECT_NEAR(MeasuredPitch(decoded.samples, 1, 22050, 1105 + 100, 1105 + count - 100), pitch, 4) << index;
    }
}

TEST(EventSound, TheOutputFormatFollowsTheLimits) {
    struct Case {
        const char* name;
        int format, rateCode, stereo;
        int32_t sourceBitRate, sourceRate;
        Limits limits;
        bool reencode;
        int32_t channels, rate, rateCode2, bitRate;
    };
    // The 48 kHz case is capped at 44100 Hz with rate code 3 and keeps its 32 kbit/s. The
    // rate-code case declares 44 kHz stereo at twice that rate, against a rate-code limit of 7,
    // and comes out as 44100 Hz with code 3.
    const Case cases[] = {
        {"MP3 within every limit", 2, 2, 0, 32000, 22050, {2, 44100, 3, 128000}, false, 1, 22050, 2, 32000},
        {"MP3 above the bit rate", 2, 2, 0, 32000, 22050, {2, 44100, 3, 24000}, true, 1, 22050, 2, 24000},
        {"ADPCM, always", 1, 3, 1, 0, 44100, {1, 22050, 2, 32000}, true, 1, 22050, 2, 32000},
        {"an MP3 rate above the limit", 2, 1, 0, 32000, 48000, {2, 44100, 3, 128000}, true, 1, 44100, 3, 32000},
        {"a rate code that does not fit the format",
         0,
         3,
         1,
         0,
         44100 * 2,
         {2, 44100, 7, 128000},
         true,
         2,
         44100,
         3,
         128000},
        {"5.5 kHz", 3, 0, 0, 0, 5512, {}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSoundParametersItem parameters;
        SetParameters(parameters, c.format, c.rateCode, 1, c.stereo);
        CMuffler muffler;
        muffler.m_MaxChannels = c.limits.channels;
        muffler.m_MaxRate = c.limits.rate;
        muffler.m_MaxRateCode = c.limits.rateCode;
        muffler.m_MaxBitRate = c.limits.bitRate;
        // The channel count passed in is the stereo flag plus one.
        EXPECT_EQ(muffler.DeriveRealParamaters(parameters, c.sourceBitRate, c.sourceRate, c.stereo + 1), c.reencode);
        // A case that expects rate 0 checks only the returned decision.
        if (c.rate == 0) continue;
        EXPECT_EQ(muffler.m_Channels, c.channels);
        EXPECT_EQ(muffler.m_Rate, c.rate);
        EXPECT_EQ(muffler.m_RateCode, c.rateCode2);
        EXPECT_EQ(muffler.m_BitRate, c.bitRate);
    }
}

}  // namespace
