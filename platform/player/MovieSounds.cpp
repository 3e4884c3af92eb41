#include "MovieSounds.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "DecodingPipeline.h"
#include "Document.h"
#include "Mp3Header.h"
#include "SoundTags.h"

namespace {

// An MP3 definition's records open with a seek count; a stream block's
// with a sample count and a seek count.
constexpr int Mp3SoundSkip = 2;
constexpr int Mp3BlockSkip = 4;
}  // namespace

void MovieSounds::Read(CSWF& movie) {
    if (movie.m_pTags == nullptr) return;
    CTagsItem& tags = *movie.m_pTags;
    const CSoundParametersItem* streamFormat = nullptr;
    std::vector<CSWFStream*> blocks;
    std::vector<int> blockFrames;
    int frames = 1;
    for (int i = 0; i < tags.GetSize(); ++i) {
        CSWFItem* tag = tags.GetAt(i);
        if (tag == nullptr) continue;
        switch (tag->GetClassID()) {
            case ClassId::CShowFrameTag: ++frames; break;
            case ClassId::CDefineSoundTag: {
                auto& sound = *static_cast<CDefineSoundTag*>(tag);
                if (sound.m_pAudioData == nullptr || sound.m_pAudioData->m_pSoundParameters == nullptr ||
                    sound.m_pAudioData->m_pSoundData == nullptr || sound.m_pAudioData->m_pSoundData->m_pData == nullptr)
                    break;
                const CSoundParametersItem& parameters = *sound.m_pAudioData->m_pSoundParameters;
                const int skip = parameters.m_SoundFormat == SoundFormatMP3 ? Mp3SoundSkip : 0;
                Pcm pcm;
                if (Decode(parameters, skip, {sound.m_pAudioData->m_pSoundData->m_pData->GetData()},
                           parameters.m_SampleCount, pcm, nullptr))
                    m_Sounds[sound.m_SoundID] = std::move(pcm);
                break;
            }
            case ClassId::CSoundStreamHeadTag:
            case ClassId::CSoundStreamHead2Tag:
                if (streamFormat == nullptr)
                    streamFormat = static_cast<CDefineSoundStreamHeadTag*>(tag)->m_pSoundParameters;
                break;
            case ClassId::CSoundStreamBlockTag: {
                const auto& block = *static_cast<CSoundStreamBlockTag*>(tag);
                if (block.m_pSoundData == nullptr || block.m_pSoundData->m_pData == nullptr) break;
                blocks.push_back(block.m_pSoundData->m_pData->GetData());
                blockFrames.push_back(frames);
                break;
            }
            default: break;
        }
    }
    m_StreamStarts.assign(static_cast<size_t>(frames), -1);
    if (streamFormat == nullptr || blocks.empty()) return;
    const int skip = streamFormat->m_SoundFormat == SoundFormatMP3 ? Mp3BlockSkip : 0;
    std::vector<int64_t> starts;
    if (!Decode(*streamFormat, skip, blocks, 0, m_Stream, &starts)) return;
    const double frameRate = movie.m_pHeader != nullptr ? movie.m_pHeader->m_FrameRate : 0;
    if (streamFormat->m_SoundFormat == SoundFormatMP3 && frameRate > 0)
        PlaceMp3Blocks(OutputRate / frameRate, blocks, starts);
    for (size_t b = 0; b < starts.size(); ++b) {
        int64_t& first = m_StreamStarts[static_cast<size_t>(blockFrames[b] - 1)];
        if (first < 0) first = starts[b];
    }
}

bool MovieSounds::Decode(const CSoundParametersItem& parameters, int skip, const std::vector<CSWFStream*>& records,
                         uint32_t declaredCount, Pcm& out, std::vector<int64_t>* starts) {
    DecodingPipeline pipeline;
    if (!pipeline.PrepareForEating(parameters, skip)) return false;
    const bool mp3 = parameters.m_SoundFormat == SoundFormatMP3;
    std::optional<int16_t> seek;
    std::vector<uint32_t> recordStarts;
    for (CSWFStream* record : records) {
        recordStarts.push_back(pipeline.GetSampleCount());
        if (record == nullptr) continue;
        if (mp3 && !seek) seek = Mp3SeekOf(*record, static_cast<uint32_t>(skip));
        // A record that fails part way keeps what was decoded of it.
        pipeline.Eat(*record);
        if (pipeline.m_Pcm.GetSize() / 2 > m_Budget) break;
    }
    recordStarts.resize(records.size(), pipeline.GetSampleCount());
    const int channels = pipeline.m_Channels;
    const double rate = pipeline.m_Rate;
    if ((channels != 1 && channels != 2) || !(rate > 0)) return false;
    const uint32_t dropped = pipeline.KeepPlayed(seek.value_or(0), declaredCount, RateOfCode(parameters.m_SoundRate));
    for (uint32_t& first : recordStarts) first = first > dropped ? first - dropped : 0;
    const uint32_t count = pipeline.GetSampleCount();
    const auto* source = reinterpret_cast<const uint8_t*>(pipeline.m_Pcm.GetData());
    const auto sample = [&](uint32_t index, int channel) {
        const size_t at = (static_cast<size_t>(index) * channels + std::min(channel, channels - 1)) * 2;
        return static_cast<int16_t>(source[at] | (source[at + 1] << 8));
    };
    // Resampled to the output rate by linear steps between source samples.
    const double step = rate / OutputRate;
    const auto outCount = static_cast<size_t>(std::min<double>(std::floor(count / step), m_Budget / 2.0));
    if (count == 0 || outCount == 0) return false;
    out.resize(outCount * 2);
    for (size_t i = 0; i < outCount; ++i) {
        const double at = i * step;
        const auto index = static_cast<uint32_t>(at);
        const double share = at - index;
        const uint32_t next = std::min(index + 1, count - 1);
        for (int channel = 0; channel < 2; ++channel)
            out[i * 2 + channel] =
                static_cast<int16_t>(std::lround(sample(index, channel) * (1 - share) + sample(next, channel) * share));
    }
    m_Budget -= out.size();
    if (starts != nullptr)
        for (uint32_t first : recordStarts) starts->push_back(static_cast<int64_t>(std::floor(first / step)));
    return true;
}

void MovieSounds::PlaceMp3Blocks(double perBlock, const std::vector<CSWFStream*>& blocks,
                                 std::vector<int64_t>& starts) const {
    size_t first = 0;
    while (first < blocks.size() && !(blocks[first] != nullptr && Mp3SeekOf(*blocks[first], Mp3BlockSkip))) ++first;
    if (first == blocks.size()) return;
    const CSWFStream& opening = *blocks[first];
    Mp3Format format;
    if (opening.GetSize() < Mp3BlockSkip + 4 || !ParseMp3Header(opening.GetData() + Mp3BlockSkip, format)) return;
    const auto mp3Frame = static_cast<int64_t>(
        std::ceil(static_cast<double>(format.m_FrameSamples) * OutputRate / static_cast<double>(format.m_OutRate)));
    for (size_t b = first; b < starts.size(); ++b) {
        const auto share = static_cast<int64_t>(std::llround(static_cast<double>(b - first) * perBlock));
        starts[b] = std::clamp(share, std::max<int64_t>(starts[b] - mp3Frame, 0), starts[b] + mp3Frame);
    }
}

const MovieSounds::Pcm* MovieSounds::Sound(uint16_t id) const {
    const auto found = m_Sounds.find(id);
    return found != m_Sounds.end() ? &found->second : nullptr;
}

int64_t MovieSounds::StreamStartOf(int frame) const {
    if (frame < 1 || static_cast<size_t>(frame) > m_StreamStarts.size()) return -1;
    return m_StreamStarts[static_cast<size_t>(frame) - 1];
}
