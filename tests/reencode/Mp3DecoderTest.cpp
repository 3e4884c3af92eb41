// MPEG audio headers, and MP3 decoding against LAME's own decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Mp3Decoder.h"
#include "Mp3Header.h"
#include "SoundFixtures.h"
#include "SoundPipeline.h"
#include "SoundTags.h"

namespace {

TEST(Mp3Header, ParsesWhatTheFourBytesSay) {
    struct Case {
        Bytes header;
        int32_t channels, rate, bitRate, length, samples;
    };
    const Case cases[] = {
        {{0xFF, 0xFB, 0x90, 0x64}, 2, 44100, 128000, 417, 1152},  // MPEG-1 layer III, joint stereo
        {{0xFF, 0xF3, 0x80, 0xC4}, 1, 22050, 64000, 208, 576},    // MPEG-2 layer III, one channel
        {{0xFF, 0xF3, 0x82, 0xC4}, 1, 22050, 64000, 209, 576},    // padded
        {{0xFF, 0xE3, 0x20, 0xC0}, 1, 11025, 16000, 104, 576},    // MPEG-2.5 layer III
        {{0xFF, 0xE3, 0x18, 0x00}, 2, 8000, 8000, 72, 576},       // MPEG-2.5 at 8 kHz
        {{0xFF, 0xFD, 0x94, 0x00}, 2, 48000, 160000, 480, 1152},  // MPEG-1 layer II
        {{0xFF, 0xFF, 0x90, 0x00}, 2, 44100, 288000, 312, 384},   // MPEG-1 layer I
    };
    for (const Case& c : cases) {
        Mp3Format format;
        // The streamed bytes name the failing case by its second and third header bytes.
        ASSERT_TRUE(ParseMp3Header(c.header.data(), format)) << int(c.header[1]) << " " << int(c.header[2]);
        EXPECT_EQ(format.m_OutChannels, c.channels);
        EXPECT_EQ(format.m_OutRate, c.rate);
        EXPECT_EQ(format.m_BitRate, c.bitRate);
        EXPECT_EQ(format.m_FrameLength, c.length);
        EXPECT_EQ(format.m_FrameSamples, c.samples);
    }
}

TEST(Mp3Header, RefusesReservedAndFreeFormatValuesAndLeavesTheFormat) {
    const Bytes refused[] = {
        {0x7F, 0xFB, 0x90, 0x64},  // sync incomplete
        {0xFF, 0xEB, 0x90, 0x64},  // version 1 is reserved
        {0xFF, 0xF9, 0x90, 0x64},  // layer 0 is reserved
        {0xFF, 0xFB, 0x00, 0x64},  // free format
        {0xFF, 0xFB, 0xF0, 0x64},  // bit-rate index 15
        {0xFF, 0xFB, 0x9C, 0x64},  // sample-rate index 3
    };
    for (const Bytes& header : refused) {
        Mp3Format format;
        // A sentinel bit rate: the check on the next lines proves that a refused header leaves the
        // format untouched.
        format.m_BitRate = 1;
        EXPECT_FALSE(ParseMp3Header(header.data(), format)) << int(header[0]) << int(header[1]) << int(header[2]);
        EXPECT_EQ(format.m_BitRate, 1);
    }
}

TEST(Mp3Header, TheFirstHeaderIsFoundWithinTheBytesGiven) {
    Mp3Format format;
    const Bytes bytes = {0, 0, 0, 0xFF, 0xFB, 0x90, 0x64};
    // The return value is the offset of the first header, here 3, after three zero bytes.
    EXPECT_EQ(GuessMp3Format(bytes.data(), 7, format), 3);
    EXPECT_EQ(GuessMp3Format(bytes.data(), 6, format), -1);  // the header would end past the bytes
    // Three bytes cannot hold a four-byte header, and a null pointer is refused the same way.
    EXPECT_EQ(GuessMp3Format(bytes.data(), 3, format), -1);
    EXPECT_EQ(GuessMp3Format(nullptr, 7, format), -1);

    // The bit rate comes from the first 2048 bytes only.
    Bytes record(2045, 0);
    record.insert(record.end(), {0xFF, 0xFB, 0x90, 0x64});
    // With 2045 zeros, the header spans bytes 2045 to 2048 and ends one byte past the first 2048,
    // so no bit rate is found. Removing one zero moves it to bytes 2044 to 2047, and 128000 is
    // found.
    EXPECT_EQ(FindMp3BitRate(record.data(), static_cast<uint32_t>(record.size())), 0);
    record.erase(record.begin());
    EXPECT_EQ(FindMp3BitRate(record.data(), static_cast<uint32_t>(record.size())), 128000);
}

// Decodes MP3 data the way a DefineSound's bytes are decoded (no skip here).
struct Decoded {
    // Holds what Pipeline::Eat returned.
    bool whole = false;
    Samples samples;
    int32_t rate = 0;
    int32_t channels = 0;
};
// The declared rate code and stereo flag only fill the DefineSound parameters. The tests below
// check that the real rate and channel count come from the frames. PCM is rebuilt from
// little-endian byte pairs, and the i + 1 bound ignores an odd trailing byte.
Decoded DecodeMp3(const Bytes& mp3, int declaredRateCode = 3, int declaredStereo = 1) {
    CSoundParametersItem parameters;
    SetParameters(parameters, SoundFormatMP3, declaredRateCode, 1, declaredStereo);
    Pipeline pipeline;
    EXPECT_TRUE(pipeline.PrepareForEating(parameters, 0));
    CSWFStream data;
    Fill(data, mp3);
    Decoded decoded;
    decoded.whole = pipeline.Eat(data);
    decoded.rate = pipeline.m_Rate;
    decoded.channels = pipeline.m_Channels;
    const uint8_t* pcm = pipeline.m_Pcm.GetData();
    for (uint32_t i = 0; i + 1 < pipeline.m_Pcm.GetSize(); i += 2) {
        decoded.samples.push_back(static_cast<int16_t>(pcm[i] | pcm[i + 1] << 8));
    }
    return decoded;
}

TEST(Mp3Decoding, AgreesWithAnIndependentDecoder) {
    struct Case {
        int32_t rate;
        int channels;
        int32_t bitRate;
    };
    for (const Case& c : {Case{44100, 2, 128000}, Case{22050, 1, 32000}, Case{8000, 1, 16000}}) {
        SCOPED_TRACE(c.rate);
        const Bytes mp3 = Mp3Frames(SineTone(440, c.rate, c.channels, 20000), c.rate, c.channels, c.bitRate);
        const Decoded ours = DecodeMp3(mp3);
        const DecodedMp3 reference = ReferenceMp3(mp3);
        EXPECT_TRUE(ours.whole);
        // The reference may hold back the last frame.
        const size_t frame = (c.rate < 32000 ? 576 : 1152) * c.channels;
        ASSERT_GE(ours.samples.size(), reference.samples.size());
        // Our decoder may return up to one frame more than the reference, never fewer.
        EXPECT_LE(ours.samples.size(), reference.samples.size() + frame);
        const int worst = DifferenceFromReference(ours.samples, reference.samples, frame);
        // The largest difference DifferenceFromReference reports must be at most 2.
        EXPECT_LE(worst, 2);
    }
}

TEST(Mp3Decoding, RateAndChannelsComeFromTheFirstDecodedFrame) {
    // Covers all nine MPEG rates, in mono and stereo, at 32 kbit/s.
    for (const int32_t rate : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}) {
        for (const int channels : {1, 2}) {
            const Bytes mp3 = Mp3Frames(SineTone(440, rate, channels, 4000), rate, channels, 32000);
            // Declared as 44 kHz stereo whatever the frames hold.
            const Decoded decoded = DecodeMp3(mp3, 3, 1);
            EXPECT_EQ(decoded.rate, rate);
            EXPECT_EQ(decoded.channels, channels);
            EXPECT_FALSE(decoded.samples.empty());
        }
    }
}

TEST(Mp3Decoding, BytesBeforeTheFirstFrameAreSkippedUpTo256) {
    const Bytes mp3 = Mp3Frames(SineTone(440, 22050, 1, 4000), 22050, 1, 32000);
    // The reference decoder's sample count for the unprefixed stream is the target length.
    const size_t frames = ReferenceMp3(mp3).samples.size();
    for (const size_t lead : {size_t{200}, size_t{256}}) {
        const Decoded decoded = DecodeMp3(Cat({Bytes(lead, 0), mp3}));
        EXPECT_TRUE(decoded.whole) << lead;
        EXPECT_EQ(decoded.samples.size(), frames) << lead;
    }
    // With 300 leading zeros, the first header lies beyond the 256 bytes searched. Nothing
    // decodes, and Eat reports false.
    const Decoded lost = DecodeMp3(Cat({Bytes(300, 0), mp3}));
    EXPECT_FALSE(lost.whole);
    EXPECT_TRUE(lost.samples.empty());
}

TEST(Mp3Decoding, AnIncompleteLastFrameIsDropped) {
    // 11520 mono samples make 10 MPEG-1 frames of 1152 samples.
    const Bytes mp3 = Mp3Frames(SineTone(440, 44100, 1, 11520), 44100, 1, 64000);
    const Decoded whole = DecodeMp3(mp3);
    const Decoded cut = DecodeMp3(Bytes(mp3.begin(), mp3.end() - 10));
    // Cutting 10 bytes leaves the last frame incomplete. It is dropped without failing the decode,
    // so exactly 1152 samples are lost.
    EXPECT_TRUE(cut.whole);
    EXPECT_EQ(cut.samples.size() + 1152, whole.samples.size());
}

TEST(Mp3Decoding, ADamagedFrameIsSkippedAndTheNextOnesDecoded) {
    Bytes mp3 = Mp3Frames(SineTone(440, 44100, 1, 11520), 44100, 1, 64000);
    const Decoded whole = DecodeMp3(mp3);
    // The fifth frame claims more spectral values than a granule has
    // (big_values 511, in the side information after the 4-byte header).
    size_t fifth = 0;
    // Adds up the first four frame lengths to find where the fifth frame starts.
    for (int frame = 0; frame < 4; ++frame) {
        Mp3Format format;
        ASSERT_TRUE(ParseMp3Header(mp3.data() + fifth, format));
        fifth += static_cast<size_t>(format.m_FrameLength);
    }
    mp3[fifth + 4 + 3] |= 0x03;
    mp3[fifth + 4 + 4] |= 0xFE;
    const Decoded damaged = DecodeMp3(mp3);
    // The damaged frame costs only its own 1152 samples, and Eat still reports success.
    EXPECT_TRUE(damaged.whole);
    EXPECT_EQ(damaged.samples.size() + 1152, whole.samples.size());
}

}  // namespace
