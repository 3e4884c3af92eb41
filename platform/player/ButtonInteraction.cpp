/*
 * Finds the topmost button under the pointer and drives button states from pointer moves, presses
 * and releases. Find searches each timeline's placements from the last entry down. It joins the
 * matrices along the way, tests a button's hit records, and goes down into any other sprite up to
 * MaxNesting levels deep. Pointer keeps three things between calls: the button being hovered, the
 * button that was pressed and the held flag. A button that is left goes back to up, and a release
 * over the button that was pressed runs its release script. The hovered button then shows down or
 * over. ChangeState reports each change of state to the sound starts before it sets the new state.
 */
#include "ButtonInteraction.h"

#include "Buttons.h"
#include "CharacterLibrary.h"
#include "SwfGeometry.h"
#include "Timeline.h"

namespace {

using Target = ButtonInteraction::Target;

// Returns null for any definition that is not DefineButton or DefineButton2, and Find then treats
// that placement as a sprite to search inside.
const CButtonRecordsItem* RecordsOf(const CSWFObject* definition) {
    if (definition == nullptr) return nullptr;
    if (definition->GetClassID() == ClassId::CDefineButtonTag)
        return static_cast<const CDefineButtonTag*>(definition)->m_pCharacters;
    if (definition->GetClassID() == ClassId::CDefineButton2Tag)
        return static_cast<const CDefineButton2Tag*>(definition)->m_pCharacters;
    return nullptr;
}

// Whether the hit records of a button hold `point`, given in the button's
// own coordinates.
bool HitArea(CharacterLibrary& library, const CButtonRecordsItem& records, const QPointF& point) {
    for (int i = 0; i < records.GetSize(); ++i) {
        const auto* record = static_cast<const CButtonRecord*>(records.GetAt(i));
        // Only records flagged for the hit-test state count toward the hit area, and null records
        // are skipped.
        if (record == nullptr || !record->m_ButtonStateHitTest) continue;
        const ShapeDrawing* shape = library.Shape(record->m_CharacterID);
        if (shape == nullptr) continue;
        bool invertible = false;
        // The record's matrix places the shape in the button, so its inverse brings the point into
        // shape space. A matrix that cannot be inverted can never hit.
        const QTransform toShape = ToTransform(record->m_pMatrix).inverted(&invertible);
        if (invertible && shape->outline.FilledArea().contains(toShape.map(point))) return true;
    }
    return false;
}

// Searches a timeline's objects from the top, sprites included.
Target Find(Timeline& timeline, CharacterLibrary& library, const QTransform& toStage, const QPointF& point,
            int nesting) {
    const auto& objects = timeline.Objects().Objects();
    // The search runs from the last entry to the first, so the first hit found is the topmost
    // placement.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const Placement& placement = it->second;
        // Hidden placements, placements without their own timeline and clipping layers are never
        // hit.
        if (!placement.visible || !placement.sprite || placement.clipDepth > 0) continue;
        // In Qt's row-vector order, the placement's matrix applies first and the parent's path to
        // the stage second.
        const QTransform toParent = placement.matrix * toStage;
        bool invertible = false;
        const QPointF local = toParent.inverted(&invertible).map(point);
        if (!invertible) continue;
        // A button is hit-tested here and never searched inside, so a button nested in a button is
        // not found.
        if (const CButtonRecordsItem* records = RecordsOf(library.Definition(placement.character))) {
            if (HitArea(library, *records, local))
                return {&timeline, placement.sprite.get(), it->first, placement.character};
        } else if (nesting < Timeline::MaxNesting) {
            const Target inside = Find(*placement.sprite, library, toParent, point, nesting + 1);
            // A nested search that finds nothing does not stop the search; the placements at lower
            // depths are still searched.
            if (inside.button != nullptr) return inside;
        }
    }
    return {};
}

// Whether `wanted` is one of the timelines on the stage; it is compared, never
// followed, since it may be gone.
bool Live(const Timeline& timeline, const Timeline* wanted, int nesting) {
    // Searches depth-first through every nested sprite, comparing addresses only.
    for (const auto& [depth, placement] : timeline.Objects().Objects()) {
        if (!placement.sprite) continue;
        if (placement.sprite.get() == wanted) return true;
        if (nesting < Timeline::MaxNesting && Live(*placement.sprite, wanted, nesting + 1)) return true;
    }
    return false;
}

// A button's script for a release over it: DefineButton's actions, or the
// DefineButton2 records for going from over-down to over-up.
void RunRelease(Timeline& parent, const CSWFObject* definition) {
    if (definition == nullptr) return;
    if (definition->GetClassID() == ClassId::CDefineButtonTag) {
        if (const CActionsItem* actions = static_cast<const CDefineButtonTag*>(definition)->m_pActions)
            parent.RunButtonActions(*actions);
        return;
    }
    if (definition->GetClassID() != ClassId::CDefineButton2Tag) return;
    const CButtonCondActionsItem* conditions = static_cast<const CDefineButton2Tag*>(definition)->m_pActions;
    if (conditions == nullptr) return;
    // Every condition record flagged for over-down to over-up runs, in list order.
    for (int i = 0; i < conditions->GetSize(); ++i) {
        const auto* condition = static_cast<const CButtonCondActionItem*>(conditions->GetAt(i));
        if (condition != nullptr && condition->m_CondOverDownToOverUp && condition->m_pActions != nullptr)
            parent.RunButtonActions(*condition->m_pActions);
    }
}

// Shows a button's records of `state`, with the sound the movie gives the
// change, if any.
void ChangeState(CharacterLibrary& library, const Target& target, Timeline::ButtonState state) {
    using State = Timeline::ButtonState;
    using Change = SoundStarts::ButtonChange;
    // Only these four changes carry a sound. Any other change, such as up to down, sets the state
    // without one.
    const State from = target.button->GetButtonState();
    if (from == State::Over && state == State::Up)
        library.m_SoundStarts.ButtonChanged(target.character, Change::OverToIdle);
    else if (from == State::Up && state == State::Over)
        library.m_SoundStarts.ButtonChanged(target.character, Change::IdleToOver);
    else if (from == State::Over && state == State::Down)
        library.m_SoundStarts.ButtonChanged(target.character, Change::OverToDown);
    else if (from == State::Down && state == State::Over)
        library.m_SoundStarts.ButtonChanged(target.character, Change::DownToOver);
    target.button->SetButtonState(state);
}

}  // namespace

Target ButtonInteraction::FindButton(Timeline& root, CharacterLibrary& library, const QPointF& point) {
    return Find(root, library, QTransform(), point, 0);
}

bool ButtonInteraction::Pointer(Timeline& root, CharacterLibrary& library, const QPointF& point, bool held) {
    const Target now = FindButton(root, library, point);
    // A press or release counts only on the change of the held flag, so holding the button across
    // calls presses once.
    const bool pressed = held && !m_Held;
    const bool released = !held && m_Held;
    m_Held = held;
    bool changed = false;
    // The target counts as changed when it moves to another button or to none, with parent,
    // button, depth and character all compared.
    if (!(now == m_Over)) {
        // The button left behind may be gone with its frame: it is turned
        // back up only when it is still on the stage.
        if (m_Over.button != nullptr && Live(root, m_Over.button, 0))
            ChangeState(library, m_Over, Timeline::ButtonState::Up);
        m_Over = now;
        changed = true;
    }
    // A press over empty space stores an empty target, so its release runs nothing.
    if (pressed) m_Pressed = now;
    if (released) {
        const Target pressedOn = m_Pressed;
        m_Pressed = {};
        // The script runs only when the pointer is released over the same target it was pressed
        // on.
        if (pressedOn.button != nullptr && pressedOn == now) {
            // The script runs on the timeline that holds the button, not on the button's own
            // records.
            RunRelease(*now.parent, library.Definition(now.character));
            changed = true;
            // The script may have moved the timeline: look again.
            m_Over = FindButton(root, library, point);
        }
    }
    if (m_Over.button != nullptr) {
        // Down shows only while the button is held and the pointer is over the button that was
        // pressed. Any other button under a held pointer shows over.
        const auto state = held && m_Pressed == m_Over ? Timeline::ButtonState::Down : Timeline::ButtonState::Over;
        if (m_Over.button->GetButtonState() != state) {
            ChangeState(library, m_Over, state);
            changed = true;
        }
    }
    return changed;
}
