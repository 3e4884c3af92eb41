// Reads any bytes as a movie and decodes every sound in it to PCM: each
// DefineSound, and each timeline's stream blocks in the format of its last
// stream head.
#include <vector>

#include "ClassIds.h"
#include "DecodingPipeline.h"
#include "MovieInput.h"
#include "SoundTags.h"
#include "SpriteTag.h"

namespace {

void Decode(const CSoundParametersItem& parameters, int32_t skip, const std::vector<CSWFStream*>& records) {
    DecodingPipeline pipeline;
    if (!pipeline.PrepareForEating(parameters, skip)) return;
    for (CSWFStream* record : records) pipeline.Eat(*record);
}

void DecodeTimeline(CTagsItem& tags) {
    const CSoundParametersItem* head = nullptr;
    std::vector<CSWFStream*> blocks;
    for (int i = 0; i < tags.GetSize(); ++i) {
        CSWFItem* tag = tags.GetAt(i);
        if (tag == nullptr) continue;
        const int id = tag->GetClassID();
        if (id == ClassId::CDefineSoundTag) {
            CAudioDataItem& audio = *static_cast<CDefineSoundTag*>(tag)->m_pAudioData;
            const bool mp3 = audio.m_pSoundParameters->m_SoundFormat == SoundFormatMP3;
            Decode(*audio.m_pSoundParameters, mp3 ? 2 : 0, {audio.m_pSoundData->m_pData->GetData()});
        } else if (id == ClassId::CSoundStreamHeadTag || id == ClassId::CSoundStreamHead2Tag) {
            head = static_cast<CDefineSoundStreamHeadTag*>(tag)->m_pSoundParameters;
        } else if (id == ClassId::CSoundStreamBlockTag) {
            blocks.push_back(static_cast<CSoundStreamBlockTag*>(tag)->m_pSoundData->m_pData->GetData());
        } else if (id == ClassId::CDefineSpriteTag) {
            DecodeTimeline(*static_cast<CDefineSpriteTag*>(tag)->m_pControlTags);
        }
    }
    if (head != nullptr) Decode(*head, head->m_SoundFormat == SoundFormatMP3 ? 4 : 0, blocks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSWF document(nullptr, NoItemStyle, false);
    CSWFStream input;
    if (ReadMovie(data, size, document, input)) DecodeTimeline(*document.m_pTags);
    return 0;
}
