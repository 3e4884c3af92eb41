/*
 * Reads and writes the shape definition tags as a shape id (U16), the shape bounds, any fields the
 * tag's level adds after the bounds, and then the shape with its styles. CShapeTag runs that
 * sequence, and the protected ReadBoundsExtension and WriteBoundsExtension hooks add the level's
 * own fields in the middle. Only CDefineShape4Tag overrides the hooks, adding edge bounds,
 * reserved bits and two stroke flags. Before each read or write, the tag's level is pushed into
 * the shape-with-style item. MakeCopy copies the base part first and then each level's own fields.
 */
#include "ShapeTags.h"

#include "SWFStream.h"

namespace {

// Six reserved bits plus the two one-bit stroke flags fill exactly one byte after the edge bounds.
constexpr uint8_t ReservedBits = 6;

}  // namespace

CShapeTag::CShapeTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style),
      m_pShapeBounds(new CRectItem(owner, NoItemStyle)),
      m_pShapeWithStyle(new CShapeWithStyleItem(owner, style)) {}

CShapeTag::~CShapeTag() {
    delete m_pShapeBounds;
    delete m_pShapeWithStyle;
}

bool CShapeTag::ReadSWF(CSWFStream* stream) {
    // Both owned items are created in the constructor, so a null pointer here means the tag cannot
    // be read and is refused.
    if (m_pShapeBounds == nullptr || m_pShapeWithStyle == nullptr) return false;
    m_ShapeID = stream->GetU16();
    // The level is pushed down on every read so the shape records are parsed at this tag's level,
    // even if the item's style was changed in between.
    m_pShapeWithStyle->SetItemStyle(m_Style);
    // The stream order is bounds, level extension, shape. Because && short-circuits, a failed part
    // stops the later reads, and the overrun check runs only once everything has been read.
    return m_pShapeBounds->ReadSWF(stream) && ReadBoundsExtension(stream) && m_pShapeWithStyle->ReadSWF(stream) &&
           stream->NotOverrun();
}

bool CShapeTag::WriteSWF(CSWFStream* stream) {
    if (m_pShapeBounds == nullptr || m_pShapeWithStyle == nullptr) return false;
    m_pShapeWithStyle->SetItemStyle(m_Style);
    // Writes the same order as ReadSWF so a written tag reads back field for field.
    return stream->WriteU16(m_ShapeID) && m_pShapeBounds->WriteSWF(stream) && WriteBoundsExtension(stream) &&
           m_pShapeWithStyle->WriteSWF(stream);
}

void CShapeTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    // The base copy runs first and leaves `copy` pointing at the new object; the fields below are
    // filled in only when CopyTarget yields a CShapeTag.
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CShapeTag>(copy)) {
        target->m_ShapeID = m_ShapeID;
        target->SetShapeBounds(m_pShapeBounds);
        target->SetShapeWithStyle(m_pShapeWithStyle);
    }
}

void CShapeTag::SetShapeBounds(const CRectItem* bounds) { CopyIfGiven(bounds, m_pShapeBounds, m_pOwner, m_Style); }

void CShapeTag::SetShapeWithStyle(const CShapeWithStyleItem* shape) {
    CopyIfGiven(shape, m_pShapeWithStyle, m_pOwner, m_Style);
}

// The style argument is ignored, so this class always builds at level 4, like the other level
// classes in the header.
CDefineShape4Tag::CDefineShape4Tag(CSWFObject* owner, uint8_t)
    : CShapeTag(owner, 4), m_pEdgeBounds(new CRectItem(owner, NoItemStyle)) {}

CDefineShape4Tag::~CDefineShape4Tag() { delete m_pEdgeBounds; }

bool CDefineShape4Tag::ReadBoundsExtension(CSWFStream* stream) {
    if (m_pEdgeBounds == nullptr || !m_pEdgeBounds->ReadSWF(stream)) return false;
    // The reserved bits are read into m_Reserved with 0 as the expected value, so a nonzero value
    // is kept and can be written back.
    CheckReserved(this, stream, ReservedBits, &m_Reserved, 0);
    m_UsesNonScalingStrokes = stream->GetBool();
    m_UsesScalingStrokes = stream->GetBool();
    return stream->NotOverrun();
}

bool CDefineShape4Tag::WriteBoundsExtension(CSWFStream* stream) {
    if (m_pEdgeBounds == nullptr) return false;
    // Checked before anything is written, so a bad value stops the write before the edge bounds.
    // For example, 64 needs seven bits and is refused, while 63 fits.
    if (!FitsUnsigned(m_Reserved, ReservedBits)) return RefuseWrite(m_Reserved);
    return m_pEdgeBounds->WriteSWF(stream) && stream->WriteBits(m_Reserved, ReservedBits) &&
           stream->WriteBits(m_UsesNonScalingStrokes, 1) && stream->WriteBits(m_UsesScalingStrokes, 1);
}

void CDefineShape4Tag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CShapeTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineShape4Tag>(copy)) {
        target->SetEdgeBounds(m_pEdgeBounds);
        target->m_Reserved = m_Reserved;
        target->m_UsesNonScalingStrokes = m_UsesNonScalingStrokes;
        target->m_UsesScalingStrokes = m_UsesScalingStrokes;
    }
}

void CDefineShape4Tag::SetEdgeBounds(const CRectItem* bounds) { CopyIfGiven(bounds, m_pEdgeBounds, m_pOwner, m_Style); }
