// Buttons under the mouse: the topmost button whose hit area holds the
// pointer shows its over state, or its down state while the mouse button is
// held; releasing over the button it was pressed on runs the button's
// timeline control on the timeline that holds it, and records the addresses
// its script asks to open as asked by a click (the player opens none).
// Nothing else of a button's script runs.
#pragma once

#include <QPointF>
#include <QTransform>
#include <cstdint>

class CharacterLibrary;
class Timeline;

class ButtonInteraction {
public:
    // The pointer at `point` (stage twips) with the mouse button held or
    // not; true when the picture may have changed.
    bool Pointer(Timeline& root, CharacterLibrary& library, const QPointF& point, bool held);
    // Whether the pointer is over a button.
    bool OverButton() const { return m_Over.button != nullptr; }
    // Forgets the buttons, as after the movie moved to another frame.
    void Reset() { m_Over = m_Pressed = {}; }

    // The button at a point and the timeline holding it.
    struct Target {
        Timeline* parent = nullptr;
        Timeline* button = nullptr;  // the button's own records
        uint16_t depth = 0;
        uint16_t character = 0;
        bool operator==(const Target&) const = default;
    };
    static Target FindButton(Timeline& root, CharacterLibrary& library, const QPointF& point);

private:
    Target m_Over;
    Target m_Pressed;
    bool m_Held = false;
};
