// The sounds of a movie, decoded once for playing: every event sound as
// 16-bit stereo PCM at one output rate, and the main timeline's streaming
// sound with the sample at which each frame's block begins. Decoding uses
// the shared sound decoders. Each sound is what a player plays of it: an MP3
// sound starts after the samples its seek names (the encoder's and decoder's
// delay), so that it sounds with its frame, and an event sound ends at its
// declared count. The PCM of a movie is bounded; sounds past the bound stay
// silent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class CSWF;
class CSoundParametersItem;
class CSWFStream;

class MovieSounds {
public:
    static constexpr int OutputRate = 44100;
    // At most this many 16-bit samples (both channels) for one movie: 64 MB.
    static constexpr size_t MaxSamples = size_t{32} << 20;

    using Pcm = std::vector<int16_t>;  // stereo, interleaved

    // Reads the sounds of `movie`, whose data streams are read through.
    void Read(CSWF& movie);

    // An event sound's PCM; null for one not defined or not decoded.
    const Pcm* Sound(uint16_t id) const;
    const Pcm& Stream() const { return m_Stream; }
    // The stereo sample of the stream where a frame's block begins; -1 for
    // a frame without a block.
    int64_t StreamStartOf(int frame) const;
    bool Empty() const { return m_Sounds.empty() && m_Stream.empty(); }

private:
    // Decodes records of one format into stereo output PCM of what a player
    // plays of them: an MP3 sound from the seek of its first record with
    // frames on, and only `declaredCount` samples when it is not 0 (a
    // definition's count). `skip` bytes open each record. Each record's
    // first output sample goes to `starts` (0 for records before the seek).
    bool Decode(const CSoundParametersItem& parameters, int skip, const std::vector<CSWFStream*>& records,
                uint32_t declaredCount, Pcm& out, std::vector<int64_t>* starts);

    // An MP3 block's frames begin within an MP3 frame of its movie frame's
    // sound (before or after it, as the encoder dealt them out), which
    // follows the last movie frame's by `perBlock` output samples (a movie
    // frame's time), from the first block with frames on: each block's
    // start moves there, by at most an MP3 frame.
    void PlaceMp3Blocks(double perBlock, const std::vector<CSWFStream*>& blocks, std::vector<int64_t>& starts) const;

    std::map<uint16_t, Pcm> m_Sounds;
    Pcm m_Stream;
    std::vector<int64_t> m_StreamStarts;  // by frame - 1
    size_t m_Budget = MaxSamples;
};
