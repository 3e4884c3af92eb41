// The streaming sound of each timeline: its blocks decoded in order into one
// PCM run, encoded once, and the MP3 frames dealt back out to the same
// blocks so that each movie frame still carries its frame's worth of sound.
#include <optional>
#include <string>
#include <vector>

#include "ClassIds.h"
#include "Document.h"
#include "ItemsInOrder.h"
#include "LeftAsItWas.h"
#include "Mp3Header.h"
#include "Muffler.h"
#include "SoundPipeline.h"
#include "SoundTags.h"
#include "SpriteTag.h"
#include "StreamBlocks.h"

namespace {

// An MP3 stream block opens with a U16 sample count and an S16 seek.
constexpr int32_t BlockHeaderBytes = 4;

struct Mp3Frame {
    uint32_t offset;
    uint32_t length;
    int32_t samples;
};

// The whole frames that lie one after the other from the start of `mp3`.
std::vector<Mp3Frame> FramesOf(const CSWFStream& mp3) {
    std::vector<Mp3Frame> frames;
    const uint32_t size = mp3.GetSize();
    for (uint32_t offset = 0; size - offset >= 4;) {
        Mp3Format format;
        if (!ParseMp3Header(mp3.GetData() + offset, format)) break;
        const uint32_t length = static_cast<uint32_t>(format.m_FrameLength);
        if (length > size - offset) break;
        frames.push_back({offset, length, format.m_FrameSamples});
        offset += length;
    }
    return frames;
}

bool SameSoundFormat(const CSoundParametersItem& a, const CSoundParametersItem& b) {
    return a.m_SoundFormat == b.m_SoundFormat && a.m_SoundRate == b.m_SoundRate && a.m_SoundSize == b.m_SoundSize &&
           a.m_SoundType == b.m_SoundType;
}

}  // namespace

void CMuffler::ProcessStreamSound() {
    if (m_pSWF == nullptr || m_pSWF->m_pTags == nullptr || m_pSWF->m_pHeader == nullptr) return;
    const float frameRate = m_pSWF->m_pHeader->m_FrameRate;
    CTagsItem& tags = *m_pSWF->m_pTags;
    struct Timeline {
        CTagsItem* tags;
        std::string name;
    };
    std::vector<Timeline> timelines{{&tags, "The stream sound of the main timeline"}};
    for (int i = 0; i < tags.GetSize(); ++i) {
        CSWFItem* tag = tags.GetAt(i);
        if (tag != nullptr && tag->GetClassID() == ClassId::CDefineSpriteTag) {
            auto* sprite = static_cast<CDefineSpriteTag*>(tag);
            timelines.push_back(
                {sprite->m_pControlTags, "The stream sound of sprite " + std::to_string(sprite->m_SpriteID)});
        }
    }
    RunItemsInOrder(m_pSWF, m_pWorkers, timelines.size(),
                    [&](size_t i) { ForOneSound()->ShrinkStream(*timelines[i].tags, frameRate, timelines[i].name); });
}

bool CMuffler::ShrinkStream(CTagsItem& timeline, float frameRate, const std::string& stream) {
    std::vector<CDefineSoundStreamHeadTag*> heads;
    std::vector<CSoundStreamBlockTag*> blocks;
    for (int i = 0; i < timeline.GetSize(); ++i) {
        CSWFItem* tag = timeline.GetAt(i);
        if (tag == nullptr) continue;
        const int id = tag->GetClassID();
        if (id == ClassId::CSoundStreamHeadTag || id == ClassId::CSoundStreamHead2Tag) {
            heads.push_back(static_cast<CDefineSoundStreamHeadTag*>(tag));
        } else if (id == ClassId::CSoundStreamBlockTag) {
            blocks.push_back(static_cast<CSoundStreamBlockTag*>(tag));
        }
    }
    if (blocks.empty()) return false;
    if (heads.empty()) return NoteLeftAsItWas(m_pSWF, stream, "its blocks have no stream head");
    // Heads of different formats would leave the blocks' format in doubt.
    const CSoundParametersItem& parameters = *heads.back()->m_pSoundParameters;
    for (const CDefineSoundStreamHeadTag* head : heads) {
        if (!SameSoundFormat(*head->m_pSoundParameters, parameters))
            return NoteLeftAsItWas(m_pSWF, stream, "its stream heads differ in format");
    }
    // The blocks are spread by movie frames; without a frame rate there are none.
    if (!(frameRate > 0)) return NoteLeftAsItWas(m_pSWF, stream, "the movie has no frame rate");
    const bool mp3 = parameters.m_SoundFormat == SoundFormatMP3;

    Pipeline pipeline;
    if (!pipeline.PrepareForEating(parameters, mp3 ? BlockHeaderBytes : 0))
        return NoteLeftAsItWas(m_pSWF, stream, RefusalReason(parameters));
    m_BitRate = 0;
    uint64_t oldBytes = 0;
    // The first block with frames seeks past the old encoder's lead-in.
    std::optional<int16_t> oldLeadIn;
    for (CSoundStreamBlockTag* block : blocks) {
        CSWFStream& data = *block->m_pSoundData->m_pData->GetData();
        oldBytes += data.GetSize();
        if (mp3 && m_BitRate == 0) m_BitRate = FindMp3BitRate(data.GetData(), data.GetSize());
        if (mp3 && !oldLeadIn) oldLeadIn = Mp3SeekOf(data, BlockHeaderBytes);
        if (!pipeline.Eat(data)) return NoteLeftAsItWas(m_pSWF, stream, NotDecodedWhole);
    }
    if (mp3 && m_BitRate == 0) m_BitRate = DefaultMp3BitRate;
    // The old lead-in is no part of the sound; the new encoder brings its own.
    pipeline.KeepPlayed(oldLeadIn.value_or(0), 0, 0);
    if (pipeline.GetSampleCount() == 0) return NoteLeftAsItWas(m_pSWF, stream, NoSamples);
    if (!DeriveRealParamaters(parameters, m_BitRate, pipeline.m_Rate, pipeline.m_Channels))
        return NoteLeftAsItWas(m_pSWF, stream, WithinLimits);
    if (!OpenEncoder(pipeline, 0)) return NoteLeftAsItWas(m_pSWF, stream, EncoderRefusal());
    const std::optional<int64_t> soundEnd = pipeline.EndOnFrame();
    if (!soundEnd) return NoteLeftAsItWas(m_pSWF, stream, NoRoom);
    if (!Encode(pipeline)) return NoteLeftAsItWas(m_pSWF, stream, EncoderRefusal());

    // Samples of one movie frame; a block's and the head's counts are U16.
    const double perFrame = static_cast<double>(m_Rate) / frameRate;
    if (!(perFrame >= 1.0 && perFrame < 65536.0))
        return NoteLeftAsItWas(m_pSWF, stream, "a movie frame's share of it does not fit a stream block");
    const int32_t samplesPerBlock = static_cast<int32_t>(perFrame);
    const std::vector<Mp3Frame> frames = FramesOf(m_Output);
    if (frames.empty()) return NoteLeftAsItWas(m_pSWF, stream, "the MP3 encoder gave no whole frame");
    // The frames after the sound's end hold only the encoder's padding.
    std::vector<int32_t> frameSamples;
    int64_t reach = 0;
    for (const Mp3Frame& frame : frames) {
        if (reach >= *soundEnd) break;
        frameSamples.push_back(frame.samples);
        reach += frame.samples;
    }
    const int32_t leadIn = pipeline.LeadIn();
    const std::vector<StreamBlockShare> shares = DistributeMp3Frames(frameSamples, blocks.size(), perFrame, leadIn);

    // The new blocks, and the seek field each head gains when it becomes MP3.
    uint64_t newBytes = mp3 ? 0 : 2 * heads.size();
    for (const StreamBlockShare& share : shares) {
        newBytes += BlockHeaderBytes;
        if (share.frameCount > 0) {
            const Mp3Frame& last = frames[share.firstFrame + share.frameCount - 1];
            newBytes += last.offset + last.length - frames[share.firstFrame].offset;
        }
    }
    if (newBytes >= oldBytes) return NoteLeftAsItWas(m_pSWF, stream, NotSmaller(newBytes, oldBytes));

    for (size_t b = 0; b < blocks.size(); ++b) {
        const StreamBlockShare& share = shares[b];
        CSWFStream bytes;
        bytes.WriteU16(share.samples);
        bytes.WriteS16(share.seek);
        if (share.frameCount > 0) {
            const Mp3Frame& first = frames[share.firstFrame];
            const Mp3Frame& last = frames[share.firstFrame + share.frameCount - 1];
            bytes.WriteBuf(m_Output.GetData() + first.offset, last.offset + last.length - first.offset);
        }
        CDumpItem& dump = *blocks[b]->m_pSoundData->m_pData;
        dump.SetData(&bytes);
        dump.SetReadingSize(bytes.GetSize());
    }
    for (CDefineSoundStreamHeadTag* head : heads) {
        CSoundParametersItem& stream = *head->m_pSoundParameters;
        stream.m_SoundFormat = SoundFormatMP3;
        stream.m_SoundRate = static_cast<uint8_t>(m_RateCode);
        stream.m_SoundSize = 1;
        stream.m_SoundType = static_cast<uint8_t>(m_Channels - 1);
        stream.m_SampleCount = static_cast<uint32_t>(samplesPerBlock);
        stream.m_SeekSamples = static_cast<int16_t>(leadIn);
        CPlayBackParametersItem& playback = *head->m_pPlayBackParameters;
        playback.m_PlaybackSoundRate = static_cast<uint8_t>(m_RateCode);
        playback.m_PlaybackSoundSize = 1;
        playback.m_PlaybackSoundType = static_cast<uint8_t>(m_Channels - 1);
    }
    return true;
}
