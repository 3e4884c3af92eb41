/*
 * Keeps copies of the root timeline at every m_Spacing-th frame while the run follows the frame
 * count alone. Nearest hands out clones of them, so a seek back can replay from the closest one.
 * Copies and the sprite instances they hold are counted against MaxKept and MaxInstances.
 */
#include "KeptStates.h"

#include "CharacterLibrary.h"
#include "Timeline.h"

KeptStates::KeptStates() = default;
KeptStates::~KeptStates() = default;

void KeptStates::Offer(int shown, const Timeline& root, const CharacterLibrary& library) {
    // Frame 1 is never kept, since restarting the timeline reaches it anyway. Frames off the
    // spacing and frames already kept are ignored.
    if (shown <= 1 || shown % m_Spacing != 0 || m_Kept.count(shown) != 0) return;
    if (m_Kept.size() >= MaxKept) {
        // Every other copy goes, and copies come half as often.
        m_Spacing *= 2;
        // With spacing 16 and copies at 16 through 512, doubling to 32 drops 16, 48, ... 496,
        // which leaves 16 copies.
        for (auto it = m_Kept.begin(); it != m_Kept.end();) {
            if (it->first % m_Spacing != 0) {
                m_Instances -= it->second.instances;
                it = m_Kept.erase(it);
            } else {
                ++it;
            }
        }
        if (shown % m_Spacing != 0) return;
    }
    // The copy holds as many instances as the stage does now.
    const int onStage = library.m_LiveInstances - m_Instances;
    if (m_Instances + onStage > MaxInstances) return;
    // The instances a copy holds are measured as the rise in the library's live count across the
    // clone.
    const int before = library.m_LiveInstances;
    std::unique_ptr<Timeline> copy = root.Clone();
    const int instances = library.m_LiveInstances - before;
    m_Instances += instances;
    m_Kept.emplace(shown, Kept{std::move(copy), instances});
}

std::pair<std::unique_ptr<Timeline>, int> KeptStates::Nearest(int shown) const {
    // upper_bound finds the first copy after `shown`, so the one before it is the last at or
    // before it. The stored copy is cloned so that it stays for later seeks.
    auto it = m_Kept.upper_bound(shown);
    if (it == m_Kept.begin()) return {nullptr, 0};
    --it;
    return {it->second.root->Clone(), it->first};
}

void KeptStates::Clear() {
    m_Kept.clear();
    m_Spacing = FirstSpacing;
    m_Instances = 0;
}
