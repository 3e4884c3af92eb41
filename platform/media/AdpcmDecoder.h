// The decoder of SWF ADPCM: packets of 4096 samples per channel, each an
// initial 16-bit sample and step index per channel followed by 4095 codes of
// 2 to 5 bits per channel (the code size is given once, at the start of the
// sound). It converts chunk by chunk: `Transfer` runs until it needs more
// input or more output room, and the next call goes on where it stopped.
#pragma once

#include <cstdint>

#include "BitDesorber.h"
#include "SoundTray.h"

class AdpcmDecoder {
public:
    // Why a transfer stopped.
    enum class Stop { NeedsInput, NeedsRoom };

    AdpcmDecoder();
    // Starts a new sound of 1 or 2 channels (code size still to be read).
    void MakeReady(int channels);
    // Decodes from the input's slider into the output's room (slider up to
    // count) as 16-bit little-endian samples, channels interleaved.
    Stop Transfer(Soddy::Spool::Tray& input, Soddy::Spool::Tray& output);
    // Applies one code to a channel's predictor and step index.
    void MakeStep(int channel, int code);

    int32_t m_Channels = 1;
    Bulkee::Channel::BitDesorber m_Bits;
    Soddy::Spool::Tray m_Staging;
    const int8_t* m_pIndexTable = nullptr;
    int32_t m_CodeBits = 2;
    int32_t m_SampleIndex = 0;
    // 0 code size, 1 packet header, 2 stage, 3 emit, 4 next sample.
    int32_t m_State = 0;
    int32_t m_Predictor[2] = {0, 0};
    int32_t m_StepIndex[2] = {0, 0};
};
