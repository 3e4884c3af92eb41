// Sounds made in the tests: sine tones, their encodings in the SWF sound
// formats, and what independent decoders make of MP3 and ADPCM bytes
// (LAME's own MP3 decoder, libavcodec's SWF ADPCM decoder).
#pragma once

#include <cstdint>
#include <vector>

#include "TagBytes.h"

using Samples = std::vector<int16_t>;

// `frames` samples per channel of a sine tone, channels interleaved (the
// right channel, if any, a quarter turn ahead).
Samples SineTone(double frequency, int32_t rate, int channels, size_t frames, double amplitude = 12000.0);

// The samples as 16-bit little-endian bytes, and as unsigned 8-bit bytes.
Bytes Pcm16Bytes(const Samples& samples);
Bytes Pcm8Bytes(const Samples& samples);

// One SWF ADPCM sound of 4-bit codes (libavcodec's encoder): 4096 samples
// per channel, a single packet.
Bytes AdpcmPacket(const Samples& samples, int32_t rate, int channels);

// libavcodec's SWF ADPCM decoding of one sound.
Samples ReferenceAdpcm(const Bytes& data, int32_t rate, int channels);
// libavcodec's decoding of 16-bit little-endian samples, whole frames only.
Samples ReferencePcm16(const Bytes& data, int channels);

// MP3 frames of the samples, at their own rate and channel count; `delay`,
// when given, receives the samples a decoder gives before the first one
// encoded (the encoder's delay and the decoder's).
Bytes Mp3Frames(const Samples& samples, int32_t rate, int channels, int32_t bitRate, int32_t* delay = nullptr);

// MP3 frames dealt out to `count` stream block bodies as an encoder deals
// them: each block takes the frames that stay below its movie frame's end,
// `perBlock` samples a movie frame past the first `delay` samples, and the
// last block the rest. Each body is a sample count, a seek (`firstSeek` in
// the first block, 0 in the others) and whole frames.
std::vector<Bytes> Mp3StreamBlocks(const Bytes& mp3, int32_t delay, double perBlock, size_t count, int16_t firstSeek);

struct DecodedMp3 {
    int32_t rate = 0;
    int channels = 0;
    Samples samples;  // interleaved
    size_t frames = 0;
};
// LAME's own decoding of MP3 frames. It drops a first frame that draws on
// bytes before the data, and may hold back the last one.
DecodedMp3 ReferenceMp3(const Bytes& mp3);
// The largest difference between a decoding and LAME's, the reference laid
// over the decoding at the frame (of `frameValues` values) that fits best,
// among the first three (the reference's frame after a dropped one is not
// compared).
int DifferenceFromReference(const Samples& decoded, const Samples& reference, size_t frameValues);

// The frequency of a tone from its upward zero crossings, over the samples
// of one channel from `from` to `to` (frames).
double MeasuredPitch(const Samples& samples, int channels, int32_t rate, size_t from, size_t to);

class CSoundParametersItem;
// Sets a sound's format fields and sample count.
void SetParameters(CSoundParametersItem& parameters, int format, int rateCode, int sixteenBit, int stereo,
                   uint32_t sampleCount = 0);

// The sound parameters byte: format, rate code, 16-bit flag, stereo flag.
uint8_t SoundFlags(int format, int rateCode, int sixteenBit, int stereo);
// Tag bodies: DefineSound, SoundStreamHead2 (the playback format the same
// as the stream's), a sprite of the given inner tags (End added).
Bytes DefineSoundBody(uint16_t id, uint8_t flags, uint32_t sampleCount, const Bytes& data);
Bytes StreamHeadBody(uint8_t flags, uint16_t samplesPerBlock);
Bytes SpriteBody(uint16_t id, uint16_t frames, const Bytes& tags);
