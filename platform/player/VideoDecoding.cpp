#include "VideoDecoding.h"

#include <algorithm>
#include <cstring>

#include "AvHandles.h"
#include "BitmapDecoding.h"
#include "SWFStream.h"
#include "VideoTags.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace {

// Pictures above this many pixels are not decoded: a frame's header costs
// nothing to write and would cost its pixels to draw.
constexpr int64_t MaxPicturePixels = int64_t{1} << 24;

AVCodecID CodecOf(int codecId) {
    switch (codecId) {
        case 2: return AV_CODEC_ID_FLV1;
        case 3: return AV_CODEC_ID_FLASHSV;
        case 4: return AV_CODEC_ID_VP6F;
        case 5: return AV_CODEC_ID_VP6A;
        case 6: return AV_CODEC_ID_FLASHSV2;
        default: return AV_CODEC_ID_NONE;
    }
}

}  // namespace

struct VideoDecoder::Codec {
    AvCodecContextPtr context;
    AvFramePtr frame;
    AvPacketPtr packet;
    SwsContextPtr scaler;
    std::vector<uint8_t> buffer;
};

VideoDecoder::VideoDecoder(const CDefineVideoStreamTag& stream, std::vector<CVideoFrameTag*> frames)
    : m_CodecID(stream.m_CodecID), m_Frames(std::move(frames)) {}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open() {
    const AVCodec* codec = avcodec_find_decoder(CodecOf(m_CodecID));
    if (codec == nullptr) return false;
    auto state = std::make_unique<Codec>();
    state->context.reset(avcodec_alloc_context3(codec));
    state->frame.reset(av_frame_alloc());
    state->packet.reset(av_packet_alloc());
    if (!state->context || !state->frame || !state->packet) return false;
    state->context->thread_count = 1;
    if (avcodec_open2(state->context.get(), codec, nullptr) < 0) return false;
    m_pCodec = std::move(state);
    return true;
}

void VideoDecoder::DecodeNext() {
    CVideoFrameTag* tag = m_Frames[m_Next++];
    CSWFStream* data = tag->m_pVideoData != nullptr ? tag->m_pVideoData->GetData() : nullptr;
    if (data == nullptr || data->GetSize() == 0) return;
    // libavcodec reads a little past the end of a packet: pad it with zeros.
    std::vector<uint8_t>& buffer = m_pCodec->buffer;
    buffer.assign(data->GetData(), data->GetData() + data->GetSize());
    buffer.resize(buffer.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    AVPacket* packet = m_pCodec->packet.get();
    packet->data = buffer.data();
    packet->size = static_cast<int>(data->GetSize());
    if (avcodec_send_packet(m_pCodec->context.get(), packet) < 0) return;
    AVFrame* frame = m_pCodec->frame.get();
    if (avcodec_receive_frame(m_pCodec->context.get(), frame) < 0) return;
    const int width = frame->width, height = frame->height;
    if (width <= 0 || height <= 0 || int64_t{width} * height > MaxPicturePixels) return;
    m_pCodec->scaler.reset(sws_getContext(width, height, static_cast<AVPixelFormat>(frame->format), width, height,
                                          AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr));
    if (!m_pCodec->scaler) return;
    // swscale writes whole aligned blocks: give it rows of its alignment and
    // a spare row, then copy the pixels out.
    const int stride = FFALIGN(width * 4, 64);
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * (static_cast<size_t>(height) + 1));
    uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    sws_scale(m_pCodec->scaler.get(), frame->data, frame->linesize, 0, height, planes, strides);
    QImage picture(width, height, QImage::Format_ARGB32);
    if (picture.isNull()) return;
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.scanLine(y), pixels.data() + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(width) * 4);
    if (m_CodecID != 5) {
        m_Picture = picture.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return;
    }
    // VP6 with alpha codes its colours premultiplied by the alpha plane, as
    // players take them; colours past their alpha are held to it.
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = Premultiplied(row[x]);
    }
    picture.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    m_Picture = std::move(picture);
}

const QImage* VideoDecoder::Frame(int number) {
    // The frame tags up to the one shown, by their own frame numbers.
    const size_t end =
        static_cast<size_t>(std::upper_bound(m_Frames.begin(), m_Frames.end(), number,
                                             [](int n, const CVideoFrameTag* frame) { return n < frame->m_FrameNum; }) -
                            m_Frames.begin());
    if (end < m_Next || !m_pCodec) {
        m_pCodec.reset();
        m_Picture = QImage();
        m_Next = 0;
        if (!Open()) return nullptr;
    }
    while (m_Next < end) DecodeNext();
    return m_Picture.isNull() ? nullptr : &m_Picture;
}
