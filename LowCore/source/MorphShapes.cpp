/*
 * Reads, writes and copies the two morph shape tags. The body holds the character id, the bounds
 * block, a 32-bit offset, the fill and line style lists and the start edges. The end edges sit at
 * the place the offset gives. DefineMorphShape2 changes only the bounds block, through the virtual
 * ReadBounds and WriteBounds. Writing puts a zero in the offset field and patches it once the
 * start edges are out, so the stream must seek back and forth. Setters hand the given parts to the
 * children with the tag's own owner and style.
 */
#include "MorphShapes.h"

#include "SWFStream.h"

namespace {

constexpr uint8_t ReservedBits = 6;

// Any style but 4 maps to 3: styles 1, 2 and 3 give 3, and 4 gives 4.
uint8_t MorphStyle(uint8_t style) { return style == 4 ? 4 : 3; }

}  // namespace

// CTag is built first, so m_Style already holds the mapped style when each child is built from it.
CDefineMorphShapeTag::CDefineMorphShapeTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, MorphStyle(style)),
      m_pStartBounds(new CRectItem(owner, m_Style)),
      m_pEndBounds(new CRectItem(owner, m_Style)),
      m_pMorphFillStyles(new CMorphFillStylesItem(owner, m_Style)),
      m_pMorphLineStyles(new CMorphLineStylesItem(owner, m_Style)),
      m_pStartEdges(new CShapeItem(owner, m_Style)),
      m_pEndEdges(new CShapeItem(owner, m_Style)) {
    // The fill style list is built in style 3 whatever it is given.
    m_pMorphFillStyles->SetItemStyle(m_Style);
}

CDefineMorphShapeTag::~CDefineMorphShapeTag() {
    delete m_pStartBounds;
    delete m_pEndBounds;
    delete m_pMorphFillStyles;
    delete m_pMorphLineStyles;
    delete m_pStartEdges;
    delete m_pEndEdges;
}

// Start then end bounds; DefineMorphShape2 appends its own fields after these.
bool CDefineMorphShapeTag::ReadBounds(CSWFStream* stream) {
    return m_pStartBounds->ReadSWF(stream) && m_pEndBounds->ReadSWF(stream);
}

bool CDefineMorphShapeTag::WriteBounds(CSWFStream* stream) {
    return m_pStartBounds->WriteSWF(stream) && m_pEndBounds->WriteSWF(stream);
}

// Parts are read in file order and stop at the first failure. The offset is still taken, so the
// end check below always runs.
bool CDefineMorphShapeTag::ReadSWF(CSWFStream* stream) {
    m_CharacterID = stream->GetU16();
    bool read = ReadBounds(stream);
    const uint32_t offset = stream->GetU32();
    // The end edges begin `offset` bytes after the offset field.
    const uint64_t endEdges = uint64_t{stream->GetPosition()} + offset;
    read = read && stream->NotOverrun() && m_pMorphFillStyles->ReadSWF(stream) && m_pMorphLineStyles->ReadSWF(stream) &&
           m_pStartEdges->ReadSWF(stream) && stream->NotOverrun();
    // An offset past the stream's size fails the read whatever went before.
    if (endEdges > stream->GetSize()) return false;
    // The position jumps to the offset's place, skipping any bytes the styles and start edges did
    // not use. For example, an offset field ending at byte 34 with offset 96 puts the end edges at
    // byte 130.
    stream->SetPosition(endEdges);
    return read && m_pEndEdges->ReadSWF(stream) && stream->NotOverrun();
}

// The offset is written as a placeholder and patched once the length of the styles and start edges
// is known.
bool CDefineMorphShapeTag::WriteSWF(CSWFStream* stream) {
    if (!stream->WriteU16(m_CharacterID) || !WriteBounds(stream)) return false;
    const uint32_t offsetField = stream->GetPosition();
    if (!stream->WriteU32(0) || !m_pMorphFillStyles->WriteSWF(stream) || !m_pMorphLineStyles->WriteSWF(stream) ||
        !m_pStartEdges->WriteSWF(stream))
        return false;
    // The stream's size is taken as the end of what was just written.
    const uint32_t end = stream->GetSize();
    stream->SetPosition(offsetField);
    // The offset counts from the end of the 4-byte field. A field at byte 30 with data ending at
    // byte 130 gives 130 - 30 - 4 = 96, which the reader adds to position 34 to get back to 130.
    const bool patched = stream->WriteU32(end - offsetField - 4);
    // Back to the end, so the end edges follow the start edges.
    stream->SetPosition(end);
    return patched && m_pEndEdges->WriteSWF(stream);
}

// Parts go through the setters so the target's children take the target's owner and style;
// m_FactorX and m_FactorY are left out.
void CDefineMorphShapeTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineMorphShapeTag>(copy)) {
        target->m_CharacterID = m_CharacterID;
        target->SetStartBounds(m_pStartBounds);
        target->SetEndBounds(m_pEndBounds);
        target->SetMorphFillStyles(m_pMorphFillStyles);
        target->SetMorphLineStyles(m_pMorphLineStyles);
        target->SetStartEdges(m_pStartEdges);
        target->SetEndEdges(m_pEndEdges);
    }
}

void CDefineMorphShapeTag::SetStartBounds(const CRectItem* bounds) {
    CopyIfGiven(bounds, m_pStartBounds, m_pOwner, m_Style);
}

void CDefineMorphShapeTag::SetEndBounds(const CRectItem* bounds) {
    CopyIfGiven(bounds, m_pEndBounds, m_pOwner, m_Style);
}

// The list is re-styled after the copy so it carries this tag's style, not the source's.
void CDefineMorphShapeTag::SetMorphFillStyles(const CMorphFillStylesItem* styles) {
    if (styles == nullptr) return;
    CopyInto(styles, m_pMorphFillStyles, m_pOwner, m_Style);
    m_pMorphFillStyles->SetItemStyle(m_Style);
}

void CDefineMorphShapeTag::SetMorphLineStyles(const CMorphLineStylesItem* styles) {
    if (styles == nullptr) return;
    CopyInto(styles, m_pMorphLineStyles, m_pOwner, m_Style);
    // The element class follows this tag's style, not the source list's.
    m_pMorphLineStyles->SetItemStyle(m_Style);
}

void CDefineMorphShapeTag::SetStartEdges(const CShapeItem* edges) {
    CopyIfGiven(edges, m_pStartEdges, m_pOwner, m_Style);
}

void CDefineMorphShapeTag::SetEndEdges(const CShapeItem* edges) { CopyIfGiven(edges, m_pEndEdges, m_pOwner, m_Style); }

// The style argument is ignored: this tag is always built in style 4.
CDefineMorphShape2Tag::CDefineMorphShape2Tag(CSWFObject* owner, uint8_t)
    : CDefineMorphShapeTag(owner, 4),
      m_pStartEdgeBounds(new CRectItem(owner, m_Style)),
      m_pEndEdgeBounds(new CRectItem(owner, m_Style)) {}

CDefineMorphShape2Tag::~CDefineMorphShape2Tag() {
    delete m_pStartEdgeBounds;
    delete m_pEndEdgeBounds;
}

// Order: start and end bounds, start and end edge bounds, then 6 reserved bits and two stroke
// flags, which together fill one byte.
bool CDefineMorphShape2Tag::ReadBounds(CSWFStream* stream) {
    if (!CDefineMorphShapeTag::ReadBounds(stream) || !m_pStartEdgeBounds->ReadSWF(stream) ||
        !m_pEndEdgeBounds->ReadSWF(stream))
        return false;
    // Non-zero reserved bits are reported through this tag and stored in m_Reserved.
    CheckReserved(this, stream, ReservedBits, &m_Reserved, 0);
    m_UsesNonScalingStrokes = stream->GetBool();
    m_UsesScalingStrokes = stream->GetBool();
    return stream->NotOverrun();
}

bool CDefineMorphShape2Tag::WriteBounds(CSWFStream* stream) {
    // The check runs before any bound is written, so a refused tag leaves no partial bounds.
    if (!FitsUnsigned(m_Reserved, ReservedBits)) return RefuseWrite(m_Reserved);
    return CDefineMorphShapeTag::WriteBounds(stream) && m_pStartEdgeBounds->WriteSWF(stream) &&
           m_pEndEdgeBounds->WriteSWF(stream) && stream->WriteBits(m_Reserved, ReservedBits) &&
           stream->WriteBits(m_UsesNonScalingStrokes, 1) && stream->WriteBits(m_UsesScalingStrokes, 1);
}

// Edge bounds go through the setters; the reserved bits and stroke flags are copied as they are.
void CDefineMorphShape2Tag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CDefineMorphShapeTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineMorphShape2Tag>(copy)) {
        target->SetStartEdgeBounds(m_pStartEdgeBounds);
        target->SetEndEdgeBounds(m_pEndEdgeBounds);
        target->m_Reserved = m_Reserved;
        target->m_UsesNonScalingStrokes = m_UsesNonScalingStrokes;
        target->m_UsesScalingStrokes = m_UsesScalingStrokes;
    }
}

void CDefineMorphShape2Tag::SetStartEdgeBounds(const CRectItem* bounds) {
    CopyIfGiven(bounds, m_pStartEdgeBounds, m_pOwner, m_Style);
}

void CDefineMorphShape2Tag::SetEndEdgeBounds(const CRectItem* bounds) {
    CopyIfGiven(bounds, m_pEndEdgeBounds, m_pOwner, m_Style);
}
