/*
 * Reads, writes and copies line style records. The plain record holds a width and one colour child
 * whose form follows the item style. The level-4 record adds the caps, join and flag bit fields
 * through CLineStyle2Fields. It holds either a colour or a fill style, and SetHasFillFlag switches
 * between them so that only the child named by m_HasFillFlag exists. Reading applies the fill flag
 * before the paint child is read. Writing checks every bit field first, so a record that cannot be
 * encoded is refused before any byte is written.
 */
#include "LineStyles.h"

#include "SWFStream.h"

namespace {

// Bit widths of the LINESTYLE2 fields. Together with the four flags and the no-close bit, the
// fields before the miter limit fill exactly 16 bits.
constexpr uint8_t CapBits = 2;
constexpr uint8_t JoinBits = 2;
constexpr uint8_t ReservedBits = 5;

}  // namespace

CLineStyleItem::CLineStyleItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pColor(new CColorItem(owner, style)) {}

CLineStyleItem::~CLineStyleItem() { delete m_pColor; }

bool CLineStyleItem::ReadSWF(CSWFStream* stream) {
    // A missing colour is rebuilt so the record always has a child to read into.
    if (m_pColor == nullptr) m_pColor = new CColorItem(m_pOwner, m_Style);
    m_Width = stream->GetU16();
    // The colour takes the record's current style before reading, so it reads the RGB or RGBA form
    // that level asks for.
    m_pColor->SetItemStyle(m_Style);
    return m_pColor->ReadSWF(stream);
}

bool CLineStyleItem::WriteSWF(CSWFStream* stream) {
    // Without a colour nothing is written, not even the width.
    if (m_pColor == nullptr || !stream->WriteU16(m_Width)) return false;
    m_pColor->SetItemStyle(m_Style);
    return m_pColor->WriteSWF(stream);
}

// The base copy builds the target, and the width and colour are then copied in. SetColor is
// virtual, so a LINESTYLE2 target runs its own override here.
void CLineStyleItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CLineStyleItem>(copy)) {
        target->m_Width = m_Width;
        target->SetColor(m_pColor);
    }
}

void CLineStyleItem::SetColor(const CColorItem* color) { CopyIfGiven(color, m_pColor, m_pOwner, m_Style); }

CLineStyle2Item::~CLineStyle2Item() { delete m_pFillType; }

// A null colour is ignored and the current paint stays as it was. Otherwise the record switches to
// colour mode: the fill style is deleted and the flag cleared, keeping the one-child rule.
void CLineStyle2Item::SetColor(const CColorItem* color) {
    if (color == nullptr) return;
    CLineStyleItem::SetColor(color);
    delete m_pFillType;
    m_pFillType = nullptr;
    m_HasFillFlag = false;
}

// Mirror of SetColor: a null fill is ignored, otherwise the fill is copied, the colour deleted and
// the flag set.
void CLineStyle2Item::SetFillType(const CFillStyleItem* fill) {
    if (fill == nullptr) return;
    CopyInto(fill, m_pFillType, m_pOwner, m_Style);
    delete m_pColor;
    m_pColor = nullptr;
    m_HasFillFlag = true;
}

// Asking for the current mode keeps both children as they are. A switch deletes the child no
// longer used and builds a default for the new mode only if it is missing.
void CLineStyle2Item::SetHasFillFlag(bool flag) {
    if (flag == m_HasFillFlag) return;
    if (flag) {
        delete m_pColor;
        m_pColor = nullptr;
        if (m_pFillType == nullptr) m_pFillType = new CFillStyleItem(m_pOwner, m_Style);
    } else {
        delete m_pFillType;
        m_pFillType = nullptr;
        if (m_pColor == nullptr) {
            m_pColor = new CColorItem(m_pOwner, m_Style);
            m_pColor->SetItemStyle(m_Style);
        }
    }
    m_HasFillFlag = flag;
}

// Bit order: start cap, join, fill flag, no-h-scale, no-v-scale, pixel hinting, reserved,
// no-close, end cap, with the 8.8 miter limit only after the miter join. The fill flag is handed
// back, not stored, so the caller can switch its children through SetHasFillFlag.
void CLineStyle2Fields::ReadStyleFields(CSWFObject* reporter, CSWFStream* stream, bool* hasFill) {
    m_StartCapStyle = stream->GetU(CapBits);
    m_JoinStyle = stream->GetU(JoinBits);
    *hasFill = stream->GetBool();
    m_NoHScaleFlag = stream->GetBool();
    m_NoVScaleFlag = stream->GetBool();
    m_PixelHintingFlag = stream->GetBool();
    CheckReserved(reporter, stream, ReservedBits, &m_Reserved, 0);
    m_NoClose = stream->GetBool();
    m_EndCapStyle = stream->GetU(CapBits);
    if (m_JoinStyle == MiterJoin) m_MiterLimitFactor = stream->GetFixed8();
}

// For example, a join style of 4 needs three bits and fails the 2-bit check, while 3 fits.
bool CLineStyle2Fields::StyleFieldsFit() const {
    return FitsUnsigned(m_StartCapStyle, CapBits) && FitsUnsigned(m_JoinStyle, JoinBits) &&
           FitsUnsigned(m_Reserved, ReservedBits) && FitsUnsigned(m_EndCapStyle, CapBits) &&
           (m_JoinStyle != MiterJoin || FitsFixed8(m_MiterLimitFactor));
}

bool CLineStyle2Fields::WriteStyleFields(CSWFStream* stream) const {
    return stream->WriteBits(m_StartCapStyle, CapBits) && stream->WriteBits(m_JoinStyle, JoinBits) &&
           stream->WriteBits(m_HasFillFlag, 1) && stream->WriteBits(m_NoHScaleFlag, 1) &&
           stream->WriteBits(m_NoVScaleFlag, 1) && stream->WriteBits(m_PixelHintingFlag, 1) &&
           stream->WriteBits(m_Reserved, ReservedBits) && stream->WriteBits(m_NoClose, 1) &&
           stream->WriteBits(m_EndCapStyle, CapBits) &&
           (m_JoinStyle != MiterJoin || stream->WriteFixed8(m_MiterLimitFactor));
}

// The target's own flag is restored after the assignment so that its later SetHasFillFlag call
// sees the real current state. A copied flag would make that call return early and leave the wrong
// child in place.
void CLineStyle2Fields::CopyStyleFields(const CLineStyle2Fields& source) {
    const bool hasFill = m_HasFillFlag;
    *this = source;
    m_HasFillFlag = hasFill;
}

// Field order matches the writer: width, style fields, then the colour or fill that the fill flag
// selects. The children are switched before the paint is read.
bool CLineStyle2Item::ReadSWF(CSWFStream* stream) {
    m_Width = stream->GetU16();
    bool hasFill = false;
    ReadStyleFields(this, stream, &hasFill);
    SetHasFillFlag(hasFill);
    // The child keeps the style it was built with (RGBA in level 4).
    CSWFItem* paint = m_HasFillFlag ? static_cast<CSWFItem*>(m_pFillType) : m_pColor;
    return paint != nullptr && paint->ReadSWF(stream);
}

bool CLineStyle2Item::WriteSWF(CSWFStream* stream) {
    CSWFItem* paint = m_HasFillFlag ? static_cast<CSWFItem*>(m_pFillType) : m_pColor;
    if (paint == nullptr) return false;
    // The check runs before the width is written, so a refused record leaves nothing half-written
    // in the stream.
    if (!StyleFieldsFit()) return RefuseWrite();
    return stream->WriteU16(m_Width) && WriteStyleFields(stream) && paint->WriteSWF(stream);
}

void CLineStyle2Item::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CLineStyleItem::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CLineStyle2Item>(copy);
    if (target == nullptr) return;
    // The base copy has already passed the colour through the virtual SetColor, which ignores the
    // null colour of a fill-mode source. The fields and mode are set next, and only the paint of
    // the current mode is copied.
    target->CopyStyleFields(*this);
    target->SetHasFillFlag(m_HasFillFlag);
    if (m_HasFillFlag)
        target->SetFillType(m_pFillType);
    else
        target->SetColor(m_pColor);
}

// Style 4 lists hold LINESTYLE2 elements; every other style holds plain line styles.
CLineStyleArrayItem::CLineStyleArrayItem(CSWFObject* owner, uint8_t style) : CSWFItemsByteWordCount(owner, style) {
    m_ItemClassID = style == 4 ? ClassId::CLineStyle2Item : ClassId::CLineStyleItem;
}
