// A timeline played as a player plays it: the tags of each frame change its
// display list, placed sprites play their own timelines, and the timeline
// control actions of its frames (stop, play, go to a frame or label, next
// and previous frame) steer it. An address a script asks to open is
// recorded in the library, never opened here. No other script runs.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PlacedObjects.h"

class CActionsItem;
class CButtonRecordsItem;
class CTagsItem;

class Timeline {
public:
    // Sprites inside sprites deeper than this are not played.
    static constexpr int MaxNesting = 32;

    Timeline(const CTagsItem& tags, CharacterLibrary& library, int nesting);
    // A button in its up state: one frame of the records shown up.
    Timeline(const CButtonRecordsItem& records, CharacterLibrary& library, int nesting);
    ~Timeline();
    // A copy of this timeline's state on the same tags and library: frame,
    // playing, display list and the placed sprites' states.
    std::unique_ptr<Timeline> Clone() const;
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    // Empties the display list and enters the first frame.
    void Start();
    // One frame of playing: the sprites already placed go on first, then
    // this timeline goes to its next frame (back to the first after the
    // last) unless it was stopped.
    void Tick();

    // Which records a button's timeline shows.
    enum class ButtonState { Up, Over, Down };
    // Shows a button's records of `state`; a timeline of tags ignores it.
    void SetButtonState(ButtonState state);
    ButtonState GetButtonState() const { return m_ButtonState; }
    // Runs a button's script on this timeline, the timeline holding the
    // button: only its timeline control, as for frame scripts, and the
    // addresses it asks for, recorded as asked by a click.
    void RunButtonActions(const CActionsItem& actions);

    int Frame() const { return m_Frame; }
    int FrameCount() const { return static_cast<int>(m_FrameStarts.size()) - 1; }
    bool Playing() const { return m_Playing; }
    const PlacedObjects& Objects() const { return m_Objects; }

private:
    // Makes `frame` (1-based) the current one: forward by applying the
    // frames in between, backward by replaying from the first frame. The
    // sounds of the frame reached are recorded in the library.
    void GoTo(int frame);
    void ApplyFrameTags(int frame);
    // Runs the frame's timeline control actions; a jump they ask for runs
    // the actions of the frame it reaches, up to a bound per tick.
    void RunFrameActions(int frame, int jumpsLeft);
    // The frame a jump goes to, or 0 when it goes nowhere.
    int RunActions(const CActionsItem& actions, bool byClick);
    int FrameOfLabel(const std::string& label) const;

    const CTagsItem* m_pTags = nullptr;
    const CButtonRecordsItem* m_pButtonRecords = nullptr;
    CharacterLibrary& m_Library;
    PlacedObjects m_Objects;
    // The index of the first tag of each frame, then one past the last tag
    // of the last frame.
    std::vector<int> m_FrameStarts;
    std::map<std::string, int> m_Labels;  // lower case
    int m_Frame = 0;
    bool m_Playing = true;
    ButtonState m_ButtonState = ButtonState::Up;
};
