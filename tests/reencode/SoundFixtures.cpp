#include "SoundFixtures.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>

#include "AvHandles.h"
#include "LameEncoder.h"
#include "Mp3Header.h"
#include "SWFStream.h"
#include "SoundTags.h"

Samples SineTone(double frequency, int32_t rate, int channels, size_t frames, double amplitude) {
    Samples samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const double phase =
                2 * std::numbers::pi * frequency * static_cast<double>(i) / rate + c * std::numbers::pi / 2;
            samples[i * channels + c] = static_cast<int16_t>(std::lround(amplitude * std::sin(phase)));
        }
    }
    return samples;
}

Bytes Pcm16Bytes(const Samples& samples) {
    Bytes bytes;
    for (const int16_t s : samples) {
        bytes.push_back(static_cast<uint8_t>(s));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return bytes;
}

Bytes Pcm8Bytes(const Samples& samples) {
    Bytes bytes;
    for (const int16_t s : samples) bytes.push_back(static_cast<uint8_t>((s >> 8) + 128));
    return bytes;
}

namespace {

void Silent(const char*, va_list) {}

AvCodecContextPtr Open(AVCodecID id, bool encoder, int32_t rate, int channels) {
    const AVCodec* codec = encoder ? avcodec_find_encoder(id) : avcodec_find_decoder(id);
    EXPECT_NE(codec, nullptr);
    AvCodecContextPtr context(avcodec_alloc_context3(codec));
    context->sample_rate = rate;
    av_channel_layout_default(&context->ch_layout, channels);
    context->sample_fmt = AV_SAMPLE_FMT_S16;
    EXPECT_EQ(avcodec_open2(context.get(), codec, nullptr), 0);
    return context;
}

}  // namespace

Bytes AdpcmPacket(const Samples& samples, int32_t rate, int channels) {
    AvCodecContextPtr context = Open(AV_CODEC_ID_ADPCM_SWF, true, rate, channels);
    AvFramePtr frame(av_frame_alloc());
    frame->nb_samples = 4096;
    frame->format = AV_SAMPLE_FMT_S16;
    frame->sample_rate = rate;
    av_channel_layout_default(&frame->ch_layout, channels);
    EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    EXPECT_EQ(samples.size(), size_t{4096} * channels);
    std::memcpy(frame->data[0], samples.data(), samples.size() * sizeof(int16_t));
    AvPacketPtr packet(av_packet_alloc());
    EXPECT_EQ(avcodec_send_frame(context.get(), frame.get()), 0);
    EXPECT_EQ(avcodec_receive_packet(context.get(), packet.get()), 0);
    return Bytes(packet->data, packet->data + packet->size);
}

namespace {

// libavcodec's decoding of one packet, channels interleaved.
Samples Decoded(AVCodecID id, const Bytes& data, int32_t rate, int channels) {
    AvCodecContextPtr context = Open(id, false, rate, channels);
    AvPacketPtr packet(av_packet_alloc());
    EXPECT_EQ(av_new_packet(packet.get(), static_cast<int>(data.size())), 0);
    if (!data.empty()) std::memcpy(packet->data, data.data(), data.size());
    AvFramePtr frame(av_frame_alloc());
    Samples samples;
    if (data.empty() || avcodec_send_packet(context.get(), packet.get()) != 0) return samples;
    while (avcodec_receive_frame(context.get(), frame.get()) == 0) {
        const bool planar = frame->format == AV_SAMPLE_FMT_S16P;
        EXPECT_TRUE(planar || frame->format == AV_SAMPLE_FMT_S16);
        for (int i = 0; i < frame->nb_samples; ++i) {
            for (int c = 0; c < channels; ++c) {
                const int16_t* plane = reinterpret_cast<const int16_t*>(frame->data[planar ? c : 0]);
                samples.push_back(planar ? plane[i] : plane[i * channels + c]);
            }
        }
    }
    return samples;
}

}  // namespace

Samples ReferenceAdpcm(const Bytes& data, int32_t rate, int channels) {
    return Decoded(AV_CODEC_ID_ADPCM_SWF, data, rate, channels);
}

Samples ReferencePcm16(const Bytes& data, int channels) {
    return Decoded(AV_CODEC_ID_PCM_S16LE, data, 44100, channels);
}

Bytes Mp3Frames(const Samples& samples, int32_t rate, int channels, int32_t bitRate, int32_t* delay) {
    Mp3Format format;
    format.m_InChannels = format.m_OutChannels = channels;
    format.m_InRate = format.m_OutRate = rate;
    format.m_BitRate = bitRate;
    Lame_Context lame;
    EXPECT_TRUE(lame.Open(format));
    CSWFStream pcm;
    Fill(pcm, Pcm16Bytes(samples));
    CSWFStream mp3;
    EXPECT_TRUE(Pipeline_VomitMp3(lame, channels, pcm, mp3));
    if (delay != nullptr) *delay = lame.GetEncoderDelay() + Mp3DecoderDelay;
    return Contents(mp3);
}

std::vector<Bytes> Mp3StreamBlocks(const Bytes& mp3, int32_t delay, double perBlock, size_t count, int16_t firstSeek) {
    std::vector<Bytes> blocks;
    size_t offset = 0;
    int64_t samples = 0;
    for (size_t b = 0; b < count; ++b) {
        const bool last = b + 1 == count;
        const double reach = delay + static_cast<double>(b + 1) * perBlock;
        Bytes frames;
        int64_t taken = 0;
        while (offset + 4 <= mp3.size() && (last || static_cast<double>(samples + taken) < reach)) {
            Mp3Format format;
            if (!ParseMp3Header(mp3.data() + offset, format)) break;
            frames.insert(frames.end(), mp3.begin() + static_cast<ptrdiff_t>(offset),
                          mp3.begin() + static_cast<ptrdiff_t>(offset) + format.m_FrameLength);
            offset += static_cast<size_t>(format.m_FrameLength);
            taken += format.m_FrameSamples;
        }
        const int16_t seek = b == 0 ? firstSeek : 0;
        blocks.push_back(Cat({U16(static_cast<uint16_t>(taken)), U16(static_cast<uint16_t>(seek)), frames}));
        samples += taken;
    }
    return blocks;
}

DecodedMp3 ReferenceMp3(const Bytes& mp3) {
    DecodedMp3 decoded;
    hip_t hip = hip_decode_init();
    hip_set_errorf(hip, Silent);
    hip_set_debugf(hip, Silent);
    hip_set_msgf(hip, Silent);
    std::vector<short> left(1152 * 64);
    std::vector<short> right(1152 * 64);
    mp3data_struct data{};
    // A frame at a time, so the output room always suffices.
    Bytes input = mp3;
    size_t fed = 0;
    for (;;) {
        const size_t chunk = std::min<size_t>(512, input.size() - fed);
        int n = hip_decode1_headers(hip, input.data() + fed, chunk, left.data(), right.data(), &data);
        fed += chunk;
        while (n > 0) {
            decoded.rate = data.samplerate;
            decoded.channels = data.stereo;
            ++decoded.frames;
            for (int i = 0; i < n; ++i) {
                decoded.samples.push_back(left[i]);
                if (data.stereo == 2) decoded.samples.push_back(right[i]);
            }
            n = hip_decode1_headers(hip, input.data(), 0, left.data(), right.data(), &data);
        }
        if (n < 0 || fed == input.size()) break;
    }
    hip_decode_exit(hip);
    return decoded;
}

int DifferenceFromReference(const Samples& decoded, const Samples& reference, size_t frameValues) {
    int best = std::numeric_limits<int>::max();
    for (size_t frame = 0; frame < 3; ++frame) {
        const size_t shift = frame * frameValues;
        if (decoded.size() < reference.size() + shift) break;
        // After a dropped frame, the reference's next frame lacks the
        // dropped bytes it draws on: it is left out.
        int worst = 0;
        for (size_t i = frame > 0 ? frameValues : 0; i < reference.size(); ++i) {
            worst = std::max(worst, std::abs(decoded[i + shift] - reference[i]));
        }
        best = std::min(best, worst);
    }
    return best;
}

double MeasuredPitch(const Samples& samples, int channels, int32_t rate, size_t from, size_t to) {
    // A crossing counts when the wave rises from below -threshold to above
    // +threshold, so coding noise around zero does not add crossings.
    constexpr int threshold = 1000;
    size_t first = 0;
    size_t last = 0;
    int crossings = 0;
    bool low = false;
    for (size_t i = from; i < to && i * channels < samples.size(); ++i) {
        const int sample = samples[i * channels];
        if (sample < -threshold) low = true;
        if (low && sample > threshold) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
            low = false;
        }
    }
    if (crossings < 2) return 0;
    return static_cast<double>(crossings - 1) * rate / static_cast<double>(last - first);
}

void SetParameters(CSoundParametersItem& parameters, int format, int rateCode, int sixteenBit, int stereo,
                   uint32_t sampleCount) {
    parameters.m_SoundFormat = static_cast<uint8_t>(format);
    parameters.m_SoundRate = static_cast<uint8_t>(rateCode);
    parameters.m_SoundSize = static_cast<uint8_t>(sixteenBit);
    parameters.m_SoundType = static_cast<uint8_t>(stereo);
    parameters.m_SampleCount = sampleCount;
}

uint8_t SoundFlags(int format, int rateCode, int sixteenBit, int stereo) {
    return static_cast<uint8_t>(format << 4 | rateCode << 2 | sixteenBit << 1 | stereo);
}

Bytes DefineSoundBody(uint16_t id, uint8_t flags, uint32_t sampleCount, const Bytes& data) {
    return Cat({U16(id), {flags}, U32(sampleCount), data});
}

Bytes StreamHeadBody(uint8_t flags, uint16_t samplesPerBlock) {
    const bool mp3 = flags >> 4 == 2;
    return Cat({{static_cast<uint8_t>(flags & 0x0F), flags}, U16(samplesPerBlock), mp3 ? U16(0) : Bytes{}});
}

Bytes SpriteBody(uint16_t id, uint16_t frames, const Bytes& tags) { return Cat({U16(id), U16(frames), tags, {0, 0}}); }
