// One sound on its way from its SWF format to MP3: the decoding pipeline
// turns its records into one run of 16-bit PCM, which is then encoded with
// LAME.
#pragma once

#include <cstdint>
#include <optional>

#include "DecodingPipeline.h"
#include "LameEncoder.h"
#include "SWFStream.h"

class Pipeline : public DecodingPipeline {
public:
    // Opens the encoder for the output format set in the m_Out fields; the
    // MP3 bytes will be written from `offset`. False when it does not open.
    bool PrepareForVomiting(int32_t offset);
    // Puts silence before the PCM so that, once encoded, the sound ends where
    // an MP3 frame ends: the frames after that one hold only the encoder's
    // padding, and without them the sound keeps its length to the sample.
    // The silence becomes part of the lead-in. Needs the encoder open.
    // Returns where the sound ends in what a decoder gives of the frames (a
    // whole number of frames, its lead-in included); none when the encoder
    // is not open or the PCM cannot grow.
    std::optional<int64_t> EndOnFrame();
    // Encodes the whole PCM into `output` from the offset given.
    bool Vomit(CSWFStream& output);
    // Samples, at the output rate, a decoder gives of the encoded sound
    // before its first one (the encoder's delay, the decoder's and any
    // silence put before it): what the MP3 seek fields skip.
    int32_t LeadIn() const { return m_Lame.GetEncoderDelay() + Mp3DecoderDelay + m_Silence; }

    Lame_Context m_Lame;

    // The output.
    int32_t m_OutChannels = 1;
    int32_t m_OutRate = 0;     // Hz
    int32_t m_OutBitRate = 0;  // bit/s
    int32_t m_OutOffset = 0;
    int32_t m_Silence = 0;  // samples at the output rate put before the sound
};
