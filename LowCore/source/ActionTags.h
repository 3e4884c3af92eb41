// The tags whose body is a script: DoAction (code 12) runs when its frame is
// reached, DoInitAction (code 59) once, before the first placement of the
// sprite it names. The tag list builds them only when the document's
// parse-actions flag is set; otherwise their bodies stay bytes.
#pragma once

#include "ActionsItem.h"

class CDoActionTag : public CTag {
public:
    CDoActionTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDoActionTag() override;
    int GetClassID() const override { return ClassId::CDoActionTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetActions(const CActionsItem* actions);

    CActionsItem* m_pActions;
};

class CDoInitActionsTag : public CTag {
public:
    CDoInitActionsTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDoInitActionsTag() override;
    int GetClassID() const override { return ClassId::CDoInitActionsTag; }
    // U16 sprite id, then the actions.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetActions(const CActionsItem* actions);

    uint16_t m_SpriteID = 0;
    CActionsItem* m_pActions;
};
