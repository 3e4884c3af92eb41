#include "SoundDecoding.h"

#include <optional>

#include "Mp3Header.h"
#include "SoundInventory.h"
#include "SoundPipeline.h"
#include "SoundTags.h"

namespace {

// The bytes before the frames of an MP3 definition's record (its seek) and
// of an MP3 stream block (its sample count and seek); the seek is always
// the last two.
constexpr uint32_t Mp3DefinitionSkip = 2;
constexpr uint32_t Mp3BlockSkip = 4;
// MP3 data goes to the decoder in runs of about this many bytes.
constexpr uint32_t Mp3RunBytes = 64 * 1024;
// Bytes the MP3 decoder passes over in a row in search of a frame header
// before it gives up on the record.
constexpr int Mp3MaxShifts = 256;

std::string FormatName(uint8_t format) {
    switch (format) {
        case 0:
        case 3: return "uncompressed";
        case 1: return "ADPCM";
        case SoundFormatMP3: return "MP3";
        default: return "format " + std::to_string(format);
    }
}

// Where the run of MP3 frames that starts at `from` ends: after the frame
// that takes it to Mp3RunBytes, or at the end of the data. The frames are
// walked as the decoder walks them, so each run starts where the decoder of
// the whole record would stand; where the decoder would stop, so does the
// run, at the end.
uint32_t EndOfRun(const uint8_t* bytes, uint32_t from, uint32_t size) {
    uint32_t position = from;
    while (size - position >= 4) {
        Mp3Format format;
        for (int shifts = 0; !ParseMp3Header(bytes + position, format); ++shifts) {
            if (shifts == Mp3MaxShifts || size - position < 5) return size;
            ++position;
        }
        const auto length = static_cast<uint32_t>(format.m_FrameLength);
        if (length > size - position) return size;
        position += length;
        if (position - from >= Mp3RunBytes) return position;
    }
    return size;
}

size_t DecodedValues(const Pipeline& pipeline) { return pipeline.m_Pcm.GetSize() / 2; }

// The most 16-bit values `bytes` of ADPCM or uncompressed data decode to:
// ADPCM's shortest codes take 2 bits a sample.
uint64_t MostValues(const Pipeline& pipeline, uint32_t bytes) {
    if (pipeline.m_Format == 1) return uint64_t{bytes} * 4;
    return pipeline.m_BytesPerSample == 1 ? bytes : bytes / 2;
}

// Decodes one record from `skip` on; false when the PCM would pass
// `maxValues`.
bool Feed(Pipeline& pipeline, CSWFStream& record, uint32_t skip, size_t maxValues) {
    const bool mp3 = pipeline.m_Format == SoundFormatMP3;
    uint8_t* bytes = record.GetData();
    const uint32_t size = record.GetSize();
    for (uint32_t from = skip; from < size;) {
        const uint32_t to = mp3 ? EndOfRun(bytes, from, size) : size;
        if (!mp3 && MostValues(pipeline, size - from) > maxValues - DecodedValues(pipeline)) return false;
        CSWFStream run;
        run.Assign(bytes + from, to - from);
        const bool whole = pipeline.Eat(run);
        if (DecodedValues(pipeline) > maxValues) return false;
        // Where the decoder gives up on the record, the rest stays silent.
        if (!whole) break;
        from = to;
    }
    return true;
}

int16_t SampleAt(const uint8_t* pcm, size_t index) {
    return static_cast<int16_t>(static_cast<uint16_t>(pcm[2 * index] | pcm[2 * index + 1] << 8));
}

}  // namespace

DecodedSound DecodeSound(const ListedSound& sound, size_t maxValues) {
    DecodedSound decoded;
    if (sound.parameters == nullptr) {
        decoded.problem = "its blocks have no stream head";
        return decoded;
    }
    const CSoundParametersItem& parameters = *sound.parameters;
    decoded.format = FormatName(parameters.m_SoundFormat);
    decoded.declaredRate = RateOfCode(parameters.m_SoundRate);
    decoded.declaredChannels = parameters.m_SoundType != 0 ? 2 : 1;
    if (const char* reason = NotDecodedReason(parameters)) {
        decoded.problem = reason;
        return decoded;
    }
    Pipeline pipeline;
    if (!pipeline.PrepareForEating(parameters, 0)) {
        decoded.problem = "the MP3 decoder did not open";
        return decoded;
    }
    const bool mp3 = parameters.m_SoundFormat == SoundFormatMP3;
    const uint32_t skip = !mp3 ? 0 : sound.stream ? Mp3BlockSkip : Mp3DefinitionSkip;
    std::optional<int16_t> seek;
    for (CSWFStream* record : sound.records) {
        if (record->GetSize() <= skip) continue;
        if (mp3 && !seek) seek = Mp3SeekOf(*record, skip);
        if (!Feed(pipeline, *record, skip, maxValues)) {
            decoded.problem = "it is longer than the check decodes (" + std::to_string(maxValues) + " values)";
            decoded.tooLong = true;
            return decoded;
        }
    }

    decoded.rate = pipeline.m_Rate;
    decoded.delay = static_cast<int32_t>(
        pipeline.KeepPlayed(seek.value_or(0), sound.stream ? 0 : parameters.m_SampleCount, decoded.declaredRate));
    const auto channels = static_cast<size_t>(pipeline.m_Channels);
    const size_t count = pipeline.GetSampleCount();
    decoded.channels.assign(channels, std::vector<float>(count));
    const uint8_t* pcm = pipeline.m_Pcm.GetData();
    for (size_t i = 0; i < count; ++i) {
        for (size_t c = 0; c < channels; ++c)
            decoded.channels[c][i] = static_cast<float>(SampleAt(pcm, i * channels + c) / 32768.0);
    }
    return decoded;
}
