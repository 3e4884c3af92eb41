#include "Blinder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "AvHandles.h"
#include "AvLog.h"
#include "Document.h"
#include "ItemsInOrder.h"
#include "LeftAsItWas.h"
#include "SWFTable.h"
#include "SorensonHeader.h"
#include "VideoTags.h"

extern "C" {
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
}

std::atomic<const AVCodec*> CBlinder::m_codecEncoder{nullptr};
std::atomic<const AVCodec*> CBlinder::m_codecDecoder{nullptr};

namespace {

// The SWF codec id of Sorenson H.263, the only embedded codec re-encoded.
constexpr uint8_t SorensonH263 = 2;

// The quantisers the encoder may use.
constexpr int32_t MinQuantiser = 2;
constexpr int32_t MaxQuantiser = 31;

// The least bit rate the encoder is given, bit/s: far below what the
// coarsest quantiser needs for the smallest picture.
constexpr int64_t MinBitRate = 1000;

// The smallest side the encoder is given: two macroblocks.
constexpr double MinimumSide = 32.0;

// Pictures above this many pixels are refused by the decoder: a few bytes of
// frame header could otherwise ask for gigabytes of picture buffers.
constexpr int64_t MaxPicturePixels = int64_t{4096} * 4096;

// The movie's frame rate as a fraction, {0, 1} when it has none. The header
// holds 8.8 fixed point, so 256ths are exact.
AVRational MovieFrameRate(const CSWF* movie) {
    const double rate = movie != nullptr && movie->m_pHeader != nullptr ? movie->m_pHeader->m_FrameRate : 0.0;
    if (!(rate > 0.0 && rate <= 65536.0)) return {0, 1};
    AVRational fraction{0, 1};
    av_reduce(&fraction.num, &fraction.den, std::llround(rate * 256.0), 256, INT_MAX);
    return fraction;
}

const AVCodec* LookUp(std::atomic<const AVCodec*>& known, const AVCodec* (*find)(AVCodecID), const char* missing) {
    QuietCodecLog();
    const AVCodec* codec = known.load();
    if (codec == nullptr) {
        codec = find(AV_CODEC_ID_FLV1);
        if (codec == nullptr) throw std::logic_error(missing);
        known.store(codec);
    }
    return codec;
}

// The finest quantiser of the frames' picture headers, at least the
// encoder's least (2); the least when no header tells.
int32_t FinestQuantiser(const std::vector<CVideoFrameTag*>& frames) {
    int32_t finest = MaxQuantiser;
    for (const CVideoFrameTag* frame : frames) {
        const CSWFStream& bytes = *frame->m_pVideoData->GetData();
        const int quantiser = SorensonQuantiser(bytes.GetData(), bytes.GetSize());
        finest = std::min(finest, quantiser == 0 ? MinQuantiser : quantiser);
    }
    return std::max(finest, MinQuantiser);
}

std::string StreamName(const CDefineVideoStreamTag& stream) {
    return "Video stream " + std::to_string(stream.m_CharacterID);
}

// The video codecs of the format besides Sorenson H.263, by id.
const char* CodecName(uint8_t codec) {
    switch (codec) {
        case 3: return "Screen video";
        case 4: return "VP6 video";
        case 5: return "VP6 video with alpha";
        case 6: return "Screen video 2";
        case 7: return "H.264 video";
        default: return "Video of an unknown codec";
    }
}

}  // namespace

int32_t DestinationSide(int32_t source, double scale) {
    if (source < 2) return 0;
    const double wanted = source * scale;
    // A NaN scale fails the comparison and takes the minimum.
    const double side =
        wanted >= MinimumSide ? std::min(wanted, double(source)) : std::min(MinimumSide, double(source));
    return static_cast<int32_t>(side) & ~1;
}

void CBlinder::ProcessVideoStream() {
    if (m_pSWF == nullptr || m_pSWF->m_pTable == nullptr || m_BitRate <= 0) return;

    // One walk sorts the frames by stream. An id defined by more than one
    // stream leaves its frames alone: which definition they follow is not
    // certain, and re-encoding them once per definition would stack losses.
    const CObjectList& videos = *m_pSWF->m_pTable->m_pVideos;
    std::vector<CDefineVideoStreamTag*> streams;
    std::unordered_map<uint16_t, int> definitions;
    std::unordered_map<uint16_t, std::vector<CVideoFrameTag*>> frames;
    for (CSWFObject* object : videos.m_Items) {
        if (object == nullptr) continue;
        if (object->GetClassID() == ClassId::CDefineVideoStreamTag) {
            auto* stream = static_cast<CDefineVideoStreamTag*>(object);
            streams.push_back(stream);
            ++definitions[stream->m_CharacterID];
        } else if (object->GetClassID() == ClassId::CVideoFrameTag) {
            auto* frame = static_cast<CVideoFrameTag*>(object);
            frames[frame->m_StreamID].push_back(frame);
        }
    }
    // The workers only read what the maps hold for their streams.
    std::vector<const std::vector<CVideoFrameTag*>*> framesOf;
    for (CDefineVideoStreamTag* stream : streams) {
        framesOf.push_back(definitions[stream->m_CharacterID] == 1 ? &frames[stream->m_CharacterID] : nullptr);
    }
    RunItemsInOrder(m_pSWF, m_pWorkers, streams.size(), [&](size_t i) {
        if (framesOf[i] == nullptr) {
            NoteLeftAsItWas(m_pSWF, StreamName(*streams[i]), "its id is defined more than once");
            return;
        }
        CBlinder blinder;
        blinder.m_pSWF = m_pSWF;
        blinder.m_BitRate = m_BitRate;
        blinder.m_Scale = m_Scale;
        struct BufferFree {
            CBlinder& blinder;
            ~BufferFree() { blinder.FreeDecodeBuffer(); }
        } bufferFree{blinder};
        blinder.ShrinkStream(*streams[i], *framesOf[i]);
    });
}

void CBlinder::ShrinkStream(CDefineVideoStreamTag& stream, const std::vector<CVideoFrameTag*>& frames) {
    // A stream without frames shows video from outside the movie: there is
    // nothing to re-encode.
    if (frames.empty()) return;
    const std::string name = StreamName(stream);
    if (stream.m_CodecID != SorensonH263) {
        NoteLeftAsItWas(m_pSWF, name, std::string(CodecName(stream.m_CodecID)) + " is not re-encoded");
        return;
    }
    if (stream.m_Width == 0 || stream.m_Height == 0) {
        NoteLeftAsItWas(m_pSWF, name, "it declares no picture size");
        return;
    }
    // The encoder's time base is one frame of the movie.
    if (MovieFrameRate(m_pSWF).num == 0) {
        NoteLeftAsItWas(m_pSWF, name, "the movie has no frame rate");
        return;
    }

    // The codecs and the scaler live for one stream and go on every way out,
    // a throw included.
    struct Closer {
        CBlinder& blinder;
        ~Closer() {
            blinder.CompleteEncoder();
            blinder.CompleteDecoder();
            sws_freeContext(blinder.m_pScaler);
            blinder.m_pScaler = nullptr;
        }
    } closer{*this};
    CommenceDecoder();
    m_SrcWidth = m_SrcHeight = m_DstWidth = m_DstHeight = 0;

    m_MinQuantiser = FinestQuantiser(frames);
    std::vector<std::unique_ptr<CSWFStream>> encoded;
    uint64_t before = 0;
    uint64_t after = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        encoded.push_back(std::make_unique<CSWFStream>());
        if (!ShrinkFrame(*frames[i], static_cast<int64_t>(i), *encoded.back())) {
            NoteLeftAsItWas(m_pSWF, name, "its frame " + std::to_string(i + 1) + " does not decode or encode");
            return;
        }
        before += frames[i]->m_pVideoData->GetData()->GetSize();
        after += encoded.back()->GetSize();
    }
    if (!DrainEncoder()) {
        NoteLeftAsItWas(m_pSWF, name, "the encoder held back a frame");
        return;
    }
    // A lossy re-encode is worth keeping only when it is smaller, smaller
    // pictures included: a scaled stream at a high bit rate can grow.
    if (after >= before) {
        NoteLeftAsItWas(m_pSWF, name,
                        "its new frames would take " + std::to_string(after) + " bytes, not fewer than its " +
                            std::to_string(before));
        return;
    }

    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i]->m_pVideoData->SetData(encoded[i].get());
        frames[i]->m_pVideoData->SetReadingSize(encoded[i]->GetSize());
    }
}

bool CBlinder::ShrinkFrame(CVideoFrameTag& frame, int64_t pts, CSWFStream& encoded) {
    int width = 0;
    int height = 0;
    if (!DecodeFrame(*frame.m_pVideoData->GetData(), width, height)) return false;

    // The first picture, and every change of size inside the stream, starts
    // an encoder at the new size; its first frame is then a key frame.
    if (m_pEncoder == nullptr || width != m_SrcWidth || height != m_SrcHeight) {
        if (m_pEncoder != nullptr && !DrainEncoder()) return false;
        CompleteEncoder();
        m_SrcWidth = width;
        m_SrcHeight = height;
        m_DstWidth = DestinationSide(width, m_Scale);
        m_DstHeight = DestinationSide(height, m_Scale);
        if (m_DstWidth == 0 || m_DstHeight == 0) return false;
        CommenceEncoder(m_DstWidth, m_DstHeight);
    }
    m_pScaler =
        sws_getCachedContext(m_pScaler, width, height, static_cast<AVPixelFormat>(m_pDecodedFrame->format), m_DstWidth,
                             m_DstHeight, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (m_pScaler == nullptr) return false;
    // The encoder may still hold the previous picture's buffers.
    if (av_frame_make_writable(m_pEncoderFrame) < 0) return false;
    sws_scale(m_pScaler, m_pDecodedFrame->data, m_pDecodedFrame->linesize, 0, height, m_pEncoderFrame->data,
              m_pEncoderFrame->linesize);
    return EncodeFrame(pts, encoded);
}

bool CBlinder::DecodeFrame(CSWFStream& bytes, int& width, int& height) {
    // An empty packet would tell the decoder the stream has ended.
    const uint32_t size = bytes.GetSize();
    if (size == 0 || size > uint32_t{INT_MAX} - AV_INPUT_BUFFER_PADDING_SIZE) return false;
    const uint32_t needed = size + AV_INPUT_BUFFER_PADDING_SIZE;
    if (m_DecodeBufferSize < needed) {
        auto* grown = static_cast<uint8_t*>(av_realloc(m_pDecodeBuffer, needed));
        if (grown == nullptr) return false;
        m_pDecodeBuffer = grown;
        m_DecodeBufferSize = needed;
    }
    std::memcpy(m_pDecodeBuffer, bytes.GetData(), size);
    std::memset(m_pDecodeBuffer + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);

    AvPacketPtr packet(av_packet_alloc());
    if (packet == nullptr) return false;
    packet->data = m_pDecodeBuffer;
    packet->size = static_cast<int>(size);
    if (avcodec_send_packet(m_pDecoder, packet.get()) < 0) return false;
    if (avcodec_receive_frame(m_pDecoder, m_pDecodedFrame) < 0) return false;
    // A picture the decoder had to patch up is not the one the player shows.
    if (m_pDecodedFrame->decode_error_flags != 0 || (m_pDecodedFrame->flags & AV_FRAME_FLAG_CORRUPT) != 0) {
        return false;
    }
    width = m_pDecodedFrame->width;
    height = m_pDecodedFrame->height;
    return width > 0 && height > 0;
}

bool CBlinder::EncodeFrame(int64_t pts, CSWFStream& encoded) {
    m_pEncoderFrame->pts = pts;
    if (avcodec_send_frame(m_pEncoder, m_pEncoderFrame) < 0) return false;
    if (avcodec_receive_packet(m_pEncoder, m_pEncodeBuffer) < 0) return false;
    const int size = m_pEncodeBuffer->size;
    const bool copied = size > 0 && encoded.WriteBuf(m_pEncodeBuffer->data, static_cast<uint32_t>(size));
    av_packet_unref(m_pEncodeBuffer);
    if (!copied) return false;
    // A second packet for the same picture would have no tag to go into.
    return avcodec_receive_packet(m_pEncoder, m_pEncodeBuffer) == AVERROR(EAGAIN);
}

bool CBlinder::DrainEncoder() {
    if (avcodec_send_frame(m_pEncoder, nullptr) < 0) return false;
    const int result = avcodec_receive_packet(m_pEncoder, m_pEncodeBuffer);
    av_packet_unref(m_pEncodeBuffer);
    return result == AVERROR_EOF;
}

void CBlinder::CommenceDecoder() {
    const AVCodec* codec = LookUp(m_codecDecoder, avcodec_find_decoder, "Can't find h263 decoder.");
    m_pDecoder = avcodec_alloc_context3(codec);
    if (m_pDecoder == nullptr) throw std::bad_alloc();
    m_pDecoder->thread_count = 1;
    m_pDecoder->max_pixels = MaxPicturePixels;
    // Damaged data fails the frame instead of being concealed.
    m_pDecoder->err_recognition |= AV_EF_EXPLODE;
    if (avcodec_open2(m_pDecoder, codec, nullptr) < 0) {
        CompleteDecoder();
        throw std::runtime_error("The h263 decoder does not open.");
    }
    m_pDecodedFrame = av_frame_alloc();
    if (m_pDecodedFrame == nullptr) {
        CompleteDecoder();
        throw std::runtime_error("No frame for the h263 decoder.");
    }
}

void CBlinder::CompleteDecoder() {
    av_frame_free(&m_pDecodedFrame);
    avcodec_free_context(&m_pDecoder);
}

void CBlinder::CommenceEncoder(int width, int height) {
    const AVCodec* codec = LookUp(m_codecEncoder, avcodec_find_encoder, "Can't find h263 encoder.");
    m_pEncoder = avcodec_alloc_context3(codec);
    if (m_pEncoder == nullptr) throw std::bad_alloc();
    // One packet per picture, at once: no B-frames, one thread. One tick of
    // the time base is one frame of the movie, which the rate control needs
    // to spread the bit rate over the frames.
    const AVRational rate = MovieFrameRate(m_pSWF);
    // The bit rate is the video's at its own size: a smaller picture gets the
    // share of it that it keeps of the pixels, so that a scaled stream is
    // smaller than the unscaled one at the same rate.
    const double sourcePixels = double(m_SrcWidth) * m_SrcHeight;
    const double share = sourcePixels > 0 ? std::min(double(width) * height / sourcePixels, 1.0) : 1.0;
    const int64_t bitRate = std::max<int64_t>(std::llround(m_BitRate * share), MinBitRate);
    m_pEncoder->max_b_frames = 0;
    m_pEncoder->thread_count = 1;
    m_pEncoder->pix_fmt = AV_PIX_FMT_YUV420P;
    m_pEncoder->bit_rate = bitRate;
    m_pEncoder->width = width;
    m_pEncoder->height = height;
    m_pEncoder->framerate = rate;
    m_pEncoder->time_base = av_inv_q(rate);
    // The bit rate governs every frame, key frames included: the encoder
    // keeps to a buffer of one second at the rate (at least two frames'
    // worth), and quantises key frames like the frames around them, up to
    // the coarsest quantiser. Its own default gives key frames a fine
    // quantiser whatever the rate, so short streams, mostly key frames, came
    // out alike at every rate. A buffer must hold a frame's worth; only a
    // rate far past the settings' range in a very slow movie cannot have
    // one, and is left to the default.
    const double frameBits = double(bitRate) / av_q2d(rate);
    const double buffer = std::min(std::max(double(bitRate), 2.0 * frameBits), double(INT_MAX));
    if (buffer >= frameBits) {
        m_pEncoder->rc_max_rate = bitRate;
        m_pEncoder->rc_buffer_size = static_cast<int>(buffer);
    }
    m_pEncoder->i_quant_factor = -1.0f;
    // Finer than the source would only spend bytes on the losses it has.
    m_pEncoder->qmin = m_MinQuantiser;
    if (avcodec_open2(m_pEncoder, codec, nullptr) < 0) {
        CompleteEncoder();
        throw std::runtime_error("The h263 encoder does not open.");
    }
    m_pEncoderFrame = av_frame_alloc();
    m_pEncodeBuffer = av_packet_alloc();
    if (m_pEncoderFrame == nullptr || m_pEncodeBuffer == nullptr) {
        CompleteEncoder();
        throw std::runtime_error("No frame for the h263 encoder.");
    }
    m_pEncoderFrame->format = AV_PIX_FMT_YUV420P;
    m_pEncoderFrame->width = width;
    m_pEncoderFrame->height = height;
    if (av_frame_get_buffer(m_pEncoderFrame, 0) < 0) {
        CompleteEncoder();
        throw std::runtime_error("No picture for the h263 encoder.");
    }
}

void CBlinder::CompleteEncoder() {
    av_packet_free(&m_pEncodeBuffer);
    av_frame_free(&m_pEncoderFrame);
    avcodec_free_context(&m_pEncoder);
}

void CBlinder::FreeDecodeBuffer() {
    av_freep(&m_pDecodeBuffer);
    m_DecodeBufferSize = 0;
}
