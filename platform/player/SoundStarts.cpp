/*
 * Collects the event sounds to start or stop during each playing step. The constructor indexes the
 * movie once: which ids define sounds, which symbol-class or export names bind to those ids, and
 * which buttons have sound records. FrameTag and ButtonChanged then turn StartSound tags,
 * StartSound2 tags and button state changes into queued starts through Add. Take hands the queue
 * over and empties it.
 */
#include "SoundStarts.h"

#include <algorithm>
#include <set>
#include <utility>

#include "AssetTags.h"
#include "Buttons.h"
#include "ControlTags.h"
#include "Document.h"
#include "SoundTags.h"

namespace {

// Loop counts past this are played this many times.
constexpr int MaxLoops = 1000;

// A start of `sound` as its sound information asks; none plays it once.
SoundStart StartOf(uint16_t sound, const CSoundInfoItem* info) {
    // The loop count is read only when the info says it has one. A count of 0 becomes 1, and a
    // count of 5000 becomes MaxLoops.
    SoundStart start{.sound = sound};
    if (info != nullptr) {
        start.stop = info->m_SyncStop;
        start.noMultiple = info->m_SyncNoMultiple;
        if (info->m_HasLoops) start.loops = std::clamp<int>(info->m_LoopCount, 1, MaxLoops);
    }
    return start;
}

}  // namespace

SoundStarts::SoundStarts(const CSWF& movie) {
    if (movie.m_pTags == nullptr) return;
    const CTagsItem& tags = *movie.m_pTags;
    std::set<uint16_t> sounds;
    // Names may be bound before or after the sound is defined.
    std::vector<std::pair<std::string, uint16_t>> names;
    const auto addNames = [&](const CSWFItemsWordCount* records, auto recordOf) {
        if (records == nullptr) return;
        for (int i = 0; i < records->GetSize(); ++i)
            if (const CSWFItem* record = records->GetAt(i)) recordOf(*record, names);
    };
    for (int i = 0; i < tags.GetSize(); ++i) {
        const CSWFItem* tag = tags.GetAt(i);
        if (tag == nullptr) continue;
        switch (tag->GetClassID()) {
            case ClassId::CDefineSoundTag: sounds.insert(static_cast<const CDefineSoundTag*>(tag)->m_SoundID); break;
            case ClassId::CDefineButtonSoundTag: {
                const auto* buttonSounds = static_cast<const CDefineButtonSoundTag*>(tag);
                // emplace keeps the first sound record of a button, so a later record for the same
                // id is ignored. The stored pointer points into the movie's own tags.
                m_Buttons.emplace(buttonSounds->m_CharacterID, buttonSounds);
                break;
            }
            case ClassId::CSymbolClassTag:
                addNames(static_cast<const CSymbolClassTag*>(tag)->m_pMap, [](const CSWFItem& item, auto& out) {
                    const auto& record = static_cast<const CIdNameRecordItem&>(item);
                    if (record.m_pName != nullptr) out.emplace_back(record.m_pName->GetText(), record.m_ID);
                });
                break;
            case ClassId::CExportAssetsTag:
                addNames(static_cast<const CExportAssetsTag*>(tag)->m_pAssets, [](const CSWFItem& item, auto& out) {
                    const auto& asset = static_cast<const CAssetItem&>(item);
                    out.emplace_back(asset.GetText(), asset.m_ID);
                });
                break;
            default: break;
        }
    }
    // Names are filtered only after the whole pass, so ids that never turn out to be sounds are
    // dropped. For a name bound twice, the first binding wins, because map emplace does not
    // overwrite.
    for (auto& [name, id] : names)
        if (sounds.contains(id)) m_Classes.emplace(std::move(name), id);
}

void SoundStarts::FrameTag(const CSWFItem& tag) {
    if (tag.GetClassID() == ClassId::CStartSoundTag) {
        const auto& start = static_cast<const CStartSoundTag&>(tag);
        Add(start.m_SoundID, start.m_pSoundInfo);
    } else if (tag.GetClassID() == ClassId::CStartSound2Tag) {
        const auto& start = static_cast<const CStartSound2Tag&>(tag);
        // A StartSound2 with no class name, or with a name bound to no defined sound, starts
        // nothing.
        if (start.m_pSoundClassName == nullptr) return;
        const auto found = m_Classes.find(start.m_pSoundClassName->GetText());
        if (found != m_Classes.end()) Add(found->second, start.m_pSoundInfo);
    }
}

void SoundStarts::ButtonChanged(uint16_t button, ButtonChange change) {
    const auto found = m_Buttons.find(button);
    // A button with no sound record makes no sound on any change.
    if (found == m_Buttons.end()) return;
    const CDefineButtonSoundTag& sounds = *found->second;
    switch (change) {
        case ButtonChange::OverToIdle: Add(sounds.m_ButtonSoundChar0, sounds.m_pButtonSoundInfo0); break;
        case ButtonChange::IdleToOver: Add(sounds.m_ButtonSoundChar1, sounds.m_pButtonSoundInfo1); break;
        case ButtonChange::OverToDown: Add(sounds.m_ButtonSoundChar2, sounds.m_pButtonSoundInfo2); break;
        case ButtonChange::DownToOver: Add(sounds.m_ButtonSoundChar3, sounds.m_pButtonSoundInfo3); break;
    }
}

// exchange leaves m_Starts empty, so each start is handed out exactly once.
std::vector<SoundStart> SoundStarts::Take() { return std::exchange(m_Starts, {}); }

void SoundStarts::Add(uint16_t sound, const CSoundInfoItem* info) {
    // Id 0 is no sound.
    if (sound == 0 || m_Starts.size() >= MaxPerStep) return;
    m_Starts.push_back(StartOf(sound, info));
}
