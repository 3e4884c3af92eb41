// What the pipeline decodes, and uncompressed samples on their way to PCM.
#include <gtest/gtest.h>
#include <malloc.h>

#include "SoundFixtures.h"
#include "SoundPipeline.h"
#include "SoundTags.h"

namespace {

Samples PcmOf(const Pipeline& pipeline) {
    Samples samples;
    const uint8_t* pcm = pipeline.m_Pcm.GetData();
    for (uint32_t i = 0; i + 1 < pipeline.m_Pcm.GetSize(); i += 2) {
        samples.push_back(static_cast<int16_t>(pcm[i] | pcm[i + 1] << 8));
    }
    return samples;
}

TEST(Pipeline, DecodesUncompressedAdpcmAndMp3AtTheRatesOfTheFormat) {
    for (int format = 0; format < 16; ++format) {
        CSoundParametersItem parameters;
        SetParameters(parameters, format, 2, 1, 0);
        Pipeline pipeline;
        EXPECT_EQ(pipeline.PrepareForEating(parameters, 0), format <= 3) << format;
    }
    for (int rateCode = 0; rateCode < 4; ++rateCode) {
        CSoundParametersItem parameters;
        SetParameters(parameters, 3, rateCode, 1, 1);
        Pipeline pipeline;
        EXPECT_EQ(pipeline.PrepareForEating(parameters, 0), rateCode != 0);
        if (rateCode != 0) {
            EXPECT_EQ(pipeline.m_Rate, 11025 << (rateCode - 1));
            EXPECT_EQ(pipeline.m_Channels, 2);
        }
    }
}

TEST(Pipeline, UncompressedSamplesBecome16BitWholeFrames) {
    struct Case {
        int format, sixteenBit, stereo;
        Bytes data;
        Samples pcm;
    };
    const Case cases[] = {
        {0, 0, 0, {0x00, 0x80, 0xFF}, {-32768, 0, 32512}},
        {3, 0, 1, {0x00, 0xFF, 0x80}, {-32768, 32512}},  // the lone left sample is dropped
        {3, 1, 0, {0x01, 0x80, 0xFF, 0x7F}, {-32767, 32767}},
        {0, 1, 1, {1, 0, 2, 0, 3}, {1, 2}},  // a frame and a half
    };
    for (const Case& c : cases) {
        CSoundParametersItem parameters;
        SetParameters(parameters, c.format, 1, c.sixteenBit, c.stereo);
        Pipeline pipeline;
        ASSERT_TRUE(pipeline.PrepareForEating(parameters, 0));
        CSWFStream data;
        Fill(data, c.data);
        EXPECT_TRUE(pipeline.Eat(data));
        EXPECT_EQ(PcmOf(pipeline), c.pcm) << c.format << c.sixteenBit << c.stereo;
    }
}

TEST(Pipeline, RecordsAreDecodedInOrderIntoOneRun) {
    // Two ADPCM records: each a whole sound with its own code size.
    const Samples first = SineTone(440, 22050, 1, 4096);
    const Samples second = SineTone(880, 22050, 1, 4096);
    CSoundParametersItem parameters;
    SetParameters(parameters, 1, 2, 1, 0);
    Pipeline pipeline;
    ASSERT_TRUE(pipeline.PrepareForEating(parameters, 0));
    for (const Samples& tone : {first, second}) {
        CSWFStream data;
        Fill(data, AdpcmPacket(tone, 22050, 1));
        EXPECT_TRUE(pipeline.Eat(data));
    }
    Samples expected = ReferenceAdpcm(AdpcmPacket(first, 22050, 1), 22050, 1);
    const Samples more = ReferenceAdpcm(AdpcmPacket(second, 22050, 1), 22050, 1);
    expected.insert(expected.end(), more.begin(), more.end());
    EXPECT_EQ(PcmOf(pipeline), expected);
    EXPECT_EQ(pipeline.GetSampleCount(), 8192u);

    pipeline.KeepSamples(4000, 100);
    EXPECT_EQ(PcmOf(pipeline), Samples(expected.begin() + 4000, expected.begin() + 4100));
    pipeline.KeepSamples(50, 1000);
    EXPECT_EQ(PcmOf(pipeline), Samples(expected.begin() + 4050, expected.begin() + 4100));
}

// What a player plays of a decoded sound: past an MP3 seek, and for a
// definition only its declared count, which is at its declared rate.
TEST(Pipeline, KeepsWhatAPlayerPlaysPastTheSeekAndUpToTheDeclaredCount) {
    Samples ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i);
    struct Case {
        const char* name;
        int32_t seek;
        uint32_t count;
        int32_t declaredRate;
        size_t from, to;  // of the ramp
    };
    const Case cases[] = {
        {"no seek, no count", 0, 0, 22050, 0, 1000},
        {"a negative seek", -5, 0, 22050, 0, 1000},
        {"the seek", 100, 0, 22050, 100, 1000},
        {"the seek and the count after it", 100, 300, 22050, 100, 400},
        {"a count past the samples", 100, 5000, 22050, 100, 1000},
        {"a count at twice the samples' rate", 100, 300, 44100, 100, 250},
        {"a seek past the samples", 2000, 0, 22050, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSoundParametersItem parameters;
        SetParameters(parameters, 3, 2, 1, 0);
        Pipeline pipeline;
        ASSERT_TRUE(pipeline.PrepareForEating(parameters, 0));
        CSWFStream data;
        Fill(data, Pcm16Bytes(ramp));
        ASSERT_TRUE(pipeline.Eat(data));
        EXPECT_EQ(pipeline.KeepPlayed(c.seek, c.count, c.declaredRate), c.from);
        EXPECT_EQ(PcmOf(pipeline),
                  Samples(ramp.begin() + static_cast<ptrdiff_t>(c.from), ramp.begin() + static_cast<ptrdiff_t>(c.to)));
    }
}

#ifndef TREVASSE_SANITIZED_BUILD
// What a file declares does not make the pipeline take memory: the PCM is
// reserved from the declared count only up to a few megabytes.
TEST(Pipeline, ADeclaredSampleCountReservesLittle) {
    const size_t before = mallinfo2().hblkhd;
    CSoundParametersItem parameters;
    SetParameters(parameters, 3, 3, 1, 1, 0xFFFFFFFF);
    Pipeline pipeline;
    ASSERT_TRUE(pipeline.PrepareForEating(parameters, 0));
    EXPECT_LE(mallinfo2().hblkhd, before + (size_t{32} << 20));
}
#endif

}  // namespace
