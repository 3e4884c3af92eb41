// One sound decoded from its SWF format: its records are decoded in order
// into one run of 16-bit PCM. The player plays that PCM; the optimiser's
// Pipeline (SoundPipeline.h) goes on to encode it with LAME.
#pragma once

#include <cstdint>
#include <optional>

#include "AdpcmDecoder.h"
#include "Mp3Decoder.h"
#include "SWFStream.h"
#include "SoundTray.h"

class CSoundParametersItem;

// The rate of a rate code 1 to 3 (11025, 22050, 44100 Hz); 0 for any other.
int32_t RateOfCode(int32_t code);

// Why a sound of these parameters is not decoded (its 5.5 kHz rate, or its
// format, named); null for a sound the pipeline decodes.
const char* NotDecodedReason(const CSoundParametersItem& parameters);

// The seek that ends the `skip` bytes opening an MP3 record (2 for a
// definition, 4 for a stream block's sample count and seek): how many samples
// its frames give before the sound. None for a record without frames after
// those bytes.
std::optional<int16_t> Mp3SeekOf(const CSWFStream& record, uint32_t skip);

class DecodingPipeline {
public:
    DecodingPipeline() = default;
    DecodingPipeline(const DecodingPipeline&) = delete;
    DecodingPipeline& operator=(const DecodingPipeline&) = delete;

    // Takes the source format from a sound's parameters; `skip` bytes open
    // every data record (2 for an MP3 definition's seek, 4 for an MP3 stream
    // block's count and seek). False for what is not decoded: the 5.5 kHz
    // rate code, and formats other than uncompressed, ADPCM and MP3 (or MP3
    // when the decoder does not open).
    bool PrepareForEating(const CSoundParametersItem& parameters, int32_t skip);
    // Decodes one data record and appends its PCM; records come in order.
    // For MP3 the rate and channel count then become those of the first
    // decoded frame. False when the record could not be decoded whole.
    bool Eat(CSWFStream& data);
    // Keeps `count` samples of every channel from sample `first` on (fewer
    // when the PCM ends first) and drops the rest.
    void KeepSamples(uint32_t first, uint32_t count);
    // Keeps what a player plays of the decoded sound: what follows the
    // `seek` samples an MP3 sound's frames give before it (none when not
    // positive) and, when `declaredCount` is not 0, only that many samples
    // of the `declaredRate` its tag declares (a definition's count). Returns
    // how many samples were dropped at the start.
    uint32_t KeepPlayed(int32_t seek, uint32_t declaredCount, int32_t declaredRate);
    // Samples per channel decoded so far.
    uint32_t GetSampleCount() const { return m_Pcm.GetSize() / (2 * static_cast<uint32_t>(m_Channels)); }

    CSWFStream m_Pcm;  // 16-bit little-endian, channels interleaved
    AdpcmDecoder m_Adpcm;
    Mp3Decoder m_Mp3Decoder;

    // The source.
    int32_t m_Format = 0;
    int32_t m_Channels = 1;
    int32_t m_BytesPerSample = 2;
    int32_t m_Rate = 0;  // Hz
    int32_t m_Skip = 0;

private:
    bool EatAdpcm(const uint8_t* bytes, uint32_t n);

    // The ADPCM decoder's input and output chunks, made on first use.
    Soddy::Spool::Tray m_AdpcmInput;
    Soddy::Spool::Tray m_AdpcmOutput;
};
