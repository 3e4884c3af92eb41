// The MP3 encoder: one LAME encoder at a constant bit rate, and the encoding
// of a sound's whole PCM with it.
#pragma once

#include <cstdint>

#include "Mp3Header.h"

class CSWFStream;
struct lame_global_struct;

// Samples a standard MP3 decoder gives before the first sample the encoder
// was handed, on top of the encoder's own delay.
inline constexpr int32_t Mp3DecoderDelay = 529;

class Lame_Context {
public:
    Lame_Context() = default;
    ~Lame_Context() { Close(); }
    Lame_Context(const Lame_Context&) = delete;
    Lame_Context& operator=(const Lame_Context&) = delete;

    // Opens an encoder of `format`'s source channels and rate to its output
    // channels (joint stereo or mono), rate and bit rate, LAME resampling and
    // mixing down as needed. False, with nothing open, when LAME cannot be set
    // up or would write another rate than the one asked (it snaps rates that
    // MP3 does not have).
    bool Open(const Mp3Format& format);
    void Close();
    bool IsOpen() const { return m_pFlags != nullptr; }
    // Samples, at the output rate, the encoder puts before the first sample.
    int32_t GetEncoderDelay() const;
    // Samples of one MP3 frame at the output rate (0 when not open).
    int32_t GetFrameSize() const;

    lame_global_struct* m_pFlags = nullptr;
};

// Encodes all of `pcm` (16-bit little-endian, `sourceChannels` interleaved)
// and flushes the encoder, appending the MP3 frames at the output's cursor.
// False when the encoder is not open or fails.
bool Pipeline_VomitMp3(Lame_Context& lame, int sourceChannels, CSWFStream& pcm, CSWFStream& output);
