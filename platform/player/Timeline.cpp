/*
 * Plays a timeline built either from a tag list, split into frames at each ShowFrame, or from a
 * button's records, which form one frame chosen by button state. GoTo rebuilds the display list:
 * it applies frame tags forward, or clears the list and replays from frame 1 when going back.
 * RunFrameActions then runs the DoAction tags of the frame reached and follows a bounded chain of
 * the jumps they ask for. Every instance is counted in the library's m_LiveInstances. Sound starts
 * and address requests are handed to the library, not acted on here.
 */
#include "Timeline.h"

#include <algorithm>
#include <cctype>

#include "ActionTags.h"
#include "ActionsItem.h"
#include "ActionsWithOperands.h"
#include "Buttons.h"
#include "CharacterLibrary.h"
#include "ControlTags.h"
#include "TagsItem.h"

namespace {

// Labels are stored and looked up through this, so label matching ignores ASCII case; each byte is
// passed as unsigned char so std::tolower gets a valid argument.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A jump to a frame that cannot be jumped to.
constexpr int NoJump = 0;
// Jumps that run the actions of the frame they reach, per tick.
constexpr int MaxJumpsPerTick = 8;

}  // namespace

Timeline::Timeline(const CTagsItem& tags, CharacterLibrary& library, int nesting)
    : m_pTags(&tags), m_Library(library), m_Objects(library, nesting) {
    ++m_Library.m_LiveInstances;
    // Each ShowFrame at index i appends i + 1, so frame n spans [m_FrameStarts[n-1],
    // m_FrameStarts[n]); tags A, ShowFrame, B, ShowFrame give {0, 2, 4}, two frames.
    m_FrameStarts.push_back(0);
    const int count = tags.GetSize();
    for (int i = 0; i < count; ++i) {
        const CSWFItem* tag = tags.GetAt(i);
        if (tag == nullptr) continue;
        if (tag->GetClassID() == ClassId::CShowFrameTag) m_FrameStarts.push_back(i + 1);
        if (tag->GetClassID() == ClassId::CFrameLabelTag) {
            const auto* label = static_cast<const CFrameLabelTag*>(tag);
            // The label maps to the current size of m_FrameStarts, which is the 1-based number of
            // the frame holding the label tag; emplace keeps the first of two equal labels.
            if (label->m_pData != nullptr)
                m_Labels.emplace(Lower(label->m_pData->GetText()), static_cast<int>(m_FrameStarts.size()));
        }
    }
    // Tags after the last ShowFrame make a frame of their own only when
    // there is no other.
    if (m_FrameStarts.size() == 1) m_FrameStarts.push_back(count);
}

Timeline::Timeline(const CButtonRecordsItem& records, CharacterLibrary& library, int nesting)
    : m_pButtonRecords(&records), m_Library(library), m_Objects(library, nesting), m_FrameStarts{0, 0} {
    ++m_Library.m_LiveInstances;
}

// Balances the increment made by both constructors.
Timeline::~Timeline() { --m_Library.m_LiveInstances; }

std::unique_ptr<Timeline> Timeline::Clone() const {
    // The copy goes through a constructor, so it is counted live and recomputes frame starts and
    // labels; only the play state is then copied, and Start is not called.
    std::unique_ptr<Timeline> copy =
        m_pTags != nullptr ? std::unique_ptr<Timeline>(new Timeline(*m_pTags, m_Library, m_Objects.Nesting()))
                           : std::unique_ptr<Timeline>(new Timeline(*m_pButtonRecords, m_Library, m_Objects.Nesting()));
    copy->m_Objects.CopyFrom(m_Objects);
    copy->m_Frame = m_Frame;
    copy->m_Playing = m_Playing;
    copy->m_ButtonState = m_ButtonState;
    return copy;
}

void Timeline::Start() {
    m_Objects.Clear();
    // Frame 0 makes GoTo(1) apply frame 1 onto the empty list rather than returning early.
    m_Frame = 0;
    m_Playing = true;
    GoTo(1);
    RunFrameActions(1, MaxJumpsPerTick);
}

void Timeline::Tick() {
    // Placed sprites advance before this timeline's own frame changes the display list.
    for (auto& [depth, placement] : m_Objects.Objects())
        if (placement.sprite) placement.sprite->Tick();
    // A one-frame timeline never re-enters its frame, so its frame actions run only from Start.
    if (!m_Playing || FrameCount() <= 1) return;
    // Wraps after the last frame: with 3 frames, frame 3 gives 1, which GoTo reaches by clearing
    // and replaying.
    const int next = m_Frame >= FrameCount() ? 1 : m_Frame + 1;
    GoTo(next);
    RunFrameActions(next, MaxJumpsPerTick);
}

void Timeline::GoTo(int frame) {
    // Both constructors leave FrameCount at least 1, so the clamp bounds are always ordered.
    frame = std::clamp(frame, 1, FrameCount());
    if (frame == m_Frame) return;
    // Frame tags only describe changes, so going back must rebuild from an empty list.
    if (frame < m_Frame) {
        m_Objects.Clear();
        m_Frame = 0;
    }
    while (m_Frame < frame) ApplyFrameTags(++m_Frame);
    // Only the frame reached sounds: the frames passed on the way do not.
    if (m_pTags != nullptr)
        for (int i = m_FrameStarts[frame - 1]; i < m_FrameStarts[frame]; ++i)
            if (const CSWFItem* tag = m_pTags->GetAt(i)) m_Library.m_SoundStarts.FrameTag(*tag);
}

void Timeline::ApplyFrameTags(int frame) {
    // A button ignores `frame`: every record flagged for the current state is applied, in record
    // order.
    if (m_pButtonRecords != nullptr) {
        for (int i = 0; i < m_pButtonRecords->GetSize(); ++i) {
            const auto* record = static_cast<const CButtonRecord*>(m_pButtonRecords->GetAt(i));
            if (record == nullptr) continue;
            const bool shown = m_ButtonState == ButtonState::Up     ? record->m_ButtonStateUp
                               : m_ButtonState == ButtonState::Over ? record->m_ButtonStateOver
                                                                    : record->m_ButtonStateDown;
            if (shown) m_Objects.Apply(*record);
        }
        return;
    }
    for (int i = m_FrameStarts[frame - 1]; i < m_FrameStarts[frame]; ++i)
        if (const CSWFItem* tag = m_pTags->GetAt(i)) m_Objects.Apply(*tag);
}

void Timeline::RunFrameActions(int frame, int jumpsLeft) {
    if (m_pTags == nullptr) return;
    // When several DoAction tags jump, the last one's target wins.
    int target = NoJump;
    for (int i = m_FrameStarts[frame - 1]; i < m_FrameStarts[frame]; ++i) {
        const CSWFItem* tag = m_pTags->GetAt(i);
        if (tag == nullptr || tag->GetClassID() != ClassId::CDoActionTag) continue;
        const CActionsItem* actions = static_cast<const CDoActionTag*>(tag)->m_pActions;
        if (actions == nullptr) continue;
        if (const int jump = RunActions(*actions, false); jump != NoJump) target = jump;
    }
    // A jump to the frame already shown is ignored. With 8 jumps left, frame actions run at most 9
    // times per call chain; the last jump is entered without running its actions.
    if (target == NoJump || target == m_Frame) return;
    GoTo(target);
    if (jumpsLeft > 0) RunFrameActions(m_Frame, jumpsLeft - 1);
}

int Timeline::RunActions(const CActionsItem& actions, bool byClick) {
    // Action frame numbers become 1-based below, so 0 never names a real frame.
    int target = NoJump;
    // Actions aimed at another timeline (after a SetTarget) are left alone.
    bool elsewhere = false;
    for (int i = 0; i < actions.GetSize(); ++i) {
        const CSWFItem* action = actions.GetAt(i);
        if (action == nullptr) continue;
        const int classId = action->GetClassID();
        if (classId == ClassId::CSetTargetAction) {
            const auto* name = static_cast<const CSetTargetAction*>(action)->m_pTargetName;
            // A SetTarget with an empty name points back at this timeline.
            elsewhere = name != nullptr && !name->GetText().empty();
            continue;
        }
        if (elsewhere) continue;
        // Next and previous frame count from a jump already asked in the same script: GoToFrame 5
        // then NextFrame gives 6.
        const int current = target != NoJump ? target : m_Frame;
        switch (classId) {
            case ClassId::CStopAction: m_Playing = false; break;
            case ClassId::CPlayAction: m_Playing = true; break;
            // The action's frame is 0-based; frame 0 becomes target 1.
            case ClassId::CGoToFrameAction: target = static_cast<const CGoToFrameAction*>(action)->m_Frame + 1; break;
            case ClassId::CGoToLabelAction: {
                const auto* label = static_cast<const CGoToLabelAction*>(action)->m_pLabelName;
                if (label != nullptr)
                    if (const int frame = FrameOfLabel(label->GetText()); frame != NoJump) target = frame;
                break;
            }
            case ClassId::CGetURLAction: {
                const auto* request = static_cast<const CGetURLAction*>(action);
                if (request->m_pURL != nullptr)
                    m_Library.m_UrlRequests.Add(request->m_pURL->GetText(),
                                                request->m_pTarget ? request->m_pTarget->GetText() : std::string(),
                                                byClick);
                break;
            }
            case ClassId::CNextFrameAction:
                target = std::min(current + 1, FrameCount());
                // Next and previous frame also stop playing.
                m_Playing = false;
                break;
            case ClassId::CPreviousFrameAction:
                target = std::max(current - 1, 1);
                m_Playing = false;
                break;
            default: break;
        }
    }
    // A GoToFrame past the end lands on the last frame.
    if (target > FrameCount()) target = FrameCount();
    return target;
}

int Timeline::FrameOfLabel(const std::string& label) const {
    auto found = m_Labels.find(Lower(label));
    return found != m_Labels.end() ? found->second : NoJump;
}

void Timeline::SetButtonState(ButtonState state) {
    // Only a button timeline changes state; its list is rebuilt from scratch with the new state's
    // records, keeping the frame.
    if (m_pButtonRecords == nullptr || state == m_ButtonState) return;
    m_ButtonState = state;
    m_Objects.Clear();
    ApplyFrameTags(1);
}

void Timeline::RunButtonActions(const CActionsItem& actions) {
    // Marked as asked by a click; the frame it reaches gets the full jump budget.
    const int target = RunActions(actions, true);
    if (target == NoJump || target == m_Frame) return;
    GoTo(target);
    RunFrameActions(m_Frame, MaxJumpsPerTick);
}
