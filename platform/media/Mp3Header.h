// MPEG audio frame headers: what one says about its frame, and where the
// first one lies in a run of bytes.
#pragma once

#include <cstdint>

// The format of an MP3 sound: a frame header fills the output channels,
// output rate, bit rate, frame length and samples per frame; the encoder's
// set-up reads the first five.
struct Mp3Format {
    int32_t m_OutChannels = 2;
    int32_t m_InChannels = 2;
    int32_t m_OutRate = 44100;  // Hz
    int32_t m_InRate = 44100;   // Hz
    int32_t m_BitRate = 0;      // bit/s
    int32_t m_FrameLength = 0;  // bytes, header included
    int32_t m_FrameSamples = 0;
};

// Parses the four header bytes at `bytes` (MPEG-1, 2 and 2.5, layers I to
// III). Free-format and reserved values fail; on failure `format` is left as
// it was.
bool ParseMp3Header(const void* bytes, Mp3Format& format);

// The offset of the first header among `length` bytes, or -1; `format` gets
// what that header says.
int GuessMp3Format(const void* bytes, int length, Mp3Format& format);

// The bit rate taken for MP3 data in which no header tells it.
inline constexpr int32_t DefaultMp3BitRate = 64000;

// The bit rate of the first header among the first 2048 of `size` bytes (a
// data record's seek or count fields are searched too), or 0 when there is
// none.
int32_t FindMp3BitRate(const uint8_t* bytes, uint32_t size);
