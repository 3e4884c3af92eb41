// DefineEditText: a dynamic or input text field. The HasText, HasTextColor
// and HasFontClass flags of the file are not fields: they are the presence
// of the initial text, the colour and the font class.
#pragma once

#include <cstdint>

#include "SWFObject.h"

class C0TrmStringItem;
class CColorItem;
class CRectItem;

class CDefineEditTextTag : public CTag {
public:
    CDefineEditTextTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineEditTextTag() override;
    int GetClassID() const override { return ClassId::CDefineEditTextTag; }

    bool ReadSWF(CSWFStream* stream) override;
    // A font is written only when HasFont is set and the font id is not 0.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetBounds(const CRectItem* bounds);
    void SetVariableName(const C0TrmStringItem* name);

    // Presence switches: setting makes an empty child, clearing deletes it.
    void SetHasText(bool hasText);
    void SetHasTextColor(bool hasColor);
    void SetHasFontClass(bool hasClass);
    // Copy the argument into the child (making it); null clears the presence.
    void SetInitialText(const C0TrmStringItem* text);
    void SetTextColor(const CColorItem* color);
    void SetFontClass(const C0TrmStringItem* fontClass);

    // The layout values; 0 while the field has no layout.
    uint16_t GetLeftMargin() const { return m_HasLayout ? m_LeftMargin : 0; }
    uint16_t GetRightMargin() const { return m_HasLayout ? m_RightMargin : 0; }
    uint16_t GetIndent() const { return m_HasLayout ? m_Indent : 0; }
    int16_t GetLeading() const { return m_HasLayout ? m_Leading : 0; }
    void SetLeftMargin(uint16_t margin);
    void SetRightMargin(uint16_t margin);
    void SetIndent(uint16_t indent);
    void SetLeading(int16_t leading);

    uint16_t m_CharacterID = 0;
    CRectItem* m_pBounds;
    bool m_WordWrap = false;
    bool m_Multiline = false;
    bool m_Password = false;
    bool m_ReadOnly = false;
    bool m_HasMaxLength = false;
    bool m_HasFont = false;
    bool m_AutoSize = false;
    bool m_HasLayout = false;
    bool m_NoSelect = false;
    bool m_Border = false;
    bool m_WasStatic = false;
    bool m_HTML = false;
    bool m_UseOutlines = false;
    uint16_t m_FontID = 0;
    C0TrmStringItem* m_pFontClass = nullptr;
    uint16_t m_FontHeight = 0;
    CColorItem* m_pTextColor = nullptr;
    uint16_t m_MaxLength = 0;
    uint8_t m_Align = 0;
    uint16_t m_LeftMargin = 0;
    uint16_t m_RightMargin = 0;
    uint16_t m_Indent = 0;
    // Signed in the file: lines may overlap.
    int16_t m_Leading = 0;
    C0TrmStringItem* m_pVariableName;
    C0TrmStringItem* m_pInitialText = nullptr;

private:
    bool WritesFont() const { return m_HasFont && m_FontID != 0; }
};
