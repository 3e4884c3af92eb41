/*
 * Decodes a bit-packed IMA ADPCM stream into interleaved 16-bit little-endian samples, as a
 * resumable state machine. Transfer pulls bits through m_Bits and writes through a small staging
 * tray into the output. When either runs short it returns with m_State kept, so the next call
 * resumes there. State 0 reads the code size once, and state 1 reads a per-channel packet header,
 * whose sample goes out first. State 4 then reads 4095 rounds of codes, each emitted through
 * states 2 and 3.
 */
#include "AdpcmDecoder.h"

#include <algorithm>
#include <cstring>

namespace {

// The IMA ADPCM step sizes.
constexpr int32_t Adpcm_StepSizeTable[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Step index adjustments, indexed by the whole code (sign bit included).
constexpr int8_t Adpcm_IndexTable2[4] = {-1, 2, -1, 2};
constexpr int8_t Adpcm_IndexTable3[8] = {-1, -1, 2, 4, -1, -1, 2, 4};
constexpr int8_t Adpcm_IndexTable4[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int8_t Adpcm_IndexTable5[32] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16,
                                          -1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};

// Staging holds only 2 bytes per channel, at most 4.
constexpr uint32_t StagingRoom = 16;
// Bits of a packet header per channel: a 16-bit sample and a 6-bit index.
constexpr uint32_t PacketHeaderBits = 22;
// With the header sample, each packet yields 4096 samples per channel.
constexpr int32_t SamplesAfterFirst = 4095;

}  // namespace

AdpcmDecoder::AdpcmDecoder() { MakeReady(1); }

void AdpcmDecoder::MakeReady(int channels) {
    // Any count other than 2 decodes as mono.
    m_Channels = channels == 2 ? 2 : 1;
    m_Bits.MakeReady(StagingRoom);
    m_Staging.SetRoom(StagingRoom);
    m_pIndexTable = Adpcm_IndexTable2;
    m_CodeBits = 2;
    m_SampleIndex = 0;
    m_State = 0;
    m_Predictor[0] = m_Predictor[1] = 0;
    m_StepIndex[0] = m_StepIndex[1] = 0;
}

AdpcmDecoder::Stop AdpcmDecoder::Transfer(Soddy::Spool::Tray& input, Soddy::Spool::Tray& output) {
    m_Bits.SetInput(&input);
    const uint32_t channels = static_cast<uint32_t>(m_Channels);
    for (;;) {
        switch (m_State) {
            case 0: {
                uint32_t size = 0;
                if (!m_Bits.GetUnsigned(2, &size)) return Stop::NeedsInput;
                // Sizes 0..3 select 2- to 5-bit codes and the matching index table; for example, 3
                // gives 5-bit codes.
                m_CodeBits = static_cast<int32_t>(size) + 2;
                m_pIndexTable = m_CodeBits == 2   ? Adpcm_IndexTable2
                                : m_CodeBits == 3 ? Adpcm_IndexTable3
                                : m_CodeBits == 4 ? Adpcm_IndexTable4
                                                  : Adpcm_IndexTable5;
                m_State = 1;
                break;
            }
            case 1: {
                // One check covers the whole header, 22 bits per channel (44 for stereo), and the
                // reads below ignore their results on the strength of it.
                if (!m_Bits.Ensure(PacketHeaderBits * channels)) return Stop::NeedsInput;
                for (uint32_t c = 0; c < channels; ++c) {
                    int32_t sample = 0;
                    uint32_t index = 0;
                    m_Bits.GetSigned(16, &sample);
                    m_Bits.GetUnsigned(6, &index);
                    m_Predictor[c] = sample;
                    m_StepIndex[c] = static_cast<int32_t>(index);  // 6 bits: within the table
                }
                m_SampleIndex = 0;
                m_State = 2;
                break;
            }
            case 2: {
                for (uint32_t c = 0; c < channels; ++c) {
                    // The predictor is already clamped to -32768..32767, so its 16-bit pattern
                    // goes out low byte first, with channels interleaved.
                    const uint16_t sample = static_cast<uint16_t>(m_Predictor[c]);
                    m_Staging.m_Bytes[2 * c] = static_cast<uint8_t>(sample);
                    m_Staging.m_Bytes[2 * c + 1] = static_cast<uint8_t>(sample >> 8);
                }
                m_Staging.SetSize(2 * channels);
                m_Staging.SetSlider(0);
                m_State = 3;
                break;
            }
            case 3: {
                // Copies what fits; after a partial copy the staging slider stays put, so the call
                // after NeedsRoom resumes here with the rest.
                const uint32_t n = std::min(m_Staging.GetRest(), output.GetRest());
                if (n > 0) {
                    std::memcpy(output.GetTail(), m_Staging.GetTail(), n);
                    output.SetSlider(output.GetSlider() + n);
                    m_Staging.SetSlider(m_Staging.GetSlider() + n);
                }
                if (m_Staging.GetRest() > 0) return Stop::NeedsRoom;
                m_State = 4;
                break;
            }
            case 4: {
                // After 4095 rounds of codes, the next bits are a new packet header.
                if (m_SampleIndex == SamplesAfterFirst) {
                    m_State = 1;
                    break;
                }
                if (!m_Bits.Ensure(static_cast<uint32_t>(m_CodeBits) * channels)) return Stop::NeedsInput;
                for (uint32_t c = 0; c < channels; ++c) {
                    uint32_t code = 0;
                    m_Bits.GetUnsigned(m_CodeBits, &code);
                    MakeStep(static_cast<int>(c), static_cast<int>(code));
                }
                ++m_SampleIndex;
                m_State = 2;
                break;
            }
            default: return Stop::NeedsInput;
        }
    }
}

void AdpcmDecoder::MakeStep(int channel, int code) {
    const int32_t step = Adpcm_StepSizeTable[m_StepIndex[channel]];
    // The new index comes from the old one, before the step changes; the mask keeps the code
    // within the table's 2^bits entries.
    const int32_t newIndex = m_StepIndex[channel] + m_pIndexTable[code & ((1 << m_CodeBits) - 1)];
    // Example with a 4-bit code 0101 at step index 0: step is 7 and diff starts at 7 >> 3 = 0. Bit
    // 2 adds 7 and bit 0 adds 7 >> 2 = 1, so diff is 8. The sign bit is clear, so the predictor
    // rises by 8, and table entry 5 moves the index to 4.
    int32_t diff = step >> (m_CodeBits - 1);
    for (int k = 0; k < m_CodeBits - 1; ++k) {
        if (code & (1 << (m_CodeBits - 2 - k))) diff += step >> k;
    }
    // The top bit of the code is the sign; either way the result is clamped to the 16-bit sample
    // range.
    if (code & (1 << (m_CodeBits - 1))) {
        m_Predictor[channel] = std::max(m_Predictor[channel] - diff, -32768);
    } else {
        m_Predictor[channel] = std::min(m_Predictor[channel] + diff, 32767);
    }
    // Clamping keeps the index inside the 89-entry step table.
    m_StepIndex[channel] = std::clamp(newIndex, 0, 88);
}
