#include "Mp3Decoder.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "AvLog.h"
#include "Mp3Header.h"
#include "SWFStream.h"

namespace {

// Bytes skipped in a row while looking for the next frame header before the
// data is taken for something else.
constexpr int MaxShifts = 256;

int16_t FromFloat(float sample) {
    const float scaled = sample * 32768.0f;
    if (!(scaled > -32768.0f)) return -32768;  // NaN too
    if (scaled >= 32767.0f) return 32767;
    return static_cast<int16_t>(std::lrint(scaled));
}

// The frame's samples as interleaved 16-bit values; false for a sample
// format the MP3 decoders do not give.
bool Interleave(const AVFrame& frame, int channels, std::vector<int16_t>& out) {
    const size_t samples = static_cast<size_t>(frame.nb_samples);
    out.resize(samples * static_cast<size_t>(channels));
    for (int c = 0; c < channels; ++c) {
        for (size_t i = 0; i < samples; ++i) {
            int16_t value = 0;
            switch (frame.format) {
                case AV_SAMPLE_FMT_FLTP: value = FromFloat(reinterpret_cast<const float*>(frame.data[c])[i]); break;
                case AV_SAMPLE_FMT_FLT:
                    value = FromFloat(reinterpret_cast<const float*>(frame.data[0])[i * channels + c]);
                    break;
                case AV_SAMPLE_FMT_S16P: value = reinterpret_cast<const int16_t*>(frame.data[c])[i]; break;
                case AV_SAMPLE_FMT_S16:
                    value = reinterpret_cast<const int16_t*>(frame.data[0])[i * channels + c];
                    break;
                default: return false;
            }
            out[i * channels + c] = value;
        }
    }
    return true;
}

// Appends every frame the decoder has ready; false when the PCM cannot grow.
bool ReceiveFrames(Mp3Decoder& decoder, CSWFStream& pcm, std::vector<int16_t>& samples) {
    AVFrame& frame = *decoder.m_pFrame;
    while (avcodec_receive_frame(decoder.m_pContext.get(), &frame) == 0) {
        const int channels = frame.ch_layout.nb_channels;
        const bool usable = (channels == 1 || channels == 2) && frame.sample_rate > 0 && frame.nb_samples > 0;
        if (usable && decoder.m_Rate == 0) {
            decoder.m_Rate = frame.sample_rate;
            decoder.m_Channels = channels;
        }
        const bool sameFormat = frame.sample_rate == decoder.m_Rate && channels == decoder.m_Channels;
        if (usable && sameFormat && Interleave(frame, channels, samples)) {
            const uint32_t bytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
            if (!pcm.WriteBuf(samples.data(), bytes)) {
                av_frame_unref(&frame);
                return false;
            }
        }
        av_frame_unref(&frame);
    }
    return true;
}

}  // namespace

template <AVCodecID CodecId>
bool FFmpeg_AVContext<CodecId>::Open() {
    if (IsOpen()) return true;
    const AVCodec* codec = m_codec.load();
    if (codec == nullptr) {
        QuietCodecLog();
        codec = avcodec_find_decoder(CodecId);
        if (codec == nullptr) return false;
        m_codec.store(codec);
    }
    AvCodecContextPtr context(avcodec_alloc_context3(codec));
    AvPacketPtr packet(av_packet_alloc());
    AvFramePtr frame(av_frame_alloc());
    if (!context || !packet || !frame || avcodec_open2(context.get(), codec, nullptr) < 0) return false;
    m_pContext = std::move(context);
    m_pPacket = std::move(packet);
    m_pFrame = std::move(frame);
    return true;
}

template class FFmpeg_AVContext<AV_CODEC_ID_MP3>;

bool Pipeline_EatMp3(Mp3Decoder& decoder, CSWFStream& data, CSWFStream& pcm) {
    if (!decoder.IsOpen()) return false;
    const uint8_t* bytes = data.GetData();
    const uint32_t size = data.GetSize();
    uint32_t position = data.GetPosition();
    std::vector<int16_t> samples;
    pcm.SetPosition(pcm.GetSize());
    while (size - position >= 4) {
        Mp3Format format;
        int shifts = 0;
        while (!ParseMp3Header(bytes + position, format)) {
            if (shifts == MaxShifts) return false;
            ++shifts;
            ++position;
            if (size - position < 4) return true;
        }
        const uint32_t length = static_cast<uint32_t>(format.m_FrameLength);
        if (length > size - position) return true;  // an incomplete last frame

        AVPacket& packet = *decoder.m_pPacket;
        av_packet_unref(&packet);
        if (av_new_packet(&packet, static_cast<int>(length)) < 0) return false;
        std::memcpy(packet.data, bytes + position, length);
        position += length;
        // A frame the decoder rejects is skipped; the next one is decoded.
        if (avcodec_send_packet(decoder.m_pContext.get(), &packet) < 0) continue;
        if (!ReceiveFrames(decoder, pcm, samples)) return false;
    }
    return true;
}
