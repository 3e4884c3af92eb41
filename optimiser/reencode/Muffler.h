// The sound re-encoder: brings the sounds of a movie to MP3 within a
// maximum channel count, sample rate and bit rate. Event sounds (DefineSound)
// and, when asked, the streaming sound of each timeline are decoded to PCM,
// encoded with LAME at a constant bit rate, and take the place of the old
// samples only when they are fewer bytes. Sounds it cannot decode or encode
// faithfully are left as they are, each with a line in the movie's log that
// says why.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "SWFStream.h"

class CDefineSoundTag;
class CSoundParametersItem;
class CSWF;
class CTagsItem;
class Pipeline;
class WorkerPool;

class CMuffler {
public:
    CMuffler() = default;

    // Every DefineSound of the main timeline.
    void ProcessEventSound();
    // The streaming sound of the main timeline and of every sprite, each
    // timeline a stream of its own.
    void ProcessStreamSound();
    // Both take each sound on its own, on the threads of m_pWorkers, with
    // a muffler of its own: one of the same movie and limits, with no sound
    // in work.
    std::unique_ptr<CMuffler> ForOneSound() const;

    // One event sound; true when it was replaced.
    bool ShrinkDefineSound(CDefineSoundTag& tag);
    // Sets the output channels, rate, rate code and bit rate of a sound from
    // its parameters and what its decoding found (a bit rate of 0 for a
    // sound that is not MP3); true when the sound must be re-encoded: it is
    // not MP3, or it exceeds a limit. Never for the 5.5 kHz rate code.
    bool DeriveRealParamaters(const CSoundParametersItem& parameters, int32_t sourceBitRate, int32_t sourceRate,
                              int32_t sourceChannels);

    CSWF* m_pSWF = nullptr;
    // The sound in work: the output format once it is derived.
    int32_t m_Channels = 0;
    int32_t m_Rate = 0;  // Hz
    int32_t m_RateCode = 0;
    int32_t m_BitRate = 0;  // bit/s
    CSWFStream m_Output;    // its MP3 bytes
    // The limits.
    int32_t m_MaxChannels = 2;
    int32_t m_MaxRate = 44100;  // Hz
    int32_t m_MaxRateCode = 3;
    int32_t m_MaxBitRate = 128000;  // bit/s
    // Null: every sound on the calling thread.
    WorkerPool* m_pWorkers = nullptr;

private:
    // Opens the pipeline's encoder for the derived output format, its MP3
    // bytes to follow `offset` zero bytes in m_Output; false when it does
    // not open.
    bool OpenEncoder(Pipeline& pipeline, int32_t offset);
    // Encodes the pipeline's PCM into m_Output; false when the encoder fails
    // or nothing came out.
    bool Encode(Pipeline& pipeline);
    // One timeline's stream, named `stream` in the log; true when it was
    // replaced.
    bool ShrinkStream(CTagsItem& timeline, float frameRate, const std::string& stream);

    // Why a sound is left as it was, for the movie's log.
    static constexpr const char* NotDecodedWhole = "its samples do not decode";
    static constexpr const char* NoSamples = "it holds no samples";
    static constexpr const char* WithinLimits = "it is MP3 within the limits already";
    static constexpr const char* NoRoom = "its samples leave no room in memory to encode them";
    // Why the pipeline refused a sound: its format or rate, or the decoder.
    static const char* RefusalReason(const CSoundParametersItem& parameters);
    // The encoder refused the derived output format.
    std::string EncoderRefusal() const;
    static std::string NotSmaller(uint64_t encoded, uint64_t old);
};
