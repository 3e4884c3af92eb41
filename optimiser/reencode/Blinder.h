// The video re-encoder: the embedded Sorenson H.263 streams of a movie are
// decoded, scaled and encoded again with libavcodec's FLV1 codec, at a lower
// bit rate or a smaller picture. The bit rate is the video's at its own
// size and governs every frame, key frames included; a smaller picture gets
// the share of it that it keeps of the pixels.
//
// A stream is re-encoded as a whole: its predicted frames refer to the
// picture before them, so old and new frames can never be mixed. Its frames
// are replaced only when every frame decoded and encoded to exactly one
// packet, and the new frames are smaller in total; otherwise the stream
// stays as it was.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

class CDefineVideoStreamTag;
class CSWF;
class CSWFStream;
class CVideoFrameTag;
struct AVCodec;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
class WorkerPool;

// One side of the encoded picture for a decoded side: the source times the
// scale, truncated, at least 32 (the codec's macroblocks), never more than
// the source, and even (YUV 4:2:0). 0 when the source is too narrow to encode.
int32_t DestinationSide(int32_t source, double scale);

// The caller fills the first three fields, calls ProcessVideoStream and then
// FreeDecodeBuffer (also when the pass threw). Codec set-up failures throw:
// std::logic_error "Can't find h263 decoder." or "Can't find h263 encoder."
// when libavcodec lacks the codec, std::bad_alloc when a context cannot be
// made, std::runtime_error when a codec does not open or a frame cannot be
// made. A stream that was being re-encoded when a throw came is left as it
// was.
class CBlinder {
public:
    // Every stream of the movie's dictionary, in the dictionary's order.
    // Nothing happens without a dictionary or without a bit rate. A stream
    // with frames that is left as it was (another codec, no frame rate, a
    // frame that does not decode, new frames no smaller) gets a line in the
    // movie's log that says why. Each stream is taken on its own, on the
    // threads of m_pWorkers, by a blinder with codecs and buffer of its own.
    void ProcessVideoStream();
    // Re-encodes one stream with its frames, in timeline order.
    void ShrinkStream(CDefineVideoStreamTag& stream, const std::vector<CVideoFrameTag*>& frames);
    // Decodes one frame and encodes its picture (the pts-th of the stream)
    // into `encoded`; false when the frame did not decode or gave no packet.
    bool ShrinkFrame(CVideoFrameTag& frame, int64_t pts, CSWFStream& encoded);

    void CommenceDecoder();
    void CompleteDecoder();
    void CommenceEncoder(int width, int height);
    void CompleteEncoder();
    // Takes what the encoder still holds at the end of its frames; false when
    // it held a packet, which would belong to no VideoFrame tag.
    bool DrainEncoder();

    // One frame's bytes into m_pDecodedFrame; false when they give no intact
    // picture. `width` and `height` get the picture's size.
    bool DecodeFrame(CSWFStream& bytes, int& width, int& height);
    // The encoder frame, stamped `pts`, into exactly one packet written to
    // `encoded`; false when the encoder gave none.
    bool EncodeFrame(int64_t pts, CSWFStream& encoded);

    void FreeDecodeBuffer();

    CSWF* m_pSWF = nullptr;
    int32_t m_BitRate = 0;  // bit/s
    double m_Scale = 1.0;
    // Null: every stream on the calling thread.
    WorkerPool* m_pWorkers = nullptr;

    // One frame's bytes for the decoder, followed by the zeroed padding that
    // libavcodec's bit reader may read past the data; grown when a frame
    // needs more, kept across frames and streams.
    uint8_t* m_pDecodeBuffer = nullptr;
    uint32_t m_DecodeBufferSize = 0;

    // The finest quantiser the encoder may use for the stream in work: the
    // finest of its source frames.
    int32_t m_MinQuantiser = 2;

    // Decoded picture size, and the size it is encoded at.
    int32_t m_SrcWidth = 0;
    int32_t m_SrcHeight = 0;
    int32_t m_DstWidth = 0;
    int32_t m_DstHeight = 0;

    AVCodecContext* m_pDecoder = nullptr;
    AVFrame* m_pDecodedFrame = nullptr;
    AVCodecContext* m_pEncoder = nullptr;
    AVFrame* m_pEncoderFrame = nullptr;   // YUV420P at the destination size, with its own buffers
    AVPacket* m_pEncodeBuffer = nullptr;  // the packet the encoder fills
    SwsContext* m_pScaler = nullptr;

    // The FLV1 codecs, looked up on first use and kept for the process.
    static std::atomic<const AVCodec*> m_codecEncoder;
    static std::atomic<const AVCodec*> m_codecDecoder;
};
