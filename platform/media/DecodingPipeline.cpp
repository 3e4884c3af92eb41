#include "DecodingPipeline.h"

#include <algorithm>
#include <cmath>

#include "PcmConverters.h"
#include "SoundTags.h"

namespace {

// ADPCM's format id. The other formats decoded are MP3 and uncompressed
// samples (0 in the machine's order, taken as little-endian, and 3).
constexpr int32_t Adpcm = 1;

// ADPCM is decoded through trays of this many bytes.
constexpr uint32_t ChunkBytes = 192000;
// The PCM is reserved from the declared sample count only up to this many
// bytes; a file cannot make the pipeline take more before it decodes it.
constexpr uint64_t MaxPcmReserve = 16u << 20;

}  // namespace

int32_t RateOfCode(int32_t code) {
    switch (code) {
        case 1: return 11025;
        case 2: return 22050;
        case 3: return 44100;
        default: return 0;
    }
}

const char* NotDecodedReason(const CSoundParametersItem& parameters) {
    // The 4-bit format field's values, as far as the format defines them.
    static constexpr const char* Formats[16] = {
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        "Nellymoser (16 kHz) sounds are not decoded",
        "Nellymoser (8 kHz) sounds are not decoded",
        "Nellymoser sounds are not decoded",
        "G.711 A-law sounds are not decoded",
        "G.711 mu-law sounds are not decoded",
        "its sound format (9) is unknown",
        "AAC sounds are not decoded",
        "Speex sounds are not decoded",
        "its sound format (12) is unknown",
        "its sound format (13) is unknown",
        "MP3 (8 kHz) sounds are not decoded",
        "device-specific sounds are not decoded",
    };
    if (parameters.m_SoundFormat >= 16) return "its sound format is unknown";
    if (const char* format = Formats[parameters.m_SoundFormat]) return format;
    if (parameters.m_SoundRate == 0) return "5.5 kHz sounds are not decoded";
    return nullptr;
}

std::optional<int16_t> Mp3SeekOf(const CSWFStream& record, uint32_t skip) {
    if (skip < 2 || record.GetSize() <= skip) return std::nullopt;
    const uint8_t* seek = record.GetData() + skip - 2;
    return static_cast<int16_t>(seek[0] | seek[1] << 8);
}

bool DecodingPipeline::PrepareForEating(const CSoundParametersItem& parameters, int32_t skip) {
    if (NotDecodedReason(parameters) != nullptr) return false;
    const int32_t format = parameters.m_SoundFormat;
    m_Format = format;
    m_Channels = parameters.m_SoundType != 0 ? 2 : 1;
    m_BytesPerSample = parameters.m_SoundSize != 0 ? 2 : 1;
    m_Rate = RateOfCode(parameters.m_SoundRate);
    m_Skip = std::max(skip, 0);
    m_Pcm.SetSize(0);
    m_Pcm.SetMemorySize(
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t{parameters.m_SampleCount} * 4, MaxPcmReserve)));
    return format != SoundFormatMP3 || m_Mp3Decoder.Open();
}

bool DecodingPipeline::Eat(CSWFStream& data) {
    const uint32_t size = data.GetSize();
    const uint32_t start = std::min(static_cast<uint32_t>(m_Skip), size);
    data.SetPosition(start);
    if (m_Format == SoundFormatMP3) {
        const bool whole = Pipeline_EatMp3(m_Mp3Decoder, data, m_Pcm);
        if (m_Mp3Decoder.m_Rate != 0) {
            m_Rate = m_Mp3Decoder.m_Rate;
            m_Channels = m_Mp3Decoder.m_Channels;
        }
        return whole;
    }
    if (start == size) return true;
    const uint8_t* bytes = data.GetData() + start;
    if (m_Format == Adpcm) return EatAdpcm(bytes, size - start);
    return AppendUncompressedPcm(bytes, size - start, m_BytesPerSample, m_Channels, m_Pcm);
}

bool DecodingPipeline::EatAdpcm(const uint8_t* bytes, uint32_t n) {
    // Every record is a whole ADPCM sound of its own.
    m_Adpcm.MakeReady(m_Channels);
    if (m_AdpcmInput.GetRoom() == 0) {
        m_AdpcmInput.SetRoom(ChunkBytes);
        m_AdpcmOutput.SetRoom(ChunkBytes);
    }
    m_Pcm.SetPosition(m_Pcm.GetSize());
    for (uint32_t done = 0; done < n;) {
        done += m_AdpcmInput.Fill(bytes + done, n - done);
        AdpcmDecoder::Stop stop;
        do {
            m_AdpcmOutput.SetSize(ChunkBytes);
            m_AdpcmOutput.SetSlider(0);
            stop = m_Adpcm.Transfer(m_AdpcmInput, m_AdpcmOutput);
            if (!m_Pcm.WriteBuf(m_AdpcmOutput.GetData(), m_AdpcmOutput.GetSlider())) return false;
        } while (stop == AdpcmDecoder::Stop::NeedsRoom);
    }
    return true;
}

void DecodingPipeline::KeepSamples(uint32_t first, uint32_t count) {
    const uint64_t frameBytes = 2 * static_cast<uint64_t>(m_Channels);
    const uint64_t size = m_Pcm.GetSize();
    const uint64_t start = std::min(first * frameBytes, size);
    const uint64_t end = std::min(start + count * frameBytes, size);
    m_Pcm.SetSize(static_cast<uint32_t>(end));
    m_Pcm.SetPosition(0);
    m_Pcm.Insert(-static_cast<int64_t>(start));
}

uint32_t DecodingPipeline::KeepPlayed(int32_t seek, uint32_t declaredCount, int32_t declaredRate) {
    const uint32_t count = GetSampleCount();
    const uint32_t first = std::min(static_cast<uint32_t>(std::max(seek, 0)), count);
    uint32_t played = count - first;
    if (declaredCount > 0 && declaredRate > 0) {
        // An MP3 sound's frames tell the rate of its samples.
        const double atRate = std::round(static_cast<double>(declaredCount) * m_Rate / declaredRate);
        played = static_cast<uint32_t>(std::min<double>(atRate, played));
    }
    KeepSamples(first, played);
    return first;
}
