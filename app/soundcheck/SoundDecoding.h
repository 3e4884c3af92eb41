// A listed sound decoded as a player plays it: its records through the
// optimiser's decoders into PCM, the samples its stored delay names dropped
// (an MP3 definition's seek, the seek of an MP3 stream's first block), and a
// definition cut at its declared sample count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ListedSound;

// The most 16-bit values (samples of every channel) decoded of one sound: 64
// MB, over six minutes of 44.1 kHz stereo.
inline constexpr size_t DefaultDecodeValues = size_t{1} << 25;

struct DecodedSound {
    std::string format;  // "MP3", "ADPCM", "uncompressed" or "format <n>"
    // What the format fields say; a rate of 0 for the 5.5 kHz code.
    int32_t declaredRate = 0;
    int32_t declaredChannels = 0;
    // The rate of the samples: an MP3 sound's frames tell it.
    int32_t rate = 0;
    std::vector<std::vector<float>> channels;  // one or two, full scale 1
    int32_t delay = 0;                         // samples dropped at the start
    std::string problem;                       // why it was not decoded
    bool tooLong = false;                      // past the bound of the decoding
    size_t Length() const { return channels.empty() ? 0 : channels.front().size(); }
};

// Decodes at most `maxValues` values: a longer sound is not decoded, and
// says so. MP3 records are handed to the decoder in runs of whole frames, so
// no record decodes far past the bound.
DecodedSound DecodeSound(const ListedSound& sound, size_t maxValues = DefaultDecodeValues);
