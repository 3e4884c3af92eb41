#include "SoundInventory.h"

#include <cstring>

#include "ClassIds.h"
#include "Document.h"
#include "SoundTags.h"
#include "SpriteTag.h"

namespace {

CSWFStream* BytesOf(CSoundDataItem* data) {
    return data != nullptr && data->m_pData != nullptr ? data->m_pData->GetData() : nullptr;
}

// The stream of one timeline; nothing when it has no blocks.
void ListStream(CTagsItem& timeline, int32_t sprite, std::vector<ListedSound>& sounds) {
    ListedSound sound;
    sound.stream = true;
    sound.sprite = sprite;
    sound.name = sprite < 0 ? "stream of the main timeline" : "stream of sprite " + std::to_string(sprite);
    for (int i = 0; i < timeline.GetSize(); ++i) {
        CSWFItem* tag = timeline.GetAt(i);
        if (tag == nullptr) continue;
        const int id = tag->GetClassID();
        if (id == ClassId::CSoundStreamHeadTag || id == ClassId::CSoundStreamHead2Tag) {
            sound.parameters = static_cast<CDefineSoundStreamHeadTag*>(tag)->m_pSoundParameters;
        } else if (id == ClassId::CSoundStreamBlockTag) {
            if (CSWFStream* bytes = BytesOf(static_cast<CSoundStreamBlockTag*>(tag)->m_pSoundData))
                sound.records.push_back(bytes);
        }
    }
    if (!sound.records.empty()) sounds.push_back(std::move(sound));
}

bool SameFormat(const CSoundParametersItem* a, const CSoundParametersItem* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a->m_SoundFormat == b->m_SoundFormat && a->m_SoundRate == b->m_SoundRate &&
           a->m_SoundSize == b->m_SoundSize && a->m_SoundType == b->m_SoundType &&
           a->m_SampleCount == b->m_SampleCount && a->m_SeekSamples == b->m_SeekSamples;
}

bool SameBytes(const CSWFStream& a, const CSWFStream& b) {
    return a.GetSize() == b.GetSize() && (a.GetSize() == 0 || std::memcmp(a.GetData(), b.GetData(), a.GetSize()) == 0);
}

}  // namespace

std::vector<ListedSound> ListSounds(CSWF& movie) {
    std::vector<ListedSound> sounds;
    if (movie.m_pTags == nullptr) return sounds;
    CTagsItem& tags = *movie.m_pTags;
    for (int i = 0; i < tags.GetSize(); ++i) {
        CSWFItem* tag = tags.GetAt(i);
        if (tag == nullptr || tag->GetClassID() != ClassId::CDefineSoundTag) continue;
        auto& definition = *static_cast<CDefineSoundTag*>(tag);
        CAudioDataItem* audio = definition.m_pAudioData;
        CSWFStream* bytes = audio != nullptr ? BytesOf(audio->m_pSoundData) : nullptr;
        if (bytes == nullptr || audio->m_pSoundParameters == nullptr) continue;
        sounds.push_back(
            {"sound " + std::to_string(definition.m_SoundID), false, -1, audio->m_pSoundParameters, {bytes}});
    }
    ListStream(tags, -1, sounds);
    for (int i = 0; i < tags.GetSize(); ++i) {
        CSWFItem* tag = tags.GetAt(i);
        if (tag == nullptr || tag->GetClassID() != ClassId::CDefineSpriteTag) continue;
        auto& sprite = *static_cast<CDefineSpriteTag*>(tag);
        if (sprite.m_pControlTags != nullptr) ListStream(*sprite.m_pControlTags, sprite.m_SpriteID, sounds);
    }
    return sounds;
}

bool SameSound(const ListedSound& a, const ListedSound& b) {
    if (!SameFormat(a.parameters, b.parameters) || a.records.size() != b.records.size()) return false;
    for (size_t r = 0; r < a.records.size(); ++r) {
        if (!SameBytes(*a.records[r], *b.records[r])) return false;
    }
    return true;
}
