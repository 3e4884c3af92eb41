/*
 * Reads and writes a colour as three or four single bytes, with m_HasAlpha deciding whether the
 * alpha byte is present. Styles set through SetItemStyle switch that choice, and MakeCopy carries
 * every channel and the choice across.
 */
#include "ColorItem.h"

#include "SWFStream.h"

bool CColorItem::ReadSWF(CSWFStream* stream) {
    // A null stream fails before any field is touched.
    if (stream == nullptr) return false;
    m_Red = stream->GetU8();
    m_Green = stream->GetU8();
    m_Blue = stream->GetU8();
    // Without alpha, m_Alpha keeps its earlier value; it is neither read nor reset.
    if (m_HasAlpha) m_Alpha = stream->GetU8();
    return stream->NotOverrun();
}

bool CColorItem::WriteSWF(CSWFStream* stream) {
    if (stream == nullptr) return false;
    // A stream that cannot grow refuses the byte without a shortage, so each
    // write is checked as well.
    const bool written = stream->WriteU8(m_Red) && stream->WriteU8(m_Green) && stream->WriteU8(m_Blue) &&
                         (!m_HasAlpha || stream->WriteU8(m_Alpha));
    // NotOverrun is checked only after every write has succeeded.
    return written && stream->NotOverrun();
}

void CColorItem::SetItemStyle(uint8_t style) {
    CSWFItem::SetItemStyle(style);
    if (style == 1 || style == 2) m_HasAlpha = false;
    if (style == 3 || style == 4) m_HasAlpha = true;
}

void CColorItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CColorItem>(copy)) {
        target->m_Red = m_Red;
        target->m_Green = m_Green;
        target->m_Blue = m_Blue;
        // Alpha is copied even when unused, so it survives a later switch back to RGBA.
        target->m_Alpha = m_Alpha;
        target->m_HasAlpha = m_HasAlpha;
    }
}
