/*
 * Reads and writes a DefineEditText record. It holds a character id, the bounds and sixteen
 * one-bit flags, then the optional parts the flags switch on, in a fixed order: font id or font
 * class with its height, colour, maximum length, layout, variable name and initial text. Three of
 * the flags exist only as the presence of child items. A read creates or deletes those children
 * through the SetHas methods, and a write tests them for null, so these flags cannot disagree with
 * their data. The layout values are read only under the layout flag, and the getters return 0 for
 * them without it.
 */
#include "EditTextTag.h"

#include "ColorItem.h"
#include "OptionalChild.h"
#include "RectItem.h"
#include "SWFStream.h"
#include "StringItems.h"

CDefineEditTextTag::CDefineEditTextTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pBounds(new CRectItem(owner, style)), m_pVariableName(new C0TrmStringItem(owner, style)) {}

CDefineEditTextTag::~CDefineEditTextTag() {
    delete m_pBounds;
    delete m_pFontClass;
    delete m_pTextColor;
    delete m_pVariableName;
    delete m_pInitialText;
}

void CDefineEditTextTag::SetBounds(const CRectItem* bounds) { CopyIfGiven(bounds, m_pBounds, m_pOwner, m_Style); }

void CDefineEditTextTag::SetVariableName(const C0TrmStringItem* name) {
    CopyIfGiven(name, m_pVariableName, m_pOwner, m_Style);
}

// Presence is what WriteSWF turns back into the HasText, HasTextColor and HasFontClass flags.
void CDefineEditTextTag::SetHasText(bool hasText) { SetPresence(m_pInitialText, hasText, m_pOwner, m_Style); }
void CDefineEditTextTag::SetHasTextColor(bool hasColor) { SetPresence(m_pTextColor, hasColor, m_pOwner, m_Style); }
void CDefineEditTextTag::SetHasFontClass(bool hasClass) { SetPresence(m_pFontClass, hasClass, m_pOwner, m_Style); }

void CDefineEditTextTag::SetInitialText(const C0TrmStringItem* text) {
    CopyInto(text, m_pInitialText, m_pOwner, m_Style);
}
void CDefineEditTextTag::SetTextColor(const CColorItem* color) { CopyInto(color, m_pTextColor, m_pOwner, m_Style); }
void CDefineEditTextTag::SetFontClass(const C0TrmStringItem* fontClass) {
    CopyInto(fontClass, m_pFontClass, m_pOwner, m_Style);
}

void CDefineEditTextTag::SetLeftMargin(uint16_t margin) {
    // The value is compared with the getter, not the field. While the field has no layout, setting
    // 0 leaves the stored margin as it is. The same holds for indent and leading below.
    if (margin != GetLeftMargin()) m_LeftMargin = margin;
}
void CDefineEditTextTag::SetRightMargin(uint16_t margin) {
    if (margin != GetRightMargin()) m_RightMargin = margin;
}
void CDefineEditTextTag::SetIndent(uint16_t indent) {
    if (indent != GetIndent()) m_Indent = indent;
}
void CDefineEditTextTag::SetLeading(int16_t leading) {
    if (leading != GetLeading()) m_Leading = leading;
}

bool CDefineEditTextTag::ReadSWF(CSWFStream* stream) {
    m_CharacterID = stream->GetU16();
    if (!m_pBounds->ReadSWF(stream)) return false;
    // The flags come in the same order as the writer's flag table. The three presence flags make
    // or drop their children at once, so the reads below test the pointers.
    SetHasText(stream->GetBool());
    m_WordWrap = stream->GetBool();
    m_Multiline = stream->GetBool();
    m_Password = stream->GetBool();
    m_ReadOnly = stream->GetBool();
    SetHasTextColor(stream->GetBool());
    m_HasMaxLength = stream->GetBool();
    m_HasFont = stream->GetBool();
    SetHasFontClass(stream->GetBool());
    m_AutoSize = stream->GetBool();
    m_HasLayout = stream->GetBool();
    m_NoSelect = stream->GetBool();
    m_Border = stream->GetBool();
    m_WasStatic = stream->GetBool();
    m_HTML = stream->GetBool();
    m_UseOutlines = stream->GetBool();
    // A font id takes precedence. With both HasFont and HasFontClass set, only the id is read and
    // the font class child stays empty.
    if (m_HasFont) {
        m_FontID = stream->GetU16();
    } else if (m_pFontClass != nullptr && !m_pFontClass->ReadSWF(stream)) {
        return false;
    }
    // The height follows either the font id or the font class.
    if (m_HasFont || m_pFontClass != nullptr) m_FontHeight = stream->GetU16();
    if (m_pTextColor != nullptr) {
        // The text colour is read with alpha whatever the item's style.
        m_pTextColor->m_HasAlpha = true;
        if (!m_pTextColor->ReadSWF(stream)) return false;
    }
    if (m_HasMaxLength) m_MaxLength = stream->GetU16();
    if (m_HasLayout) {
        m_Align = stream->GetU8();
        m_LeftMargin = stream->GetU16();
        m_RightMargin = stream->GetU16();
        m_Indent = stream->GetU16();
        m_Leading = stream->GetS16();
    }
    if (!m_pVariableName->ReadSWF(stream)) return false;
    // A failed initial-text read drops the child, so the text flag goes off with it.
    if (m_pInitialText != nullptr && !m_pInitialText->ReadSWF(stream)) {
        SetHasText(false);
        return false;
    }
    // The tag succeeds only if the reads did not run past the stream.
    return stream->NotOverrun();
}

bool CDefineEditTextTag::WriteSWF(CSWFStream* stream) {
    if (!stream->WriteU16(m_CharacterID) || !m_pBounds->WriteSWF(stream)) return false;
    // clang-format off
    const bool flags[] = {m_pInitialText != nullptr, m_WordWrap, m_Multiline, m_Password, m_ReadOnly,
                          m_pTextColor != nullptr,   m_HasMaxLength, WritesFont(), m_pFontClass != nullptr,
                          m_AutoSize,                m_HasLayout, m_NoSelect, m_Border, m_WasStatic, m_HTML,
                          m_UseOutlines};
    // clang-format on
    for (const bool flag : flags)
        if (!stream->WriteBits(flag ? 1 : 0, 1)) return false;
    // Each optional part is written only while every part before it succeeded, so the first
    // failure stops the write.
    bool written = true;
    // WritesFont also needs a nonzero id. HasFont with id 0 writes the font flag off, and the font
    // class is written instead when one exists.
    if (WritesFont()) {
        written = stream->WriteU16(m_FontID) && stream->WriteU16(m_FontHeight);
    } else if (m_pFontClass != nullptr) {
        written = m_pFontClass->WriteSWF(stream) && stream->WriteU16(m_FontHeight);
    }
    if (written && m_pTextColor != nullptr) {
        // Alpha is forced again for the write, in case the colour was set with another form.
        m_pTextColor->m_HasAlpha = true;
        written = m_pTextColor->WriteSWF(stream);
    }
    if (written && m_HasMaxLength) written = stream->WriteU16(m_MaxLength);
    if (written && m_HasLayout) {
        written = stream->WriteU8(m_Align) && stream->WriteU16(m_LeftMargin) && stream->WriteU16(m_RightMargin) &&
                  stream->WriteU16(m_Indent) && stream->WriteS16(m_Leading);
    }
    // The variable name is written in every case; only the initial text after it is optional.
    if (written) written = m_pVariableName->WriteSWF(stream);
    if (written && m_pInitialText != nullptr) written = m_pInitialText->WriteSWF(stream);
    return written && stream->NotOverrun();
}

void CDefineEditTextTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CDefineEditTextTag>(copy);
    if (target == nullptr) return;
    target->m_CharacterID = m_CharacterID;
    target->SetBounds(m_pBounds);
    target->m_WordWrap = m_WordWrap;
    target->m_Multiline = m_Multiline;
    target->m_Password = m_Password;
    target->m_ReadOnly = m_ReadOnly;
    target->m_HasMaxLength = m_HasMaxLength;
    target->m_HasFont = m_HasFont;
    target->m_AutoSize = m_AutoSize;
    target->m_HasLayout = m_HasLayout;
    target->m_NoSelect = m_NoSelect;
    target->m_Border = m_Border;
    target->m_WasStatic = m_WasStatic;
    target->m_HTML = m_HTML;
    target->m_UseOutlines = m_UseOutlines;
    target->m_FontID = m_FontID;
    // A null source child reaches CopyInto as null and clears the copy's presence, so the three
    // presence flags copy too.
    target->SetFontClass(m_pFontClass);
    target->m_FontHeight = m_FontHeight;
    target->SetTextColor(m_pTextColor);
    target->m_MaxLength = m_MaxLength;
    target->m_Align = m_Align;
    // The getters pass 0 when the source has no layout, so the copy does not carry hidden layout
    // values over.
    target->m_LeftMargin = GetLeftMargin();
    target->m_RightMargin = GetRightMargin();
    target->m_Indent = GetIndent();
    target->m_Leading = GetLeading();
    target->SetVariableName(m_pVariableName);
    target->SetInitialText(m_pInitialText);
}
