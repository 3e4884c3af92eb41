// Streaming sound: how MP3 frames are dealt out to the blocks, and each
// timeline's stream re-encoded on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "ClassIds.h"
#include "MovieBytes.h"
#include "Mp3Header.h"
#include "Muffler.h"
#include "SoundFixtures.h"
#include "SoundPipeline.h"
#include "SoundTags.h"
#include "SpriteTag.h"
#include "StreamBlocks.h"
#include "WorkerPool.h"

namespace {

TEST(StreamBlocks, FramesAreDealtOutByTheMovieFramesWorthOfSamples) {
    struct Case {
        const char* name;
        std::vector<int32_t> frames;
        size_t blocks;
        double perBlock;
        int32_t leadIn;
        std::vector<size_t> counts;
        std::vector<int> seeks;
    };
    const Case cases[] = {
        // The last block takes the frames left: the sound keeps its end.
        {"22050 Hz at 12 frames a second",
         std::vector<int32_t>(23, 576),
         7,
         1837,
         0,
         {3, 3, 3, 3, 3, 4, 4},
         {0, 467, 358, 249, 140, 31, 498}},
        // The first block takes the lead-in on top of its frame's worth and
        // seeks past it; the later blocks keep to their movie frames.
        {"22050 Hz after a lead-in of 1105 samples",
         std::vector<int32_t>(40, 576),
         7,
         1837,
         1105,
         {5, 3, 3, 3, 3, 4, 19},
         {1105, 514, 405, 296, 187, 78, 545}},
        // A movie frame's share is not rounded, so the frames keep to the
        // sound: the second block reaches 500.4 samples.
        {"a share of 250.2 samples", std::vector<int32_t>(10, 100), 4, 250.2, 0, {2, 3, 2, 3}, {0, 50, 100, 49}},
        {"frames longer than a movie frame", std::vector<int32_t>(3, 1152), 4, 1000, 0, {0, 1, 1, 1}, {0, 0, 304, 456}},
        {"frames run out", std::vector<int32_t>(2, 1152), 4, 1837, 0, {1, 1, 0, 0}, {0, 467, 0, 0}},
        // What does not fit the last block is dropped.
        {"a block holds at most 65535 samples", std::vector<int32_t>(200, 1152), 2, 65535, 0, {56, 56}, {0, 129}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<StreamBlockShare> shares = DistributeMp3Frames(c.frames, c.blocks, c.perBlock, c.leadIn);
        ASSERT_EQ(shares.size(), c.blocks);
        size_t next = 0;
        for (size_t b = 0; b < c.blocks; ++b) {
            EXPECT_EQ(shares[b].firstFrame, next) << b;
            EXPECT_EQ(shares[b].frameCount, c.counts[b]) << b;
            EXPECT_EQ(shares[b].samples, 0 + c.counts[b] * c.frames[0]) << b;
            EXPECT_EQ(shares[b].seek, c.seeks[b]) << b;
            next += shares[b].frameCount;
        }
    }
}

// A timeline's stream: its head, then a block and a frame end per record.
Bytes StreamTags(uint8_t flags, uint16_t samplesPerBlock, const std::vector<Bytes>& blocks) {
    Bytes tags = TagRecord(45, StreamHeadBody(flags, samplesPerBlock));
    for (const Bytes& block : blocks) tags = Cat({tags, TagRecord(19, block), TagRecord(1, {})});
    return tags;
}

// The samples cut into `count` blocks of `perBlock` frames (channels interleaved).
std::vector<Samples> Cut(const Samples& samples, int channels, size_t perBlock, size_t count) {
    std::vector<Samples> blocks;
    for (size_t b = 0; b < count; ++b) {
        const auto from = samples.begin() + static_cast<ptrdiff_t>(b * perBlock * channels);
        blocks.emplace_back(from, from + static_cast<ptrdiff_t>(perBlock * channels));
    }
    return blocks;
}

struct StreamMovie {
    explicit StreamMovie(const Bytes& tags) {
        document.m_ParseActions = false;
        EXPECT_TRUE(ReadMovie(MovieImage(8, tags), document, sink).read);  // 12 frames a second
        original = WriteUncompressed(document);
    }
    void Run(int32_t channels, int32_t rate, int32_t rateCode, int32_t bitRate, WorkerPool* workers = nullptr) {
        CMuffler muffler;
        muffler.m_pSWF = &document;
        muffler.m_pWorkers = workers;
        muffler.m_MaxChannels = channels;
        muffler.m_MaxRate = rate;
        muffler.m_MaxRateCode = rateCode;
        muffler.m_MaxBitRate = bitRate;
        muffler.ProcessStreamSound();
    }
    bool Unchanged() { return WriteUncompressed(document) == original; }

    RecordingSink sink;
    CSWF document{nullptr, NoItemStyle, false};
    Bytes original;
};

struct Stream {
    CDefineSoundStreamHeadTag* head = nullptr;
    std::vector<Bytes> blocks;
};
Stream StreamOf(CTagsItem& tags) {
    Stream stream;
    for (int i = 0; i < tags.GetSize(); ++i) {
        CSWFItem* tag = tags.GetAt(i);
        if (tag->GetClassID() == ClassId::CSoundStreamHead2Tag)
            stream.head = static_cast<CDefineSoundStreamHeadTag*>(tag);
        if (tag->GetClassID() == ClassId::CSoundStreamBlockTag) {
            stream.blocks.push_back(
                Contents(*static_cast<CSoundStreamBlockTag*>(tag)->m_pSoundData->m_pData->GetData()));
        }
    }
    return stream;
}

// Checks a re-encoded stream's blocks: each a sample count, a seek and whole
// frames of the given format, of a sound of `sound` samples. Returns the
// decoded sound of all its frames.
DecodedMp3 CheckStream(const Stream& stream, int32_t rate, int channels, uint16_t perBlock, uint64_t sound) {
    const CSoundParametersItem& parameters = *stream.head->m_pSoundParameters;
    EXPECT_EQ(parameters.m_SoundFormat, SoundFormatMP3);
    EXPECT_EQ(RateOfCode(parameters.m_SoundRate), rate);
    EXPECT_EQ(parameters.m_SoundSize, 1);
    EXPECT_EQ(parameters.m_SoundType, channels - 1);
    EXPECT_EQ(parameters.m_SampleCount, perBlock);
    const CPlayBackParametersItem& playback = *stream.head->m_pPlayBackParameters;
    EXPECT_EQ(playback.m_PlaybackSoundRate, parameters.m_SoundRate);
    EXPECT_EQ(playback.m_PlaybackSoundType, channels - 1);

    Bytes frames;
    uint64_t total = 0;
    int leadIn = -1;
    for (const Bytes& block : stream.blocks) {
        EXPECT_GE(block.size(), 4u);
        const uint16_t count = static_cast<uint16_t>(block[0] | block[1] << 8);
        if (leadIn < 0 && block.size() > 4) leadIn = static_cast<int16_t>(block[2] | block[3] << 8);
        uint32_t samples = 0;
        for (size_t offset = 4; offset < block.size();) {
            Mp3Format format;
            if (offset + 4 > block.size() || !ParseMp3Header(block.data() + offset, format)) {
                ADD_FAILURE() << "no frame header";
                break;
            }
            EXPECT_EQ(format.m_OutRate, rate);
            EXPECT_EQ(format.m_OutChannels, channels);
            samples += static_cast<uint32_t>(format.m_FrameSamples);
            offset += static_cast<size_t>(format.m_FrameLength);
            EXPECT_LE(offset, block.size());
        }
        EXPECT_EQ(count, samples);
        total += count;
        frames.insert(frames.end(), block.begin() + 4, block.end());
    }
    // The first block with frames and the head seek past the encoder's and
    // the decoder's delay; past it, the frames hold the whole sound to the
    // sample, its last frame included, and nothing after it.
    EXPECT_GT(leadIn, 0);
    EXPECT_EQ(parameters.m_SeekSamples, leadIn);
    EXPECT_EQ(total, sound + static_cast<uint64_t>(std::max(leadIn, 0)));
    return ReferenceMp3(frames);
}

TEST(StreamSound, EachTimelineIsAStreamOfItsOwn) {
    // The main timeline: 22050 Hz mono 16-bit at 440 Hz; a sprite: 11025 Hz
    // stereo 8-bit at 880 Hz; 24 frames each at 12 frames a second.
    const std::vector<Samples> mainBlocks = Cut(SineTone(440, 22050, 1, 24 * 1838), 1, 1838, 24);
    const std::vector<Samples> spriteBlocks = Cut(SineTone(880, 11025, 2, 24 * 919), 2, 919, 24);
    std::vector<Bytes> main, sprite;
    for (const Samples& block : mainBlocks) main.push_back(Pcm16Bytes(block));
    for (const Samples& block : spriteBlocks) sprite.push_back(Pcm8Bytes(block));
    StreamMovie movie(Cat({TagRecord(39, SpriteBody(1, 24, StreamTags(SoundFlags(0, 1, 0, 1), 919, sprite))),
                           StreamTags(SoundFlags(3, 2, 1, 0), 1838, main)}));
    movie.Run(2, 44100, 3, 32000);

    const Stream mainStream = StreamOf(*movie.document.m_pTags);
    auto* spriteTag = static_cast<CDefineSpriteTag*>(movie.document.m_pTags->GetAt(0));
    const Stream spriteStream = StreamOf(*spriteTag->m_pControlTags);
    ASSERT_EQ(mainStream.blocks.size(), 24u);
    ASSERT_EQ(spriteStream.blocks.size(), 24u);
    const DecodedMp3 mainSound = CheckStream(mainStream, 22050, 1, 1837, 24 * 1838);
    const DecodedMp3 spriteSound = CheckStream(spriteStream, 11025, 2, 918, 24 * 919);
    EXPECT_NEAR(MeasuredPitch(mainSound.samples, 1, 22050, 2000, 20000), 440, 4);
    EXPECT_NEAR(MeasuredPitch(spriteSound.samples, 2, 11025, 2000, 10000), 880, 8);
}

TEST(StreamSound, AnMp3StreamIsReencodedFromTheFramesAfterEachBlocksCountAndSeek) {
    const Bytes source = Mp3Frames(SineTone(440, 44100, 2, 24 * 3675), 44100, 2, 128000);
    // The source frames, a few to each block.
    std::vector<Bytes> blocks;
    size_t offset = 0;
    uint64_t samples = 0;
    for (int b = 0; b < 24; ++b) {
        Bytes block = Cat({U16(3456), U16(0)});
        for (int f = 0; f < 3 + b % 2 && offset < source.size(); ++f) {
            Mp3Format format;
            ASSERT_TRUE(ParseMp3Header(source.data() + offset, format));
            block.insert(block.end(), source.begin() + offset, source.begin() + offset + format.m_FrameLength);
            offset += static_cast<size_t>(format.m_FrameLength);
            samples += static_cast<uint64_t>(format.m_FrameSamples);
        }
        blocks.push_back(block);
    }
    StreamMovie movie(StreamTags(SoundFlags(2, 3, 1, 1), 3675, blocks));
    movie.Run(1, 22050, 2, 32000);
    // With no seek stored, the source's sound is all its frames give.
    const DecodedMp3 sound = CheckStream(StreamOf(*movie.document.m_pTags), 22050, 1, 1837, samples / 2);
    EXPECT_NEAR(MeasuredPitch(sound.samples, 1, 22050, 2000, 20000), 440, 4);
}

// Each stream left as it was gets one line in the movie's log that says why;
// a head without blocks is no sound and gets none.
TEST(StreamSound, StreamsThatCannotBeSpreadOrMadeSmallerAreLeftAsTheyWereAndLogged) {
    std::vector<Bytes> pcm;
    for (const Samples& block : Cut(SineTone(440, 22050, 1, 12 * 1838), 1, 1838, 12)) pcm.push_back(Pcm16Bytes(block));
    const Bytes stream = StreamTags(SoundFlags(3, 2, 1, 0), 1838, pcm);
    std::vector<Bytes> adpcm(12, Bytes(230, 0x5A));
    for (Bytes& block : adpcm) block[0] = 0x00;  // 2-bit codes, 919 samples a block
    struct Case {
        const char* name;
        Bytes tags;
        float frameRate;
        int32_t bitRate;
        const char* line;  // empty for none
    };
    const Case cases[] = {
        {"frame rate 0", stream, 0.0f, 32000, "the movie has no frame rate"},
        // A second head of another format in the same timeline.
        {"heads of two formats", Cat({TagRecord(45, StreamHeadBody(SoundFlags(3, 1, 1, 1), 919)), stream}), 12.0f,
         32000, "its stream heads differ in format"},
        {"Nellymoser", StreamTags(SoundFlags(6, 2, 1, 0), 1838, pcm), 12.0f, 32000,
         "Nellymoser sounds are not decoded"},
        {"a bigger MP3", StreamTags(SoundFlags(1, 1, 1, 0), 919, adpcm), 12.0f, 128000, "as MP3 it would take "},
        {"a head without blocks", TagRecord(45, StreamHeadBody(SoundFlags(3, 2, 1, 0), 1838)), 12.0f, 32000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamMovie movie(c.tags);
        movie.document.m_pHeader->m_FrameRate = c.frameRate;
        movie.original = WriteUncompressed(movie.document);
        movie.Run(2, 44100, 3, c.bitRate);
        EXPECT_TRUE(movie.Unchanged());
        if (*c.line == 0) {
            EXPECT_TRUE(movie.sink.strings.empty());
            continue;
        }
        ASSERT_EQ(movie.sink.strings.size(), 1u);
        EXPECT_EQ(movie.sink.strings[0].rfind(
                      std::string("The stream sound of the main timeline left as it was: ") + c.line, 0),
                  0u)
            << movie.sink.strings[0];
    }
}

// Timelines whose streams are re-encoded and timelines whose streams are
// left as they were, taken on four threads: the movie and its log, a line
// for each stream left, in the timelines' order, are those of one thread.
TEST(StreamSound, FourThreadsWriteTheMovieAndTheLogOfOneThread) {
    std::vector<Bytes> pcm;
    for (const Samples& block : Cut(SineTone(440, 22050, 1, 12 * 1838), 1, 1838, 12)) pcm.push_back(Pcm16Bytes(block));
    std::vector<Bytes> adpcm(12, Bytes(230, 0x5A));
    for (Bytes& block : adpcm) block[0] = 0x00;
    const Bytes reencoded = StreamTags(SoundFlags(3, 2, 1, 0), 1838, pcm);
    const Bytes timelines[] = {
        StreamTags(SoundFlags(6, 2, 1, 0), 1838, pcm),  // Nellymoser: left
        reencoded,
        StreamTags(SoundFlags(1, 1, 1, 0), 919, adpcm),                                // smaller than MP3: left
        Cat({TagRecord(45, StreamHeadBody(SoundFlags(3, 1, 1, 1), 919)), reencoded}),  // two formats: left
        reencoded,
    };
    Bytes tags = reencoded;
    uint16_t id = 1;
    for (const Bytes& sprite : timelines) tags = Cat({TagRecord(39, SpriteBody(id++, 12, sprite)), tags});
    auto run = [&](unsigned threads) {
        auto movie = std::make_unique<StreamMovie>(tags);
        WorkerPool workers(threads);
        movie->Run(2, 44100, 3, 32000, &workers);
        return movie;
    };
    const auto alone = run(1);
    const char* const left[] = {"The stream sound of sprite 4 ", "The stream sound of sprite 3 ",
                                "The stream sound of sprite 1 "};
    ASSERT_EQ(alone->sink.strings.size(), std::size(left));
    for (size_t i = 0; i < std::size(left); ++i)
        EXPECT_EQ(alone->sink.strings[i].rfind(left[i], 0), 0u) << alone->sink.strings[i];
    EXPECT_EQ(StreamOf(*alone->document.m_pTags).head->m_pSoundParameters->m_SoundFormat, SoundFormatMP3);
    const auto shared = run(4);
    EXPECT_EQ(shared->sink.strings, alone->sink.strings);
    EXPECT_TRUE(WriteUncompressed(shared->document) == WriteUncompressed(alone->document));
}

}  // namespace
