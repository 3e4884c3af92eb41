// The event sounds a step of playing starts or stops, from any timeline:
// StartSound tags of the frames entered, StartSound2 tags whose class name
// the movie binds to a sound, and the sounds of buttons changing state. The
// player records them as it plays; the view takes them after each step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CSWF;
class CSWFItem;
class CSoundInfoItem;
class CDefineButtonSoundTag;

struct SoundStart {
    uint16_t sound = 0;
    bool stop = false;        // stops the sound instead
    bool noMultiple = false;  // not started again while it plays
    int loops = 1;
};

class SoundStarts {
public:
    // Starts kept per step; a step asking for more drops the rest.
    static constexpr size_t MaxPerStep = 64;

    // A button's state changes with a sound of their own, in the order of
    // the movie's button sound records.
    enum class ButtonChange { OverToIdle, IdleToOver, OverToDown, DownToOver };

    // Reads the sound class names and button sounds of `movie`, which must
    // outlive this.
    explicit SoundStarts(const CSWF& movie);

    // A tag of a frame entered; tags other than sound starts are ignored.
    void FrameTag(const CSWFItem& tag);
    void ButtonChanged(uint16_t button, ButtonChange change);
    // The starts recorded since the last call, oldest first.
    std::vector<SoundStart> Take();

private:
    void Add(uint16_t sound, const CSoundInfoItem* info);

    std::map<std::string, uint16_t> m_Classes;
    std::map<uint16_t, const CDefineButtonSoundTag*> m_Buttons;
    std::vector<SoundStart> m_Starts;
};
