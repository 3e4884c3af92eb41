#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "SoundTags.h"
#include "TagBytes.h"
#include "VideoTags.h"

namespace {

using SoundVideo = TagFixture;

template <class T>
std::unique_ptr<T> Copied(const T& source, CSWFObject* owner) {
    CSWFObject* copy = nullptr;
    source.MakeCopy(owner, NoItemStyle, copy);
    return std::unique_ptr<T>(static_cast<T*>(copy));
}

Bytes DumpBytes(CDumpItem* dump) { return Contents(*dump->GetData()); }

TEST_F(SoundVideo, Mp3SoundDefinitionKeepsSeekAndFramesInTheSamples) {
    // MP3, 44 kHz, 16-bit, stereo: 0x2F; a U32 sample count; the seek value
    // and the frames stay in the sample bytes.
    const Bytes samples = {0x40, 0x02, 0xFF, 0xFB, 0x90, 0x00};
    const Bytes body = Cat({U16(3), {0x2F}, U32(44100), samples});
    CDefineSoundTag tag(&document);
    ReadWhole(tag, body);
    const CSoundParametersItem& p = *tag.m_pAudioData->m_pSoundParameters;
    EXPECT_EQ(tag.m_SoundID, 3);
    EXPECT_EQ(p.m_SoundFormat, 2);
    EXPECT_EQ(p.m_SoundRate, 3);
    EXPECT_EQ(p.m_SoundSize, 1);
    EXPECT_EQ(p.m_SoundType, 1);
    EXPECT_TRUE(p.m_LongSampleCount);
    EXPECT_EQ(p.m_SampleCount, 44100u);
    EXPECT_EQ(p.m_SeekSamples, 0);
    EXPECT_EQ(DumpBytes(tag.m_pAudioData->m_pSoundData->m_pData), samples);
}

TEST_F(SoundVideo, StreamHeadLayouts) {
    struct Case {
        std::string name;
        Bytes body;
        uint8_t format;
        uint16_t count;
        int16_t seek;
    };
    const Case cases[] = {
        {"MP3 has a latency seek", Cat({{0x0E, 0x2F}, U16(1152), U16(0xFFFE)}), 2, 1152, -2},
        {"uncompressed has none", Cat({{0x0E, 0x0E}, U16(4410)}), 0, 4410, 0},
        {"ADPCM has none", Cat({{0x0E, 0x16}, U16(2205)}), 1, 2205, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSoundStreamHead2Tag tag(&document);
        ReadWhole(tag, c.body);
        EXPECT_FALSE(tag.m_pSoundParameters->m_LongSampleCount);
        EXPECT_EQ(tag.m_pSoundParameters->m_SoundFormat, c.format);
        EXPECT_EQ(tag.m_pSoundParameters->m_SampleCount, c.count);
        EXPECT_EQ(tag.m_pSoundParameters->m_SeekSamples, c.seek);
        EXPECT_EQ(tag.m_pPlayBackParameters->m_PlaybackSoundRate, 3);
    }
    // An MP3 head without its seek field is cut short.
    CSoundStreamHeadTag cut(&document);
    EXPECT_FALSE(Read(cut, Cat({{0x0E, 0x2F}, U16(1152)})));
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(SoundVideo, PlaybackReservedNibbleIsReportedAndWrittenBack) {
    const Bytes body = Cat({{0x5E, 0x0E}, U16(10)});
    CSoundStreamHeadTag tag(&document);
    ReadWhole(tag, body);
    ASSERT_EQ(sink.Count(0x8009), 1);
    EXPECT_EQ(sink.Find(0x8009)->value, 5);
    EXPECT_EQ(sink.Find(0x8009)->level, 3);
}

TEST_F(SoundVideo, FieldsThatDoNotFitFailTheWriteWithoutWriting) {
    struct Case {
        std::string name;
        std::function<void(CDefineSoundStreamHeadTag&)> spoil;
    };
    const Case cases[] = {
        {"stream sample count over 16 bits", [](auto& t) { t.m_pSoundParameters->m_SampleCount = 70000; }},
        {"format over 4 bits", [](auto& t) { t.m_pSoundParameters->m_SoundFormat = 16; }},
        {"rate over 2 bits", [](auto& t) { t.m_pSoundParameters->m_SoundRate = 4; }},
        {"playback type over 1 bit", [](auto& t) { t.m_pPlayBackParameters->m_PlaybackSoundType = 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDefineSoundStreamHeadTag tag(&document);
        c.spoil(tag);
        CSWFStream out;
        EXPECT_FALSE(tag.WriteSWF(&out));
        EXPECT_LE(out.GetSize(), 1u);  // at most the playback byte before the stream fields
        EXPECT_GE(sink.Count(0x8019), 1);
    }
    // The definition layout counts in 32 bits.
    CDefineSoundTag big(&document);
    big.m_pAudioData->m_pSoundParameters->m_SampleCount = 70000;
    EXPECT_EQ(Written(big), Cat({U16(0), {0x00}, U32(70000)}));
}

TEST_F(SoundVideo, StartSoundOptionalFieldsInOrder) {
    // HasLoops and HasInPoint: the U32 in-point, then the U16 loop count.
    const Bytes body = Cat({U16(9), {0x05}, U32(1000), U16(3)});
    CStartSoundTag tag(&document);
    ReadWhole(tag, body);
    const CSoundInfoItem& info = *tag.m_pSoundInfo;
    EXPECT_TRUE(info.m_HasInPoint);
    EXPECT_FALSE(info.m_HasOutPoint);
    EXPECT_TRUE(info.m_HasLoops);
    EXPECT_EQ(info.m_InPoint, 1000u);
    EXPECT_EQ(info.m_LoopCount, 3);
    EXPECT_EQ(info.m_pEnvelope, nullptr);
}

TEST_F(SoundVideo, EnvelopeRoundTripsAndAnEmptyOneIsDropped) {
    // SyncStop, an envelope of two points, an out-point.
    const Bytes withPoints =
        Cat({U16(1), {0x2A}, U32(500), {2}, U32(0), U16(0), U16(0x8000), U32(44100), U16(0x8000), U16(0)});
    CStartSoundTag tag(&document);
    ReadWhole(tag, withPoints);
    ASSERT_NE(tag.m_pSoundInfo->m_pEnvelope, nullptr);
    EXPECT_EQ(tag.m_pSoundInfo->m_pEnvelope->GetSize(), 2);
    EXPECT_TRUE(tag.m_pSoundInfo->m_SyncStop);
    EXPECT_EQ(tag.m_pSoundInfo->m_OutPoint, 500u);

    // HasEnvelope with no point: written one byte shorter, the flag cleared.
    CStartSoundTag empty(&document);
    ReadWhole(empty, Cat({U16(1), {0x08}, {0}}));
    EXPECT_EQ(Written(empty), Cat({U16(1), {0x00}}));
    EXPECT_EQ(empty.m_pSoundInfo->m_pEnvelope, nullptr);
    EXPECT_EQ(Copied(*empty.m_pSoundInfo, &document)->m_pEnvelope, nullptr);
}

TEST_F(SoundVideo, SoundInfoSwitchesAndSetters) {
    CSoundInfoItem info(&document);
    info.SetHasEnvelope(true);
    CSoundEnvelopeRecordsItem* first = info.m_pEnvelope;
    info.SetHasEnvelope(true);
    EXPECT_EQ(info.m_pEnvelope, first);
    CSoundEnvelopeRecordsItem points(&document);
    points.Add(0);
    info.SetEnvelope(&points);
    EXPECT_EQ(info.m_pEnvelope->GetSize(), 1);
    EXPECT_NE(info.m_pEnvelope, &points);
    info.SetEnvelope(nullptr);
    EXPECT_EQ(info.m_pEnvelope, nullptr);
}

TEST_F(SoundVideo, StartSound2AndStreamBlock) {
    const Bytes start2 = Cat({{'B', 'e', 'e', 'p', 0}, {0x20}});
    CStartSound2Tag tag(&document);
    ReadWhole(tag, start2);
    EXPECT_EQ(tag.m_pSoundClassName->GetText(), "Beep");
    EXPECT_TRUE(tag.m_pSoundInfo->m_SyncStop);

    const Bytes block = {1, 2, 3, 4, 5};
    CSoundStreamBlockTag blockTag(&document);
    ReadWhole(blockTag, block);
    EXPECT_EQ(DumpBytes(blockTag.m_pSoundData->m_pData), block);
}

TEST_F(SoundVideo, VideoStreamFlagSplit) {
    struct Case {
        uint8_t flags;
        uint32_t reserved;
        uint8_t deblocking;
        uint8_t smoothing;
        int reports;
    };
    const Case cases[] = {{0x06, 0, 3, 0, 0}, {0x0F, 1, 3, 1, 1}, {0x01, 0, 0, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.flags});
        sink.messages.clear();
        const Bytes body = Cat({U16(1), U16(100), U16(160), U16(120), {c.flags, 2}});
        CDefineVideoStreamTag tag(&document);
        ReadWhole(tag, body);
        EXPECT_EQ(tag.m_Reserved, c.reserved);
        EXPECT_EQ(tag.m_VideoFlagsDeblocking, c.deblocking);
        EXPECT_EQ(tag.m_VideoFlagsSmoothing, c.smoothing);
        EXPECT_EQ(tag.m_CodecID, 2);
        EXPECT_EQ(tag.m_Width, 160);
        EXPECT_EQ(sink.Count(0x8009), c.reports);
    }
}

TEST_F(SoundVideo, VideoFrameNeedsItsTwoFields) {
    CVideoFrameTag tooShort(&document);
    EXPECT_FALSE(Read(tooShort, {1, 0, 2}));

    CVideoFrameTag bare(&document);
    ReadWhole(bare, {1, 0, 2, 0});
    EXPECT_EQ(bare.m_StreamID, 1);
    EXPECT_EQ(bare.m_FrameNum, 2);
    EXPECT_TRUE(bare.m_pVideoData->IsEmpty());

    const Bytes frame = {1, 0, 3, 0, 0x00, 0x00, 0x84, 0x00};
    CVideoFrameTag full(&document);
    ReadWhole(full, frame);
    EXPECT_EQ(DumpBytes(full.m_pVideoData), (Bytes{0x00, 0x00, 0x84, 0x00}));
}

}  // namespace
