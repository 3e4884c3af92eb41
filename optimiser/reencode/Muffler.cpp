#include "Muffler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ClassIds.h"
#include "Document.h"
#include "ItemsInOrder.h"
#include "LeftAsItWas.h"
#include "Mp3Header.h"
#include "SoundPipeline.h"
#include "SoundTags.h"

namespace {

// An MP3 DefineSound's samples open with the S16 count of samples to skip.
constexpr int32_t SeekFieldBytes = 2;

// The rate code of an output rate.
int32_t RateCodeOf(int32_t rate) {
    if (rate <= 5512) return 0;
    if (rate <= 11025) return 1;
    if (rate <= 22050) return 2;
    return 3;
}

// A sample count at one rate expressed at another.
uint32_t RescaledCount(uint32_t count, int32_t from, int32_t to) {
    if (from == to || from <= 0) return count;
    const double scaled = std::round(static_cast<double>(count) * to / from);
    return static_cast<uint32_t>(std::min<double>(scaled, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

void CMuffler::ProcessEventSound() {
    if (m_pSWF == nullptr || m_pSWF->m_pTags == nullptr) return;
    CTagsItem& tags = *m_pSWF->m_pTags;
    std::vector<CDefineSoundTag*> sounds;
    for (int i = 0; i < tags.GetSize(); ++i) {
        CSWFItem* tag = tags.GetAt(i);
        if (tag != nullptr && tag->GetClassID() == ClassId::CDefineSoundTag) {
            sounds.push_back(static_cast<CDefineSoundTag*>(tag));
        }
    }
    RunItemsInOrder(m_pSWF, m_pWorkers, sounds.size(), [&](size_t i) { ForOneSound()->ShrinkDefineSound(*sounds[i]); });
}

std::unique_ptr<CMuffler> CMuffler::ForOneSound() const {
    auto muffler = std::make_unique<CMuffler>();
    muffler->m_pSWF = m_pSWF;
    muffler->m_MaxChannels = m_MaxChannels;
    muffler->m_MaxRate = m_MaxRate;
    muffler->m_MaxRateCode = m_MaxRateCode;
    muffler->m_MaxBitRate = m_MaxBitRate;
    return muffler;
}

bool CMuffler::ShrinkDefineSound(CDefineSoundTag& tag) {
    CSoundParametersItem& parameters = *tag.m_pAudioData->m_pSoundParameters;
    CDumpItem& dump = *tag.m_pAudioData->m_pSoundData->m_pData;
    CSWFStream& data = *dump.GetData();
    const bool mp3 = parameters.m_SoundFormat == SoundFormatMP3;
    const std::string sound = "Sound " + std::to_string(tag.m_SoundID);

    Pipeline pipeline;
    if (!pipeline.PrepareForEating(parameters, mp3 ? SeekFieldBytes : 0))
        return NoteLeftAsItWas(m_pSWF, sound, RefusalReason(parameters));
    m_BitRate = 0;
    if (mp3) {
        const int32_t found = FindMp3BitRate(data.GetData(), data.GetSize());
        m_BitRate = found != 0 ? found : DefaultMp3BitRate;
    }
    if (!pipeline.Eat(data)) return NoteLeftAsItWas(m_pSWF, sound, NotDecodedWhole);
    if (const std::optional<int16_t> seek = mp3 ? Mp3SeekOf(data, SeekFieldBytes) : std::nullopt;
        seek && parameters.m_SampleCount > 0) {
        // The sound is what a player plays of the frames: the declared count
        // after the seek. The old encoder's lead-in and padding are not part
        // of it; the new encoder brings its own.
        pipeline.KeepSamples(static_cast<uint32_t>(std::max<int16_t>(*seek, 0)), parameters.m_SampleCount);
    }
    if (pipeline.GetSampleCount() == 0) return NoteLeftAsItWas(m_pSWF, sound, NoSamples);
    if (!DeriveRealParamaters(parameters, m_BitRate, pipeline.m_Rate, pipeline.m_Channels))
        return NoteLeftAsItWas(m_pSWF, sound, WithinLimits);
    if (!OpenEncoder(pipeline, SeekFieldBytes) || !Encode(pipeline))
        return NoteLeftAsItWas(m_pSWF, sound, EncoderRefusal());
    if (m_Output.GetSize() >= data.GetSize())
        return NoteLeftAsItWas(m_pSWF, sound, NotSmaller(m_Output.GetSize(), data.GetSize()));

    m_Output.SetPosition(0);
    m_Output.WriteS16(static_cast<int16_t>(pipeline.LeadIn()));
    parameters.m_SoundFormat = SoundFormatMP3;
    parameters.m_SoundSize = 1;
    parameters.m_SoundType = static_cast<uint8_t>(m_Channels - 1);
    parameters.m_SoundRate = static_cast<uint8_t>(m_RateCode);
    parameters.m_SampleCount = RescaledCount(parameters.m_SampleCount, pipeline.m_Rate, m_Rate);
    dump.SetData(&m_Output);
    dump.SetReadingSize(m_Output.GetSize());
    return true;
}

bool CMuffler::DeriveRealParamaters(const CSoundParametersItem& parameters, int32_t sourceBitRate, int32_t sourceRate,
                                    int32_t sourceChannels) {
    if (parameters.m_SoundRate == 0) return false;
    bool reencode = false;
    if (sourceRate <= m_MaxRate) {
        m_Rate = sourceRate;
        m_RateCode = parameters.m_SoundRate;
    } else {
        m_Rate = m_MaxRate;
        // The code must fit the format's 2-bit field.
        m_RateCode = m_MaxRateCode >= 0 && m_MaxRateCode <= 3 ? m_MaxRateCode : RateCodeOf(m_MaxRate);
        reencode = true;
    }
    const int32_t maxChannels = std::clamp(m_MaxChannels, 1, 2);
    if (sourceChannels <= maxChannels) {
        m_Channels = sourceChannels;
    } else {
        m_Channels = maxChannels;
        reencode = true;
    }
    if (sourceBitRate != 0 && sourceBitRate <= m_MaxBitRate) {
        m_BitRate = sourceBitRate;
    } else {
        m_BitRate = m_MaxBitRate;
        reencode = true;
    }
    return reencode;
}

const char* CMuffler::RefusalReason(const CSoundParametersItem& parameters) {
    const char* reason = NotDecodedReason(parameters);
    return reason != nullptr ? reason : "the MP3 decoder did not open";
}

std::string CMuffler::EncoderRefusal() const {
    return "the MP3 encoder refused " + std::to_string(m_Rate) + " Hz, " + (m_Channels == 1 ? "mono" : "stereo") +
           ", " + std::to_string(m_BitRate / 1000) + " kbit/s";
}

std::string CMuffler::NotSmaller(uint64_t encoded, uint64_t old) {
    return "as MP3 it would take " + std::to_string(encoded) + " bytes, not fewer than its " + std::to_string(old);
}

bool CMuffler::OpenEncoder(Pipeline& pipeline, int32_t offset) {
    pipeline.m_OutChannels = m_Channels;
    pipeline.m_OutRate = m_Rate;
    pipeline.m_OutBitRate = m_BitRate;
    return pipeline.PrepareForVomiting(offset);
}

bool CMuffler::Encode(Pipeline& pipeline) {
    const auto offset = static_cast<uint32_t>(pipeline.m_OutOffset);
    m_Output.SetSize(0);
    m_Output.SetSize(offset);
    return pipeline.Vomit(m_Output) && m_Output.GetSize() > offset;
}
