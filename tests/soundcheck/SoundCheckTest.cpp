// The sound check over movies made in the test: sounds re-encoded right
// are within the bounds, sounds written at a wrong rate, with a wrong
// channel count or a shifted delay are outside them, and movies whose sounds
// cannot be measured are reported so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "LameEncoder.h"
#include "MovieBytes.h"
#include "Mp3Header.h"
#include "Muffler.h"
#include "SoundCheck.h"
#include "SoundPipeline.h"
#include "SoundSignals.h"
#include "SoundTags.h"
#include "SpriteTag.h"
#include "TagBytes.h"

namespace {

constexpr uint16_t DefineSoundCode = 14;
constexpr uint16_t SoundStreamBlockCode = 19;
constexpr uint16_t DefineSpriteCode = 39;
constexpr uint16_t ShowFrameCode = 1;
constexpr uint16_t SoundStreamHead2Code = 45;

// A movie read from bytes made in the test (12 frames a second).
struct Movie {
    explicit Movie(const Bytes& tags) { EXPECT_TRUE(ReadMovie(MovieImage(8, tags), document, sink).read); }
    RecordingSink sink;
    CSWF document{nullptr, NoItemStyle, false};
};

struct Mp3 {
    Bytes frames;
    int32_t delay = 0;  // samples a decoder gives before the first one encoded
};

// The samples encoded by LAME as if they were `channels` interleaved at
// `rate`, at that rate and channel count.
Mp3 Encode(const Samples& samples, int32_t rate, int channels, int32_t bitRate) {
    Mp3 mp3;
    mp3.frames = Mp3Frames(samples, rate, channels, bitRate, &mp3.delay);
    return mp3;
}

CDefineSoundTag& Definition(CSWF& movie) {
    for (int i = 0; i < movie.m_pTags->GetSize(); ++i) {
        if (movie.m_pTags->GetAt(i)->GetClassID() == ClassId::CDefineSoundTag)
            return *static_cast<CDefineSoundTag*>(movie.m_pTags->GetAt(i));
    }
    ADD_FAILURE() << "no DefineSound";
    throw std::logic_error("no DefineSound");
}

CSWFStream& DataOf(CDefineSoundTag& tag) { return *tag.m_pAudioData->m_pSoundData->m_pData->GetData(); }

// Puts MP3 frames, their delay as the seek, in place of a definition's
// samples.
void Rewrite(CDefineSoundTag& tag, int rateCode, int channels, uint32_t count, const Mp3& mp3) {
    CSoundParametersItem& parameters = *tag.m_pAudioData->m_pSoundParameters;
    parameters.m_SoundFormat = SoundFormatMP3;
    parameters.m_SoundRate = static_cast<uint8_t>(rateCode);
    parameters.m_SoundSize = 1;
    parameters.m_SoundType = static_cast<uint8_t>(channels - 1);
    parameters.m_SampleCount = count;
    CSWFStream data;
    data.WriteS16(static_cast<int16_t>(mp3.delay));
    Fill(data, Cat({Contents(data), mp3.frames}));
    CDumpItem& dump = *tag.m_pAudioData->m_pSoundData->m_pData;
    dump.SetData(&data);
    dump.SetReadingSize(data.GetSize());
}

// A definition rewritten with the samples encoded as if they were
// `channels` at the rate of `rateCode`, its format fields to match.
std::function<void(CSWF&)> WrittenAs(Samples samples, int rateCode, int channels, int32_t bitRate, uint32_t count) {
    return [=](CSWF& movie) {
        Rewrite(Definition(movie), rateCode, channels, count, Encode(samples, RateOfCode(rateCode), channels, bitRate));
    };
}

void SetSeek(CSWFStream& record, size_t at, int16_t seek) {
    record.GetData()[at] = static_cast<uint8_t>(seek);
    record.GetData()[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(seek) >> 8);
}

// The optimiser's re-encoding of the definitions (`ProcessEventSound`) or
// the streams (`ProcessStreamSound`) to these limits.
void Reencode(CSWF& movie, void (CMuffler::*sounds)(), int32_t channels, int32_t rate, int32_t rateCode,
              int32_t bitRate) {
    CMuffler muffler;
    muffler.m_pSWF = &movie;
    muffler.m_MaxChannels = channels;
    muffler.m_MaxRate = rate;
    muffler.m_MaxRateCode = rateCode;
    muffler.m_MaxBitRate = bitRate;
    (muffler.*sounds)();
}

void Muffle(CSWF& movie, int32_t channels, int32_t rate, int32_t rateCode, int32_t bitRate) {
    Reencode(movie, &CMuffler::ProcessEventSound, channels, rate, rateCode, bitRate);
    ASSERT_EQ(Definition(movie).m_pAudioData->m_pSoundParameters->m_SoundFormat, SoundFormatMP3);
}

std::string Described(const SoundResult& result) {
    std::string text = "length " + std::to_string(result.figures.lengthMs) + " ms, level " +
                       std::to_string(result.figures.levelDb) + " dB, distortion " +
                       std::to_string(result.figures.distortionDb) + " dB, offset " +
                       std::to_string(result.figures.offsetMs) + " ms";
    for (const std::string& reason : result.reasons) text += "; " + reason;
    return text;
}

// Within the bounds when `fault` is null, else outside them for a reason
// that holds the word `fault`.
void ExpectVerdict(const SoundResult& result, const char* fault) {
    if (fault == nullptr) {
        EXPECT_EQ(result.status, SoundStatus::Within) << Described(result);
        return;
    }
    EXPECT_EQ(result.status, SoundStatus::Outside) << Described(result);
    const bool mentioned = std::any_of(result.reasons.begin(), result.reasons.end(), [&](const std::string& reason) {
        return reason.find(fault) != std::string::npos;
    });
    EXPECT_TRUE(mentioned) << Described(result);
}

// A second and a quarter of speech at 22050 Hz mono (15 movie frames' worth
// at 12 frames a second), and of music at 44100 Hz stereo, as 16-bit
// uncompressed definitions.
constexpr size_t StreamBlocks = 15;
constexpr uint16_t SpeechPerBlock = 1838;
constexpr uint32_t SpeechSamples = StreamBlocks * SpeechPerBlock;
constexpr uint32_t MusicFrames = 55125;
const Samples& Speech() {
    static const Samples speech = SpeechLike(22050, SpeechSamples);
    return speech;
}
const Samples& Music() {
    static const Samples music = MusicLike(44100, 2, MusicFrames);
    return music;
}
Bytes SpeechDefinition() {
    return TagRecord(DefineSoundCode, DefineSoundBody(1, SoundFlags(3, 2, 1, 0), SpeechSamples, Pcm16Bytes(Speech())));
}
Bytes MusicDefinition() {
    return TagRecord(DefineSoundCode, DefineSoundBody(1, SoundFlags(3, 3, 1, 1), MusicFrames, Pcm16Bytes(Music())));
}

Samples Halved(Samples samples) {
    for (int16_t& sample : samples) sample = static_cast<int16_t>(sample / 2);
    return samples;
}

TEST(SoundCheck, DefinitionsReencodedRightPassAndWrongOnesFail) {
    struct Case {
        const char* name;
        Bytes (*input)();
        std::function<void(CSWF&)> write;
        const char* fault;  // a word of the reason expected; null when within
    };
    const auto muffled = [](int32_t channels, int32_t rate, int32_t code, int32_t bitRate) {
        return [=](CSWF& movie) { Muffle(movie, channels, rate, code, bitRate); };
    };
    const Case cases[] = {
        {"speech at 32 kbit/s mono", SpeechDefinition, muffled(1, 22050, 2, 32000), nullptr},
        {"speech down to 11025 Hz at 24 kbit/s", SpeechDefinition, muffled(1, 11025, 1, 24000), nullptr},
        {"music mixed down to mono at 32 kbit/s", MusicDefinition, muffled(1, 44100, 3, 32000), nullptr},
        {"music down to 22050 Hz stereo at 64 kbit/s", MusicDefinition, muffled(2, 22050, 2, 64000), nullptr},
        {"music at 128 kbit/s stereo", MusicDefinition, muffled(2, 44100, 3, 128000), nullptr},
        {"speech whose format fields say 44 kHz", SpeechDefinition,
         [](CSWF& movie) {
             Muffle(movie, 1, 22050, 2, 32000);
             Definition(movie).m_pAudioData->m_pSoundParameters->m_SoundRate = 3;
         },
         "format fields"},
        {"speech encoded as if it were 44100 Hz", SpeechDefinition, WrittenAs(Speech(), 3, 1, 32000, SpeechSamples),
         "spectrum"},
        {"stereo music encoded as mono", MusicDefinition, WrittenAs(Music(), 3, 1, 64000, MusicFrames), "spectrum"},
        {"mono speech encoded as stereo", SpeechDefinition, WrittenAs(Speech(), 2, 2, 64000, SpeechSamples), "length"},
        {"speech whose seek is 0", SpeechDefinition,
         [](CSWF& movie) {
             Muffle(movie, 1, 22050, 2, 32000);
             SetSeek(DataOf(Definition(movie)), 0, 0);
         },
         "shifted"},
        {"speech whose seek takes the decoder's delay twice", SpeechDefinition,
         [](CSWF& movie) {
             Muffle(movie, 1, 22050, 2, 32000);
             const int32_t delay = Encode(Speech(), 22050, 1, 32000).delay;
             SetSeek(DataOf(Definition(movie)), 0, static_cast<int16_t>(delay + Mp3DecoderDelay));
         },
         "shifted"},
        {"speech cut short by its last quarter second", SpeechDefinition,
         WrittenAs(Samples(Speech().begin(), Speech().end() - 5512), 2, 1, 32000, SpeechSamples), "length"},
        {"speech 6 dB quieter", SpeechDefinition, WrittenAs(Halved(Speech()), 2, 1, 32000, SpeechSamples), "level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Movie input(c.input());
        Movie output(c.input());
        c.write(output.document);
        const std::vector<SoundResult> results = CheckSounds(input.document, output.document, SoundBounds());
        ASSERT_EQ(results.size(), 1u);
        const SoundResult& result = results[0];
        EXPECT_EQ(result.name, "sound 1");
        ASSERT_TRUE(result.measured);
        ExpectVerdict(result, c.fault);
    }
}

// A timeline's stream: its head, then a block and a frame end per record.
Bytes StreamTags(uint8_t flags, uint16_t perBlock, const std::vector<Bytes>& blocks) {
    Bytes tags = TagRecord(SoundStreamHead2Code, StreamHeadBody(flags, perBlock));
    for (const Bytes& block : blocks)
        tags = Cat({tags, TagRecord(SoundStreamBlockCode, block), TagRecord(ShowFrameCode, {})});
    return tags;
}

// Samples in blocks of uncompressed samples, `perBlock` frames to a block,
// one block a movie frame.
std::vector<Bytes> PcmBlocks(const Samples& samples, int channels, size_t perBlock) {
    std::vector<Bytes> blocks;
    const size_t values = perBlock * static_cast<size_t>(channels);
    for (size_t b = 0; b < StreamBlocks; ++b) {
        const auto from = samples.begin() + static_cast<ptrdiff_t>(b * values);
        blocks.push_back(Pcm16Bytes(Samples(from, from + static_cast<ptrdiff_t>(values))));
    }
    return blocks;
}
std::vector<Bytes> SpeechBlocks() { return PcmBlocks(Speech(), 1, SpeechPerBlock); }

// The speech encoded at 32 kbit/s and dealt out as a re-encoder should,
// the first block's seek `firstSeek`.
std::vector<Bytes> Mp3SpeechBlocks(int16_t firstSeek) {
    const Mp3 mp3 = Encode(Speech(), 22050, 1, 32000);
    return Mp3StreamBlocks(mp3.frames, mp3.delay, SpeechPerBlock, StreamBlocks, firstSeek);
}

TEST(SoundCheck, StreamsArePairedByTimelineAndAlignedByTheSeekOfTheirFirstBlock) {
    const auto delay = static_cast<int16_t>(Encode(Samples(1152, 0), 22050, 1, 32000).delay);
    const Bytes pcmStream = StreamTags(SoundFlags(3, 2, 1, 0), SpeechPerBlock, SpeechBlocks());
    const auto mp3Stream = [](int16_t seek) {
        return StreamTags(SoundFlags(2, 2, 1, 0), SpeechPerBlock, Mp3SpeechBlocks(seek));
    };
    const auto inSprite = [](const Bytes& stream) {
        return TagRecord(DefineSpriteCode, SpriteBody(5, StreamBlocks, stream));
    };
    struct Case {
        const char* name;
        Bytes input;
        Bytes output;
        const char* sound;
        const char* fault;
    };
    const Case cases[] = {
        {"re-encoded, its delay stored", pcmStream, mp3Stream(delay), "stream of the main timeline", nullptr},
        {"in a sprite, its delay stored", inSprite(pcmStream), inSprite(mp3Stream(delay)), "stream of sprite 5",
         nullptr},
        {"moved into a sprite with the whole main timeline", pcmStream, inSprite(mp3Stream(delay)),
         "stream of the main timeline (now the stream of sprite 5)", nullptr},
        {"its first block's seek left at 0", pcmStream, mp3Stream(0), "stream of the main timeline", "shifted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Movie input(c.input);
        Movie output(c.output);
        const std::vector<SoundResult> results = CheckSounds(input.document, output.document, SoundBounds());
        ASSERT_EQ(results.size(), 1u);
        const SoundResult& result = results[0];
        EXPECT_EQ(result.name, c.sound);
        ASSERT_TRUE(result.measured);
        ExpectVerdict(result, c.fault);
    }
}

// A re-encoded sound starts on time: the seek of a definition, and of a
// stream's head and first block, skips the encoder's and the decoder's
// delay, whose length goes with the output rate's frame size. An MP3 stream's
// old delay is no part of the sound either. It ends on time too: a
// definition at its declared count, a stream with its last frame.
TEST(SoundCheck, SoundsReencodedByTheOptimiserAreNotShifted) {
    const auto delay = static_cast<int16_t>(Encode(Samples(1152, 0), 22050, 1, 32000).delay);
    const Bytes speechStream = StreamTags(SoundFlags(3, 2, 1, 0), SpeechPerBlock, SpeechBlocks());
    const Bytes musicStream = StreamTags(SoundFlags(3, 3, 1, 1), MusicFrames / StreamBlocks,
                                         PcmBlocks(Music(), 2, MusicFrames / StreamBlocks));
    const Bytes mp3Stream = StreamTags(SoundFlags(2, 2, 1, 0), SpeechPerBlock, Mp3SpeechBlocks(delay));
    const auto definitions = &CMuffler::ProcessEventSound;
    const auto streams = &CMuffler::ProcessStreamSound;
    struct Case {
        const char* name;
        Bytes input;
        void (CMuffler::*sounds)();
        int32_t channels;
        int32_t rate;
        int32_t rateCode;
        int32_t bitRate;
    };
    const Case cases[] = {
        {"speech definition at 22050 Hz", SpeechDefinition(), definitions, 1, 22050, 2, 32000},
        {"speech definition down to 11025 Hz", SpeechDefinition(), definitions, 1, 11025, 1, 24000},
        {"music definition at 44100 Hz", MusicDefinition(), definitions, 2, 44100, 3, 64000},
        {"speech stream at 22050 Hz", speechStream, streams, 1, 22050, 2, 32000},
        {"speech stream down to 11025 Hz", speechStream, streams, 1, 11025, 1, 24000},
        {"music stream at 44100 Hz", musicStream, streams, 2, 44100, 3, 64000},
        {"music stream mixed down to 22050 Hz mono", musicStream, streams, 1, 22050, 2, 32000},
        {"MP3 speech stream down to 11025 Hz", mp3Stream, streams, 1, 11025, 1, 24000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Movie input(c.input);
        Movie output(c.input);
        Reencode(output.document, c.sounds, c.channels, c.rate, c.rateCode, c.bitRate);
        const std::vector<SoundResult> results = CheckSounds(input.document, output.document, SoundBounds());
        ASSERT_EQ(results.size(), 1u);
        const SoundResult& result = results[0];
        ASSERT_TRUE(result.measured) << Described(result);
        EXPECT_EQ(result.output.format, "MP3");
        EXPECT_EQ(result.output.rate, c.rate);
        EXPECT_LE(std::abs(result.figures.offsetMs), 1.0) << Described(result);
        EXPECT_LE(std::abs(result.figures.lengthMs), 1.0) << Described(result);
        ExpectVerdict(result, nullptr);
    }
}

TEST(SoundCheck, SoundsThatCannotBeComparedAreReportedWithoutDecodingPastTheBound) {
    const Bytes pcm = Pcm16Bytes(Samples(Speech().begin(), Speech().begin() + 4000));
    const auto definition = [](uint16_t id, uint8_t flags, uint32_t count, const Bytes& data) {
        return TagRecord(DefineSoundCode, DefineSoundBody(id, flags, count, data));
    };
    const Bytes speech = definition(1, SoundFlags(3, 2, 1, 0), 4000, pcm);
    const Bytes blocksWithoutHead = Cat({TagRecord(SoundStreamBlockCode, pcm), TagRecord(ShowFrameCode, {})});
    struct Case {
        const char* name;
        Bytes input;
        Bytes output;
        size_t maxValues;
        std::vector<SoundStatus> statuses;
    };
    const Case cases[] = {
        {"left as it was", speech, speech, DefaultDecodeValues, {SoundStatus::Same}},
        {"only in the input", speech, {}, DefaultDecodeValues, {SoundStatus::Missing}},
        {"only in the output", {}, speech, DefaultDecodeValues, {SoundStatus::Added}},
        {"an id defined twice",
         Cat({speech, speech}),
         Cat({speech, speech}),
         DefaultDecodeValues,
         {SoundStatus::Same, SoundStatus::Same}},
        {"a declared count far past the samples",
         definition(1, SoundFlags(3, 2, 1, 0), 0xFFFFFFFF, pcm),
         speech,
         DefaultDecodeValues,
         {SoundStatus::Within}},
        {"an output in a format that does not decode",
         speech,
         definition(1, SoundFlags(6, 2, 1, 0), 4000, pcm),
         DefaultDecodeValues,
         {SoundStatus::Outside}},
        {"an MP3 output of one byte",
         speech,
         definition(1, SoundFlags(2, 2, 1, 0), 4000, {0x01}),
         DefaultDecodeValues,
         {SoundStatus::Outside}},
        {"an MP3 output of zeros",
         speech,
         definition(1, SoundFlags(2, 2, 1, 0), 4000, Bytes(600, 0)),
         DefaultDecodeValues,
         {SoundStatus::Outside}},
        {"an MP3 output cut inside a frame",
         speech,
         definition(1, SoundFlags(2, 2, 1, 0), 4000, Cat({U16(0), {0xFF, 0xF3, 0x80, 0xC4, 0x00}})),
         DefaultDecodeValues,
         {SoundStatus::Outside}},
        {"a 5.5 kHz input",
         definition(1, SoundFlags(3, 0, 1, 0), 4000, pcm),
         speech,
         DefaultDecodeValues,
         {SoundStatus::NotMeasured}},
        {"stream blocks without a head",
         blocksWithoutHead,
         Cat({blocksWithoutHead, blocksWithoutHead}),
         DefaultDecodeValues,
         {SoundStatus::NotMeasured}},
        {"a sound past the decoding bound",
         speech,
         definition(1, SoundFlags(3, 2, 0, 0), 8000, pcm),
         6000,
         {SoundStatus::NotMeasured}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Movie input(c.input);
        Movie output(c.output);
        const std::vector<SoundResult> results =
            CheckSounds(input.document, output.document, SoundBounds(), c.maxValues);
        ASSERT_EQ(results.size(), c.statuses.size());
        for (size_t r = 0; r < results.size(); ++r) {
            EXPECT_EQ(results[r].status, c.statuses[r]) << Described(results[r]);
            const bool explained =
                results[r].status == SoundStatus::Outside || results[r].status == SoundStatus::NotMeasured;
            EXPECT_EQ(!results[r].reasons.empty(), explained);
        }
    }
}

}  // namespace
