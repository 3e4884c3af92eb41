// The video re-encoder over the corpus movies that hold Sorenson H.263
// video, at the default bit rate, at full and at half size: the video bytes
// before and after, and the frames re-encoded per second of CPU.
#include <benchmark/benchmark.h>

#include <vector>

#include "Blinder.h"
#include "CorpusFiles.h"
#include "Document.h"
#include "VideoTags.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The bytes of every VideoFrame tag of the movie, and how many there are.
struct VideoBytes {
    uint64_t bytes = 0;
    int64_t frames = 0;
};

VideoBytes CountVideo(const CSWF& document) {
    VideoBytes count;
    for (CSWFObject* object : document.m_pTable->m_pVideos->m_Items) {
        if (object->GetClassID() != ClassId::CVideoFrameTag) continue;
        count.bytes += static_cast<CVideoFrameTag*>(object)->m_pVideoData->GetData()->GetSize();
        ++count.frames;
    }
    return count;
}

const std::vector<Bytes>& H263Movies() {
    static const std::vector<Bytes> movies = [] {
        std::vector<Bytes> all;
        for (const CorpusFile& file : CorpusFilesWithDetail("video=h263")) all.push_back(ReadWholeFile(file.path));
        return all;
    }();
    return movies;
}

// Argument: the size reduction in percent ("VideosRatio").
void BM_ReencodeH263(benchmark::State& state) {
    const std::vector<Bytes>& movies = H263Movies();
    if (movies.empty()) state.SkipWithError("no corpus");
    VideoBytes before;
    VideoBytes after;
    for (auto _ : state) {
        before = after = {};
        for (const Bytes& bytes : movies) {
            state.PauseTiming();
            CSWFStream input;
            input.WriteBuf(bytes.data(), static_cast<uint32_t>(bytes.size()));
            input.SetPosition(0);
            CSWF document(nullptr, NoItemStyle, false);
            const bool read = document.ReadSWF(&input);
            if (read) document.SetTable(new CSWFTable(document.m_pTags));
            state.ResumeTiming();
            if (!read) continue;

            const VideoBytes input_video = CountVideo(document);
            CBlinder blinder;
            blinder.m_pSWF = &document;
            blinder.m_BitRate = 80000;
            blinder.m_Scale = (100.0 - static_cast<double>(state.range(0))) / 100.0;
            blinder.ProcessVideoStream();
            blinder.FreeDecodeBuffer();
            const VideoBytes output_video = CountVideo(document);
            before.bytes += input_video.bytes;
            before.frames += input_video.frames;
            after.bytes += output_video.bytes;
        }
    }
    state.counters["video_before"] = static_cast<double>(before.bytes);
    state.counters["video_after"] = static_cast<double>(after.bytes);
    state.counters["frames_per_cpu_s"] = benchmark::Counter(
        static_cast<double>(before.frames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ReencodeH263)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
