// Uncompressed sound samples to the 16-bit PCM the encoder takes.
#pragma once

#include <cstdint>

class CSWFStream;

// Appends `n` bytes of uncompressed samples (1 or 2 bytes a sample, taken as
// little-endian, channels interleaved) to `pcm` as 16-bit little-endian
// samples: 16-bit samples are copied, 8-bit ones (unsigned, 128 the middle)
// become (b - 128) * 256. A partial frame at the end is dropped, so the PCM
// always holds whole frames of every channel. False when the PCM cannot grow.
bool AppendUncompressedPcm(const uint8_t* bytes, uint32_t n, int32_t bytesPerSample, int32_t channels, CSWFStream& pcm);
