// The SWF ADPCM decoder: its step rule, its packets, decoding that stops and
// resumes at any byte, and agreement with libavcodec's decoder of the format.
#include <gtest/gtest.h>

#include <random>

#include "AdpcmDecoder.h"
#include "SoundFixtures.h"
#include "SoundPipeline.h"
#include "SoundTags.h"

namespace {

// Decodes one ADPCM sound through trays of the given sizes.
Samples Decode(const Bytes& data, int channels, uint32_t inputChunk, uint32_t outputRoom) {
    AdpcmDecoder decoder;
    decoder.MakeReady(channels);
    Soddy::Spool::Tray input(inputChunk);
    Soddy::Spool::Tray output(outputRoom);
    Bytes pcm;
    for (size_t done = 0; done < data.size();) {
        done += input.Fill(data.data() + done, static_cast<uint32_t>(data.size() - done));
        AdpcmDecoder::Stop stop;
        do {
            output.SetSize(outputRoom);
            output.SetSlider(0);
            stop = decoder.Transfer(input, output);
            pcm.insert(pcm.end(), output.GetData(), output.GetData() + output.GetSlider());
        } while (stop == AdpcmDecoder::Stop::NeedsRoom);
    }
    Samples samples(pcm.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8);
    return samples;
}

Bytes RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(n);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// Makes the decoder read the code size of a sound of `codeBits`-bit codes.
void ReadCodeSize(AdpcmDecoder& decoder, int codeBits) {
    decoder.MakeReady(1);
    Soddy::Spool::Tray input(1);
    Soddy::Spool::Tray output(0);
    const uint8_t first = static_cast<uint8_t>((codeBits - 2) << 6);
    input.Fill(&first, 1);
    decoder.Transfer(input, output);
    decoder.m_Bits.Clean();
}

TEST(AdpcmDecoder, FourBitCodesStepByTheMagnitudeBits) {
    struct Case {
        int code;
        int32_t predictor;
    };
    for (const Case& c : {Case{0b0111, 11}, Case{0b1111, -11}}) {
        AdpcmDecoder decoder;
        ReadCodeSize(decoder, 4);
        decoder.MakeStep(0, c.code);  // at step index 0, step 7
        EXPECT_EQ(decoder.m_Predictor[0], c.predictor) << c.code;
        EXPECT_EQ(decoder.m_StepIndex[0], 8) << c.code;
    }
}

TEST(AdpcmDecoder, PredictorsAndStepIndexesStayInRange) {
    AdpcmDecoder decoder;
    ReadCodeSize(decoder, 5);
    for (int i = 0; i < 200; ++i) decoder.MakeStep(0, 0b01111);
    EXPECT_EQ(decoder.m_Predictor[0], 32767);
    EXPECT_EQ(decoder.m_StepIndex[0], 88);
    for (int i = 0; i < 200; ++i) decoder.MakeStep(0, 0b11111);
    EXPECT_EQ(decoder.m_Predictor[0], -32768);
    for (int i = 0; i < 200; ++i) decoder.MakeStep(0, 0b00000);
    EXPECT_EQ(decoder.m_StepIndex[0], 0);
}

TEST(AdpcmDecoder, APacketGives4096SamplesAndAnIncompleteOneItsWholeSamples) {
    // 2-bit codes, mono: 2 + 22 + 4095 * 2 bits make one packet.
    const size_t packetBits = 2 + 22 + 4095 * 2;
    const Bytes onePacket = RandomBytes((packetBits + 7) / 8, 1);
    EXPECT_EQ(Decode(onePacket, 1, 192000, 192000).size(), 4096u);
    // Ending inside the second packet's header.
    Bytes withHeaderPart = RandomBytes((packetBits + 20) / 8, 2);
    withHeaderPart[0] &= 0x3F;
    EXPECT_EQ(Decode(withHeaderPart, 1, 192000, 192000).size(), 4096u);
    // Ending inside the first packet: the initial sample and each whole code.
    Bytes part = RandomBytes(100, 3);
    part[0] &= 0x3F;
    EXPECT_EQ(Decode(part, 1, 192000, 192000).size(), 1 + (800 - 24) / 2);
}

TEST(AdpcmDecoder, DecodingStopsAndResumesAtAnyByteAndAnyOutputRoom) {
    const Bytes data = RandomBytes(9000, 4);
    for (const int channels : {1, 2}) {
        const Samples whole = Decode(data, channels, 192000, 192000);
        ASSERT_GT(whole.size(), 8192u);
        for (const uint32_t input : {1u, 3u, 7u}) {
            for (const uint32_t room : {1u, 2u, 5u, 16u}) {
                EXPECT_EQ(Decode(data, channels, input, room), whole) << channels << " " << input << " " << room;
            }
        }
    }
}

// libavcodec's decoder of the format, over random codes of every size,
// mono and stereo, with whole and partial packets.
TEST(AdpcmDecoder, MatchesLibavcodecSampleForSample) {
    for (const int channels : {1, 2}) {
        for (uint8_t codeSize = 0; codeSize < 4; ++codeSize) {
            for (const size_t size : {size_t{40}, size_t{5000}, size_t{23456}}) {
                Bytes data = RandomBytes(size, 10 * codeSize + channels);
                data[0] = static_cast<uint8_t>((data[0] & 0x3F) | codeSize << 6);
                const Samples ours = Decode(data, channels, 192000, 192000);
                const Samples reference = ReferenceAdpcm(data, 22050, channels);
                EXPECT_EQ(ours, reference)
                    << "code bits " << codeSize + 2 << ", " << channels << " channels, " << size << " bytes";
            }
        }
    }
}

}  // namespace
