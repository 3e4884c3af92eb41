// The sound re-encoder over the corpus's movies with sounds: the bytes of
// their samples before and after, and the seconds of audio (as the tags
// declare them) re-encoded per second of CPU. Once at the default preset's
// limits (where sounds within them are left alone), once with limits that
// every sound exceeds, streaming sound included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "ClassIds.h"
#include "CorpusFiles.h"
#include "Document.h"
#include "Muffler.h"
#include "SoundPipeline.h"
#include "SoundTags.h"
#include "SpriteTag.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct SoundTotals {
    uint64_t bytes = 0;
    double seconds = 0;
};

// Sample bytes of a timeline's sounds, and their declared length.
void AddTimeline(CTagsItem& tags, SoundTotals& totals) {
    const CSoundParametersItem* head = nullptr;
    uint64_t blocks = 0;
    for (int i = 0; i < tags.GetSize(); ++i) {
        CSWFItem* tag = tags.GetAt(i);
        const int id = tag->GetClassID();
        if (id == ClassId::CDefineSoundTag) {
            CAudioDataItem& audio = *static_cast<CDefineSoundTag*>(tag)->m_pAudioData;
            totals.bytes += audio.m_pSoundData->m_pData->GetData()->GetSize();
            const int32_t rate = RateOfCode(audio.m_pSoundParameters->m_SoundRate);
            if (rate != 0) totals.seconds += double(audio.m_pSoundParameters->m_SampleCount) / rate;
        } else if (id == ClassId::CSoundStreamHeadTag || id == ClassId::CSoundStreamHead2Tag) {
            head = static_cast<CDefineSoundStreamHeadTag*>(tag)->m_pSoundParameters;
        } else if (id == ClassId::CSoundStreamBlockTag) {
            totals.bytes += static_cast<CSoundStreamBlockTag*>(tag)->m_pSoundData->m_pData->GetData()->GetSize();
            ++blocks;
        } else if (id == ClassId::CDefineSpriteTag) {
            AddTimeline(*static_cast<CDefineSpriteTag*>(tag)->m_pControlTags, totals);
        }
    }
    if (head != nullptr && RateOfCode(head->m_SoundRate) != 0) {
        totals.seconds += double(blocks) * head->m_SampleCount / RateOfCode(head->m_SoundRate);
    }
}

const std::vector<Bytes>& SoundMovies() {
    static const std::vector<Bytes> movies = [] {
        // Sound definitions ("sound=") and stream heads ("stream="), each movie once.
        std::vector<CorpusFile> files = CorpusFilesWithDetail("sound=");
        for (CorpusFile& file : CorpusFilesWithDetail("stream=")) {
            const auto same = [&](const CorpusFile& movie) { return movie.name == file.name; };
            if (std::none_of(files.begin(), files.end(), same)) files.push_back(std::move(file));
        }
        std::vector<Bytes> m;
        for (const CorpusFile& file : files) {
            if (file.signature == "FWS" || file.signature == "CWS") m.push_back(ReadWholeFile(file.path));
        }
        return m;
    }();
    return movies;
}

bool Read(const Bytes& bytes, CSWF& document) {
    CSWFStream input;
    input.WriteBuf(bytes.data(), static_cast<uint32_t>(bytes.size()));
    input.SetPosition(0);
    return document.ReadSWF(&input);
}

void Reencode(benchmark::State& state, int32_t channels, int32_t rate, int32_t rateCode, int32_t bitRate,
              bool streaming) {
    const std::vector<Bytes>& movies = SoundMovies();
    if (movies.empty()) state.SkipWithError("no corpus");
    SoundTotals before;
    SoundTotals after;
    for (auto _ : state) {
        before = after = SoundTotals();
        for (const Bytes& bytes : movies) {
            state.PauseTiming();
            CSWF document(nullptr, NoItemStyle, false);
            const bool read = Read(bytes, document);
            if (read) AddTimeline(*document.m_pTags, before);
            state.ResumeTiming();
            if (!read) continue;
            CMuffler muffler;
            muffler.m_pSWF = &document;
            muffler.m_MaxChannels = channels;
            muffler.m_MaxRate = rate;
            muffler.m_MaxRateCode = rateCode;
            muffler.m_MaxBitRate = bitRate;
            muffler.ProcessEventSound();
            if (streaming) muffler.ProcessStreamSound();
            state.PauseTiming();
            AddTimeline(*document.m_pTags, after);
            state.ResumeTiming();
        }
    }
    state.counters["sound_bytes_before"] = double(before.bytes);
    state.counters["sound_bytes_after"] = double(after.bytes);
    state.counters["audio_seconds"] = before.seconds;
    state.counters["audio_s_per_cpu_s"] =
        benchmark::Counter(before.seconds * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The default preset: 44100 Hz, stereo, 64 kbit/s a channel, no streaming.
void BM_DefaultPreset(benchmark::State& state) { Reencode(state, 2, 44100, 3, 128000, false); }
// Every sound over a limit: 22050 Hz mono at 32 kbit/s, streams too.
void BM_EverySound(benchmark::State& state) { Reencode(state, 1, 22050, 2, 32000, true); }

BENCHMARK(BM_DefaultPreset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EverySound)->Unit(benchmark::kMillisecond);

}  // namespace
