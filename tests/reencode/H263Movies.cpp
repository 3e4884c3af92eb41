/*
 * Builds small YUV 4:2:0 test pictures and passes them through libavcodec's FLV1 encoder and
 * decoder. It also measures luma PSNR, rescales pictures with libswscale and wraps encoded frames
 * as SWF tag records. Pictures enter libav through FrameOf, which copies their tightly packed
 * planes into a frame whose rows may be padded, and come back through PictureOf, which drops that
 * padding again. Chroma planes are half the luma size, rounded up in each direction, so odd sizes
 * keep their last chroma column and row. EncodeFlv1 sizes its encoder from the first picture, so
 * every picture given to it must share that size.
 */
#include "H263Movies.h"

#include <cmath>

#include "AvHandles.h"
#include "TagBytes.h"

namespace {

// Copies the picture row by row because the frame's linesize may exceed its width. Alignment 0
// lets av_frame_get_buffer choose it. The picture's planes must hold width*height luma bytes and
// cw*ch bytes each of U and V.
AvFramePtr FrameOf(const Picture& picture) {
    AvFramePtr frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = picture.width;
    frame->height = picture.height;
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    // Rounds up: a 5-pixel-wide picture has 3 chroma columns, and a 5-row one has 3 chroma rows in
    // the loop below.
    const int cw = (picture.width + 1) / 2;
    for (int row = 0; row < picture.height; ++row) {
        std::copy_n(&picture.y[size_t(row) * picture.width], picture.width, frame->data[0] + row * frame->linesize[0]);
    }
    for (int row = 0; row < (picture.height + 1) / 2; ++row) {
        std::copy_n(&picture.u[size_t(row) * cw], cw, frame->data[1] + row * frame->linesize[1]);
        std::copy_n(&picture.v[size_t(row) * cw], cw, frame->data[2] + row * frame->linesize[2]);
    }
    return frame;
}

// Reads only the visible width of each row into packed planes. It assumes three 8-bit planes in
// 4:2:0 layout, as FrameOf makes.
Picture PictureOf(const AVFrame& frame) {
    Picture picture;
    picture.width = frame.width;
    picture.height = frame.height;
    const int cw = (frame.width + 1) / 2;
    for (int row = 0; row < frame.height; ++row) {
        const uint8_t* line = frame.data[0] + row * frame.linesize[0];
        picture.y.insert(picture.y.end(), line, line + frame.width);
    }
    for (int row = 0; row < (frame.height + 1) / 2; ++row) {
        const uint8_t* u = frame.data[1] + row * frame.linesize[1];
        const uint8_t* v = frame.data[2] + row * frame.linesize[2];
        picture.u.insert(picture.u.end(), u, u + cw);
        picture.v.insert(picture.v.end(), v, v + cw);
    }
    return picture;
}

}  // namespace

Picture MovingSquare(int width, int height, int k) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    // The square is a third of the height and steps 7 pixels right and 3 down per k, wrapping
    // within the free room. For 96x48 and k = 12: side 16, left = 84 % 80 = 4, top = 36 % 32 = 4.
    // The width must exceed side, or the modulo divides by zero.
    const int side = height / 3;
    const int left = (k * 7) % (width - side);
    const int top = (k * 3) % (height - side);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const bool square = column >= left && column < left + side && row >= top && row < top + side;
            // A ground of fine stripes and a slow gradient, so that every
            // picture costs bits.
            const int ground = 60 + (column + row) % 5 * 12 + column / 4;
            picture.y.push_back(static_cast<uint8_t>(square ? 235 : ground));
        }
    }
    const int cw = (width + 1) / 2;
    const int ch = (height + 1) / 2;
    for (int row = 0; row < ch; ++row) {
        for (int column = 0; column < cw; ++column) {
            // Each chroma sample is tested at the luma position of its top-left pixel, 2*column
            // and 2*row.
            const bool square =
                2 * column >= left && 2 * column < left + side && 2 * row >= top && 2 * row < top + side;
            // Outside the square, U and V carry small ramps, so chroma also costs bits.
            picture.u.push_back(square ? 90 : static_cast<uint8_t>(128 + column % 8));
            picture.v.push_back(square ? 200 : static_cast<uint8_t>(128 - row % 8));
        }
    }
    return picture;
}

std::vector<Bytes> EncodeFlv1(const std::vector<Picture>& pictures, int quantiser) {
    std::vector<Bytes> frames;
    // An empty input returns before any codec is opened, so the first-picture size is never read
    // from an empty vector.
    if (pictures.empty()) return frames;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FLV1);
    AvCodecContextPtr encoder(avcodec_alloc_context3(codec));
    encoder->width = pictures.front().width;
    encoder->height = pictures.front().height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = {1, 12};
    encoder->max_b_frames = 0;
    // A fixed quantiser needs both the QSCALE flag and a lambda of FF_QP2LAMBDA times the
    // quantiser. Each frame's quality is also set to that value below, because in qscale mode the
    // encoder takes the quality from the frame.
    encoder->flags |= AV_CODEC_FLAG_QSCALE;
    encoder->global_quality = FF_QP2LAMBDA * quantiser;
    EXPECT_GE(avcodec_open2(encoder.get(), codec, nullptr), 0);
    AvPacketPtr packet(av_packet_alloc());
    for (size_t i = 0; i < pictures.size(); ++i) {
        AvFramePtr frame = FrameOf(pictures[i]);
        // Frames are numbered 0, 1, 2, and so on in units of the 1/12 s time base.
        frame->pts = static_cast<int64_t>(i);
        frame->quality = encoder->global_quality;
        EXPECT_GE(avcodec_send_frame(encoder.get(), frame.get()), 0);
        // Receiving straight after each send expects one packet per frame with no delay. With
        // B-frames off, no frames are held back for reordering.
        EXPECT_GE(avcodec_receive_packet(encoder.get(), packet.get()), 0);
        // The packet's bytes are copied out before av_packet_unref, so the packet can be reused on
        // the next pass.
        frames.emplace_back(packet->data, packet->data + packet->size);
        av_packet_unref(packet.get());
    }
    return frames;
}

// A single decoder serves all frames, so inter frames can refer to the frames decoded before them.
std::vector<Picture> DecodeFlv1(const std::vector<Bytes>& frames) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_FLV1);
    AvCodecContextPtr decoder(avcodec_alloc_context3(codec));
    EXPECT_GE(avcodec_open2(decoder.get(), codec, nullptr), 0);
    AvPacketPtr packet(av_packet_alloc());
    AvFramePtr frame(av_frame_alloc());
    std::vector<Picture> pictures;
    for (const Bytes& bytes : frames) {
        Bytes padded = bytes;
        // libavcodec may read past a packet's end, so the copy gets AV_INPUT_BUFFER_PADDING_SIZE
        // zero bytes. packet->size still counts only the real bytes.
        padded.resize(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE);
        packet->data = padded.data();
        packet->size = static_cast<int>(bytes.size());
        // An empty frame is never sent, since a zero-size packet would start draining the decoder.
        // It yields an empty Picture, so the output keeps one entry per input frame.
        const bool decoded = !bytes.empty() && avcodec_send_packet(decoder.get(), packet.get()) >= 0 &&
                             avcodec_receive_frame(decoder.get(), frame.get()) >= 0;
        // PictureOf copies the planes before the next receive reuses the same frame.
        pictures.push_back(decoded ? PictureOf(*frame) : Picture{});
    }
    return pictures;
}

double LumaPsnr(const Picture& a, const Picture& b) {
    // Mismatched or empty luma planes give 0. Identical planes give 99 instead of the infinite
    // ratio.
    if (a.y.size() != b.y.size() || a.y.empty()) return 0.0;
    double squares = 0.0;
    for (size_t i = 0; i < a.y.size(); ++i) {
        const double d = double(a.y[i]) - double(b.y[i]);
        squares += d * d;
    }
    if (squares == 0.0) return 99.0;
    // If every sample differs by 1, the mean square is 1 and the result is 10·log10(65025) ≈ 48.1
    // dB.
    return 10.0 * std::log10(255.0 * 255.0 * double(a.y.size()) / squares);
}

Picture Resampled(const Picture& picture, int width, int height) {
    AvFramePtr source = FrameOf(picture);
    AvFramePtr target(av_frame_alloc());
    target->format = AV_PIX_FMT_YUV420P;
    target->width = width;
    target->height = height;
    EXPECT_GE(av_frame_get_buffer(target.get(), 0), 0);
    const SwsContextPtr scaler(sws_getContext(picture.width, picture.height, AV_PIX_FMT_YUV420P, width, height,
                                              AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
    // The whole source height, from slice row 0 to picture.height, is scaled in one call.
    sws_scale(scaler.get(), source->data, source->linesize, 0, picture.height, target->data, target->linesize);
    return PictureOf(*target);
}

Bytes VideoStreamTag(uint16_t id, uint16_t frameCount, uint16_t width, uint16_t height, uint8_t codec) {
    // Builds tag 60 from the stream id, frame count, width and height, then a zero byte and the
    // codec byte.
    return TagRecord(60, Cat({U16(id), U16(frameCount), U16(width), U16(height), {0x00, codec}}));
}

Bytes VideoFrameTags(uint16_t id, const std::vector<Bytes>& frames) {
    Bytes tags;
    for (size_t i = 0; i < frames.size(); ++i) {
        // Each frame becomes tag 61: the stream id, the frame number i, then the frame's bytes.
        const Bytes frame = TagRecord(61, Cat({U16(id), U16(static_cast<uint16_t>(i)), frames[i]}));
        tags.insert(tags.end(), frame.begin(), frame.end());
        // An empty ShowFrame (tag 1) follows each video frame, so each picture gets its own movie
        // frame.
        const Bytes show = TagRecord(1, {});
        tags.insert(tags.end(), show.begin(), show.end());
    }
    return tags;
}
