// The video re-encoder on movies made in the test: a stream is re-encoded
// whole or left whole, at the movie's frame rate, and at the scaled size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Blinder.h"
#include "H263Movies.h"
#include "MovieBytes.h"
#include "TagBytes.h"
#include "VideoTags.h"
#include "WorkerPool.h"

namespace {

constexpr int Width = 160;
constexpr int Height = 120;

std::vector<Picture> Pictures(int count, int width = Width, int height = Height) {
    std::vector<Picture> pictures;
    for (int k = 0; k < count; ++k) pictures.push_back(MovingSquare(width, height, k));
    return pictures;
}

// A movie read as the driver holds it, with its dictionary attached.
struct VideoMovie {
    explicit VideoMovie(const Bytes& tags, float frameRate = 12.0f) {
        EXPECT_TRUE(ReadMovie(MovieImage(8, tags), document, sink).read);
        document.m_pHeader->m_FrameRate = frameRate;
        document.SetTable(new CSWFTable(document.m_pTags));
    }
    // The bytes of the frames of stream `id`, in timeline order.
    std::vector<Bytes> Frames(uint16_t id) const {
        std::vector<Bytes> frames;
        for (int i = 0; i < document.m_pTags->GetSize(); ++i) {
            const CSWFItem* tag = document.m_pTags->GetAt(i);
            if (tag->GetClassID() != ClassId::CVideoFrameTag) continue;
            const auto* frame = static_cast<const CVideoFrameTag*>(tag);
            if (frame->m_StreamID == id) frames.push_back(Contents(*frame->m_pVideoData->GetData()));
        }
        return frames;
    }
    void Reencode(int32_t bitRate, double scale, WorkerPool* workers = nullptr) {
        CBlinder blinder;
        blinder.m_pSWF = &document;
        blinder.m_pWorkers = workers;
        blinder.m_BitRate = bitRate;
        blinder.m_Scale = scale;
        blinder.ProcessVideoStream();
        blinder.FreeDecodeBuffer();
    }

    RecordingSink sink;
    CSWF document{nullptr, NoItemStyle, false};
};

size_t Total(const std::vector<Bytes>& frames) {
    size_t total = 0;
    for (const Bytes& frame : frames) total += frame.size();
    return total;
}

// Frames at the fine quantiser are big, at the coarse one small: re-encoding
// the first at a low bit rate saves bytes, re-encoding the second at a high
// one would not.
const std::vector<Bytes>& FineFrames() {
    static const std::vector<Bytes> frames = EncodeFlv1(Pictures(24), 2);
    return frames;
}
const std::vector<Bytes>& CoarseFrames() {
    static const std::vector<Bytes> frames = EncodeFlv1(Pictures(24), 31);
    return frames;
}

// Big frames, then small ones from a key frame on: re-encoded, the first
// half shrinks and the second grows.
const std::vector<Bytes>& MixedFrames() {
    static const std::vector<Bytes> frames = [] {
        const std::vector<Picture> pictures = Pictures(24);
        std::vector<Bytes> mixed = EncodeFlv1({pictures.begin(), pictures.begin() + 12}, 2);
        const std::vector<Bytes> coarse = EncodeFlv1({pictures.begin() + 12, pictures.end()}, 31);
        mixed.insert(mixed.end(), coarse.begin(), coarse.end());
        return mixed;
    }();
    return frames;
}
// Pictures already at the least size.
const std::vector<Bytes>& TinyCoarseFrames() {
    static const std::vector<Bytes> frames = EncodeFlv1(Pictures(24, 32, 32), 31);
    return frames;
}

Bytes OneStream(const std::vector<Bytes>& frames, uint8_t codec = 2) {
    return Cat(
        {VideoStreamTag(1, static_cast<uint16_t>(frames.size()), Width, Height, codec), VideoFrameTags(1, frames)});
}

TEST(Blinder, ReplacesEveryFrameOrNone) {
    struct Case {
        const char* name;
        const std::vector<Bytes>& frames;
        int32_t bitRate;
        double scale;
        bool replaced;
        int width, height;  // of the pictures the stream then decodes to
    };
    const Case cases[] = {
        {"full scale, low rate: smaller", FineFrames(), 32000, 1.0, true, 160, 120},
        {"smaller in total though not frame by frame", MixedFrames(), 16000, 1.0, true, 160, 120},
        // Never finer than the source, so smaller at any rate.
        {"half scale of coarse frames, high rate: smaller", CoarseFrames(), 2000000, 0.5, true, 80, 60},
        {"least scale: the smallest picture", FineFrames(), 32000, 0.01, true, 32, 32},
        {"half scale of the smallest picture: would grow", TinyCoarseFrames(), 2000000, 0.5, false, 32, 32},
    };
    const std::vector<Picture> sources = Pictures(24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoMovie movie(OneStream(c.frames));
        movie.Reencode(c.bitRate, c.scale);
        const std::vector<Bytes> frames = movie.Frames(1);
        ASSERT_EQ(frames.size(), c.frames.size());
        for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i] != c.frames[i], c.replaced) << "frame " << i;
        if (c.replaced && c.scale == 1.0) {
            EXPECT_LT(Total(frames), Total(c.frames));
        }

        // Every frame decodes, in order, to a picture of the new size; at
        // full size it still shows the source.
        const std::vector<Picture> pictures = DecodeFlv1(frames);
        for (size_t i = 0; i < pictures.size(); ++i) {
            EXPECT_EQ(pictures[i].width, c.width) << "frame " << i;
            EXPECT_EQ(pictures[i].height, c.height) << "frame " << i;
            if (c.width == Width) {
                EXPECT_GT(LumaPsnr(pictures[i], sources[i]), 24.0) << "frame " << i;
            }
        }
    }
}

// Each stream left as it was gets a line in the movie's log that says why.
TEST(Blinder, StreamsItCannotReencodeWholeStayAsTheyWereAndAreLogged) {
    std::vector<Bytes> damaged = FineFrames();
    damaged[10] = Bytes(200, 0x5A);
    std::vector<Bytes> empty = FineFrames();
    empty[5].clear();
    struct Case {
        const char* name;
        Bytes tags;
        float frameRate;
        int32_t bitRate;
        const char* reason;
    };
    const Case cases[] = {
        {"screen video", OneStream(FineFrames(), 3), 12.0f, 32000, "Screen video is not re-encoded"},
        {"VP6", OneStream(FineFrames(), 4), 12.0f, 32000, "VP6 video is not re-encoded"},
        {"a frame that does not decode", OneStream(damaged), 12.0f, 32000, "its frame 11 does not decode or encode"},
        {"an empty frame", OneStream(empty), 12.0f, 32000, "its frame 6 does not decode or encode"},
        {"no frame rate", OneStream(FineFrames()), 0.0f, 32000, "the movie has no frame rate"},
        {"the id defined twice", Cat({VideoStreamTag(1, 24, Width, Height, 2), OneStream(FineFrames())}), 12.0f, 32000,
         "its id is defined more than once"},
        {"not smaller", OneStream(TinyCoarseFrames()), 12.0f, 2000000, "its new frames would take "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoMovie movie(c.tags, c.frameRate);
        const std::vector<Bytes> before = movie.Frames(1);
        ASSERT_EQ(before.size(), 24u);
        movie.sink.strings.clear();
        movie.Reencode(c.bitRate, 1.0);
        EXPECT_EQ(movie.Frames(1), before);
        ASSERT_FALSE(movie.sink.strings.empty());
        for (const std::string& line : movie.sink.strings) {
            EXPECT_EQ(line.rfind(std::string("Video stream 1 left as it was: ") + c.reason, 0), 0u) << line;
        }
    }
}

// Streams re-encoded and streams left as they were, taken on four threads:
// every stream's frames and the log, a line for each stream left, in the
// streams' order, are those of one thread.
TEST(Blinder, FourThreadsWriteTheFramesAndTheLogOfOneThread) {
    std::vector<Bytes> damaged = FineFrames();
    damaged[3] = Bytes(200, 0x5A);
    auto stream = [](uint16_t id, const std::vector<Bytes>& frames, uint8_t codec = 2) {
        return Cat({VideoStreamTag(id, static_cast<uint16_t>(frames.size()), Width, Height, codec),
                    VideoFrameTags(id, frames)});
    };
    const Bytes tags = Cat({stream(1, FineFrames()), stream(2, FineFrames(), 3), stream(3, damaged),
                            VideoStreamTag(4, 24, Width, Height, 2), stream(4, FineFrames()), stream(5, MixedFrames()),
                            stream(6, TinyCoarseFrames())});
    struct Outcome {
        std::vector<std::string> log;
        std::vector<std::vector<Bytes>> frames;
    };
    auto run = [&](unsigned threads) {
        VideoMovie movie(tags);
        movie.sink.strings.clear();
        WorkerPool workers(threads);
        movie.Reencode(32000, 0.5, &workers);
        Outcome outcome{movie.sink.strings, {}};
        for (uint16_t id = 1; id <= 6; ++id) outcome.frames.push_back(movie.Frames(id));
        return outcome;
    };
    const Outcome alone = run(1);
    ASSERT_EQ(alone.log.size(), 5u);
    const char* const left[] = {"Video stream 2 ", "Video stream 3 ", "Video stream 4 ", "Video stream 4 ",
                                "Video stream 6 "};
    for (size_t i = 0; i < alone.log.size(); ++i) EXPECT_EQ(alone.log[i].rfind(left[i], 0), 0u) << alone.log[i];
    EXPECT_NE(alone.frames[0], FineFrames());
    const Outcome shared = run(4);
    EXPECT_EQ(shared.log, alone.log);
    EXPECT_TRUE(shared.frames == alone.frames);
}

// Frames damaged one bit at a time: the stream is either left exactly as it
// was or re-encoded whole into frames that all decode.
TEST(Blinder, DamagedStreamsStayWholeOrDecodeWhole) {
    std::mt19937 random(22);
    for (int round = 0; round < 40; ++round) {
        std::vector<Bytes> frames = FineFrames();
        Bytes& frame = frames[random() % frames.size()];
        frame[random() % std::min<size_t>(frame.size(), 16)] ^= static_cast<uint8_t>(1u << (random() % 8));
        SCOPED_TRACE(round);
        VideoMovie movie(OneStream(frames));
        movie.Reencode(32000, 0.5);
        const std::vector<Bytes> after = movie.Frames(1);
        if (after == frames) continue;
        for (const Picture& picture : DecodeFlv1(after)) EXPECT_EQ(picture.width, 80);
    }
}

// A short stream, mostly key frames, as the movies hold them: its bytes fall
// with the bit rate, and at every rate the stream at half size is smaller
// than at full size.
TEST(Blinder, TheBitRateGovernsKeyFrames) {
    constexpr int Big = 320;
    const std::vector<Bytes> source = EncodeFlv1(Pictures(3, Big, Big * 3 / 4), 2);
    const Bytes tags = Cat({VideoStreamTag(1, 3, Big, Big * 3 / 4, 2), VideoFrameTags(1, source)});
    const int32_t rates[] = {2000000, 64000, 16000};
    size_t bytes[2][std::size(rates)] = {};
    for (size_t s = 0; s < 2; ++s) {
        for (size_t r = 0; r < std::size(rates); ++r) {
            VideoMovie movie(tags);
            movie.Reencode(rates[r], s == 0 ? 1.0 : 0.5);
            bytes[s][r] = Total(movie.Frames(1));
            for (const Picture& picture : DecodeFlv1(movie.Frames(1))) EXPECT_GT(picture.width, 0);
        }
        EXPECT_GT(bytes[s][0], bytes[s][1]) << "scale " << s;
        EXPECT_GT(bytes[s][1], bytes[s][2]) << "scale " << s;
    }
    for (size_t r = 0; r < std::size(rates); ++r) EXPECT_LT(bytes[1][r], bytes[0][r]) << rates[r] << " bit/s";
}

// One tick of the encoder's clock is one frame of the movie, so the same
// bit rate leaves fewer bytes per frame in a faster movie.
TEST(Blinder, TheBitRateIsSpreadOverTheMovieFrameRate) {
    VideoMovie slow(OneStream(FineFrames()), 12.0f);
    VideoMovie fast(OneStream(FineFrames()), 48.0f);
    slow.Reencode(32000, 1.0);
    fast.Reencode(32000, 1.0);
    EXPECT_LT(Total(fast.Frames(1)), Total(slow.Frames(1)) * 3 / 4);
}

// Frames that change size inside the stream restart the encoder: the frames
// after the change are encoded at their own size times the scale.
TEST(Blinder, ASizeChangeInsideTheStreamRestartsTheEncoder) {
    std::vector<Bytes> frames = EncodeFlv1(Pictures(6), 2);
    const std::vector<Bytes> smaller = EncodeFlv1(Pictures(6, 96, 64), 2);
    frames.insert(frames.end(), smaller.begin(), smaller.end());
    VideoMovie movie(OneStream(frames));
    movie.Reencode(64000, 0.5);

    const std::vector<Picture> pictures = DecodeFlv1(movie.Frames(1));
    ASSERT_EQ(pictures.size(), 12u);
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i].width, i < 6 ? 80 : 48) << "frame " << i;
        EXPECT_EQ(pictures[i].height, i < 6 ? 60 : 32) << "frame " << i;
    }
}

TEST(Blinder, DestinationSides) {
    struct Case {
        int32_t source;
        double scale;
        int32_t side;
    };
    const Case cases[] = {
        {320, 1.0, 320},
        {320, 0.5, 160},
        {240, 0.5, 120},
        {321, 1.0, 320},
        {320, 0.01, 32},
        {100, 0.01, 32},
        {320, 0.0, 32},
        {320, -1.0, 32},
        {320, 2.0, 320},
        {20, 0.5, 20},
        {21, 1.0, 20},
        {1, 1.0, 0},
        {0, 1.0, 0},
        {99, 0.5, 48},
        {320, std::numeric_limits<double>::quiet_NaN(), 32},
        {320, std::numeric_limits<double>::infinity(), 320},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DestinationSide(c.source, c.scale), c.side) << c.source << " x " << c.scale;
    }
}

}  // namespace
