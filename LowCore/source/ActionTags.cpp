/*
 * Reads, writes and copies the two script tags. Each owns one action list, created in its
 * constructor and deleted in its destructor. DoInitAction puts a U16 sprite id before the list,
 * while DoAction's body is the list alone. Both report a failed read when the list ran past the
 * tag body.
 */
#include "ActionTags.h"

#include "SWFStream.h"

CDoActionTag::CDoActionTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pActions(new CActionsItem(owner, NoItemStyle)) {}

CDoActionTag::~CDoActionTag() { delete m_pActions; }

// A record header cut off by the end of the body overruns it; the tag list
// then keeps the body as bytes.
bool CDoActionTag::ReadSWF(CSWFStream* stream) { return m_pActions->ReadSWF(stream) && stream->NotOverrun(); }

bool CDoActionTag::WriteSWF(CSWFStream* stream) { return m_pActions->WriteSWF(stream); }

// The list is given NoItemStyle, like the one the constructor built, rather than the tag's own
// style.
void CDoActionTag::SetActions(const CActionsItem* actions) { CopyIfGiven(actions, m_pActions, m_pOwner, NoItemStyle); }

void CDoActionTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDoActionTag>(copy)) target->SetActions(m_pActions);
}

CDoInitActionsTag::CDoInitActionsTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pActions(new CActionsItem(owner, NoItemStyle)) {}

CDoInitActionsTag::~CDoInitActionsTag() { delete m_pActions; }

bool CDoInitActionsTag::ReadSWF(CSWFStream* stream) {
    // No status is checked for the id here. A body too short for it shows up in the NotOverrun
    // check after the list.
    m_SpriteID = stream->GetU16();
    return m_pActions->ReadSWF(stream) && stream->NotOverrun();
}

bool CDoInitActionsTag::WriteSWF(CSWFStream* stream) {
    // The sprite id comes first, then the actions, mirroring ReadSWF.
    return stream->WriteU16(m_SpriteID) && m_pActions->WriteSWF(stream);
}

void CDoInitActionsTag::SetActions(const CActionsItem* actions) {
    CopyIfGiven(actions, m_pActions, m_pOwner, NoItemStyle);
}

void CDoInitActionsTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    // The base MakeCopy builds the copy; the sprite id and a copy of the list are filled in only
    // on a target of this class.
    if (auto* target = CopyTarget<CDoInitActionsTag>(copy)) {
        target->m_SpriteID = m_SpriteID;
        target->SetActions(m_pActions);
    }
}
