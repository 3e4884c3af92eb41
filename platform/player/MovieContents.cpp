/*
 * Walks a movie's tags, and each sprite's own tags, setting a flag for each kind of content met.
 * timelineOnly starts true and is cleared by any script that is more than timeline control. Shapes
 * are also checked for gradient fills.
 */
#include "MovieContents.h"

#include "ActionTags.h"
#include "ActionsItem.h"
#include "DisplayList.h"
#include "ShapeTags.h"
#include "SpriteTag.h"
#include "TagsItem.h"

namespace {

bool IsTimelineControl(int classId) {
    switch (classId) {
        case ClassId::CStopAction:
        case ClassId::CPlayAction:
        case ClassId::CGoToFrameAction:
        case ClassId::CGoToLabelAction:
        case ClassId::CNextFrameAction:
        case ClassId::CPreviousFrameAction:
        case ClassId::CEndAction: return true;
        default: return false;
    }
}

// A missing action list counts as control only.
bool OnlyTimelineControl(const CActionsItem* actions) {
    if (actions == nullptr) return true;
    for (int i = 0; i < actions->GetSize(); ++i) {
        const CSWFItem* action = actions->GetAt(i);
        // Null entries in the list are skipped rather than counted as scripts.
        if (action != nullptr && !IsTimelineControl(action->GetClassID())) return false;
    }
    return true;
}

bool HasGradient(const CShapeTag& shape) {
    const CFillStyleArrayItem* fills = shape.m_pShapeWithStyle ? shape.m_pShapeWithStyle->m_pFillStyles : nullptr;
    for (int i = 0; fills != nullptr && i < fills->GetSize(); ++i) {
        const auto* fill = static_cast<const CFillStyleItem*>(fills->GetAt(i));
        // Fill style types 0x10 through 0x13 are the gradient fills.
        if (fill != nullptr && fill->m_FillStyleType >= 0x10 && fill->m_FillStyleType <= 0x13) return true;
    }
    return false;
}

void Scan(const CTagsItem& tags, MovieContents& contents) {
    for (int i = 0; i < tags.GetSize(); ++i) {
        const CSWFItem* tag = tags.GetAt(i);
        if (tag == nullptr) continue;
        switch (tag->GetClassID()) {
            case ClassId::CDefineShapeTag:
            case ClassId::CDefineShape2Tag:
            case ClassId::CDefineShape3Tag:
            case ClassId::CDefineShape4Tag:
                contents.shapes = true;
                // Once one shape has a gradient, the flag stays set.
                contents.gradients |= HasGradient(*static_cast<const CShapeTag*>(tag));
                break;
            case ClassId::CDefineBitsTag:
            case ClassId::CDefineBitsJPEG2Tag:
            case ClassId::CDefineBitsJPEG3Tag:
            case ClassId::CDefineBitsJPEG4Tag:
            case ClassId::CDefineBitsLossLessTag:
            case ClassId::CDefineBitsLossLess2Tag: contents.bitmaps = true; break;
            case ClassId::CDefineTextTag:
            case ClassId::CDefineText2Tag:
            case ClassId::CDefineEditTextTag: contents.text = true; break;
            case ClassId::CDefineMorphShapeTag:
            case ClassId::CDefineMorphShape2Tag: contents.morphs = true; break;
            case ClassId::CDefineButtonTag:
            case ClassId::CDefineButton2Tag: contents.buttons = true; break;
            case ClassId::CDefineVideoStreamTag: contents.video = true; break;
            case ClassId::CDoActionTag:
                // ANDing can only clear the flag, so one script that does more than control marks
                // the whole movie.
                contents.timelineOnly &= OnlyTimelineControl(static_cast<const CDoActionTag*>(tag)->m_pActions);
                break;
            case ClassId::CDoInitActionsTag:
            case ClassId::CDoAbcTag:
            // Any init actions or ABC bytecode count as more than control, whatever they hold.
            case ClassId::CDoAbc2Tag: contents.timelineOnly = false; break;
            case ClassId::CPlaceObject2Tag:
            case ClassId::CPlaceObject3Tag:
                // Clip actions on a placement make it a scripted object.
                if (static_cast<const CPlaceObject2Tag*>(tag)->m_pClipActions != nullptr) contents.timelineOnly = false;
                break;
            case ClassId::CDefineSpriteTag:
                // The tag list of a sprite holds no sprite, so this goes one deep.
                if (const CTagsItem* timeline = static_cast<const CDefineSpriteTag*>(tag)->m_pControlTags;
                    timeline != nullptr && timeline != &tags)
                    Scan(*timeline, contents);
                break;
            default: break;
        }
    }
}

}  // namespace

MovieContents ScanContents(const CTagsItem& tags) {
    MovieContents contents;
    Scan(tags, contents);
    return contents;
}
