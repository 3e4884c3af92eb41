// One libavcodec audio decoder kept open for all the records of a sound (an
// MP3 stream's frames may draw on bytes of earlier frames), and the decoding
// of one record of MP3 frames into 16-bit PCM.
#pragma once

#include <atomic>
#include <cstdint>

#include "AvHandles.h"

class CSWFStream;

template <AVCodecID CodecId>
class FFmpeg_AVContext {
public:
    // Opens the decoder; false when libavcodec has none for the codec or it
    // does not open.
    bool Open();
    bool IsOpen() const { return m_pContext != nullptr; }

    AvCodecContextPtr m_pContext;
    AvPacketPtr m_pPacket;
    AvFramePtr m_pFrame;
    // Rate and channel count of the first decoded frame (0 before it): the
    // sound's true format, whatever its tag declares. Later frames of
    // another format are dropped.
    int32_t m_Rate = 0;
    int32_t m_Channels = 0;

    // The decoder, looked up on first use and kept for the process; the
    // players decode sounds on threads of their own.
    static inline std::atomic<const AVCodec*> m_codec{nullptr};
};

using Mp3Decoder = FFmpeg_AVContext<AV_CODEC_ID_MP3>;

// Decodes the frames from the data's cursor to its end and appends their
// samples to `pcm` (16-bit little-endian, channels interleaved). Bytes
// between frames are skipped, up to 256 in a row; a frame the decoder
// rejects is skipped; an incomplete last frame is dropped. False when 256
// bytes pass without a frame header, or the PCM cannot grow.
bool Pipeline_EatMp3(Mp3Decoder& decoder, CSWFStream& data, CSWFStream& pcm);
