/*
 * Appends uncompressed samples to the end of the PCM stream as 16-bit little-endian data. 16-bit
 * input is written as it stands, and 8-bit input is widened through a fixed buffer one chunk at a
 * time.
 */
#include "PcmConverters.h"

#include <algorithm>

#include "SWFStream.h"

namespace {

// 8-bit samples are widened through a buffer of this many samples.
constexpr uint32_t WideningChunk = 4096;

}  // namespace

bool AppendUncompressedPcm(const uint8_t* bytes, uint32_t n, int32_t bytesPerSample, int32_t channels,
                           CSWFStream& pcm) {
    const uint32_t frameBytes = static_cast<uint32_t>(bytesPerSample * channels);
    // Example: for 16-bit stereo, frameBytes is 4, so n = 10 keeps 8 bytes.
    const uint32_t whole = n - n % frameBytes;
    if (whole == 0) return true;
    pcm.SetPosition(pcm.GetSize());
    if (bytesPerSample == 2) return pcm.WriteBuf(bytes, whole);

    uint8_t widened[2 * WideningChunk];
    for (uint32_t done = 0; done < whole;) {
        const uint32_t count = std::min(WideningChunk, whole - done);
        for (uint32_t i = 0; i < count; ++i) {
            widened[2 * i] = 0;
            // The XOR turns unsigned into signed, so 0x80 becomes 0 and 0xFF becomes 0x7F00 once
            // the zero low byte is added.
            widened[2 * i + 1] = static_cast<uint8_t>(bytes[done + i] ^ 0x80);
        }
        if (!pcm.WriteBuf(widened, 2 * count)) return false;
        done += count;
    }
    return true;
}
