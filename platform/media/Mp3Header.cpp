#include "Mp3Header.h"

#include <algorithm>

namespace {

// Bit rates in kbit/s by row (MPEG-1 layers I, II, III; MPEG-2 and 2.5
// layer I; MPEG-2 and 2.5 layers II and III) and bit-rate index.
constexpr int32_t BitRates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};

// Sample rates in Hz by version (MPEG-1, 2, 2.5) and sample-rate index.
constexpr int32_t SampleRates[3][3] = {
    {44100, 48000, 32000},
    {22050, 24000, 16000},
    {11025, 12000, 8000},
};

}  // namespace

bool ParseMp3Header(const void* bytes, Mp3Format& format) {
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    if (((b[0] << 8 | b[1]) & 0xFFE0) != 0xFFE0) return false;
    const int version = (b[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int layer = (b[1] >> 1) & 3;    // 3 layer I, 2 layer II, 1 layer III
    const int bitRateIndex = b[2] >> 4;
    const int rateIndex = (b[2] >> 2) & 3;
    if (version == 1 || layer == 0 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3) return false;

    const bool mpeg1 = version == 3;
    const int row = mpeg1 ? 3 - layer : (layer == 3 ? 3 : 4);
    const int32_t bitRate = BitRates[row][bitRateIndex];
    const int32_t rate = SampleRates[mpeg1 ? 0 : (version == 2 ? 1 : 2)][rateIndex];
    const int32_t padding = (b[2] >> 1) & 1;

    int32_t length = 0;
    int32_t samples = 0;
    if (layer == 3) {
        length = (bitRate * 12000 / rate + padding) * 4;
        samples = 384;
    } else {
        length = bitRate * 144000 / rate;
        samples = 1152;
        if (!mpeg1 && layer == 1) {
            length /= 2;
            samples = 576;
        }
        length += padding;
    }
    format.m_OutChannels = (b[3] >> 6) == 3 ? 1 : 2;
    format.m_OutRate = rate;
    format.m_BitRate = bitRate * 1000;
    format.m_FrameLength = length;
    format.m_FrameSamples = samples;
    return true;
}

int GuessMp3Format(const void* bytes, int length, Mp3Format& format) {
    if (bytes == nullptr || length < 4) return -1;
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    for (int offset = 0; offset < length - 3; ++offset) {
        if (ParseMp3Header(b + offset, format)) return offset;
    }
    return -1;
}

int32_t FindMp3BitRate(const uint8_t* bytes, uint32_t size) {
    Mp3Format format;
    const int searched = static_cast<int>(std::min<uint32_t>(size, 2048));
    return GuessMp3Format(bytes, searched, format) >= 0 ? format.m_BitRate : 0;
}
