// Copies of the main timeline's state kept while a movie plays from its
// start, so that going back to a frame replays from the nearest copy
// instead of from the first frame. Their number and the sprite instances
// they hold are bounded: when the copies are full, every other one goes and
// copies are kept half as often.
#pragma once

#include <map>
#include <memory>
#include <utility>

class CharacterLibrary;
class Timeline;

class KeptStates {
public:
    static constexpr int FirstSpacing = 16;  // frames between two copies
    static constexpr size_t MaxKept = 32;
    // The sprite instances all copies may hold together.
    static constexpr int MaxInstances = 4000;

    KeptStates();
    ~KeptStates();

    // Keeps a copy of `root` as the state after `shown` frames when a copy
    // falls due there and the bounds allow it.
    void Offer(int shown, const Timeline& root, const CharacterLibrary& library);
    // A fresh copy of the kept state nearest at or before `shown`, with its
    // frame count; null when none is.
    std::pair<std::unique_ptr<Timeline>, int> Nearest(int shown) const;
    void Clear();
    size_t Size() const { return m_Kept.size(); }

private:
    struct Kept {
        std::unique_ptr<Timeline> root;
        int instances;
    };
    std::map<int, Kept> m_Kept;
    int m_Spacing = FirstSpacing;
    int m_Instances = 0;
};
