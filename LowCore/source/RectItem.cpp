/*
 * Reads and writes a SWF rectangle: a 5-bit width, then xmin, xmax, ymin and ymax as signed fields
 * of that width, padded to a whole byte. Writing picks the narrowest width that holds all four
 * coordinates, capped at 31 bits.
 */
#include "RectItem.h"

#include "FieldWidth.h"
#include "SWFStream.h"

namespace {

// Nbits is a 5-bit field.
constexpr uint8_t NbitsSize = 5;
constexpr uint8_t MaxCoordinateWidth = (1u << NbitsSize) - 1;

}  // namespace

bool CRectItem::ReadSWF(CSWFStream* stream) {
    if (stream == nullptr) return false;
    const uint8_t nbits = static_cast<uint8_t>(stream->GetU(NbitsSize));
    m_XMin = stream->GetS(nbits);
    m_XMax = stream->GetS(nbits);
    m_YMin = stream->GetS(nbits);
    m_YMax = stream->GetS(nbits);
    // Pads to the next byte boundary so the fields after the rectangle start on whole bytes.
    stream->FlushBits();
    // A single overrun check after all four reads catches a body too short for any of them.
    return stream->NotOverrun();
}

bool CRectItem::WriteSWF(CSWFStream* stream) {
    if (stream == nullptr) return false;
    const int64_t coordinates[] = {m_XMin, m_XMax, m_YMin, m_YMax};
    uint8_t nbits = 0;
    // The width is found before anything is written, so a coordinate too wide refuses the write
    // with the stream untouched.
    if (!SignedFieldWidth(coordinates, MaxCoordinateWidth, &nbits)) return RefuseWrite();
    if (!stream->WriteBits(nbits, NbitsSize)) return false;
    for (const int64_t coordinate : coordinates)
        if (!stream->WriteBits(static_cast<uint32_t>(coordinate), nbits)) return false;
    stream->FlushBits();
    return true;
}

void CRectItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CRectItem>(copy)) {
        target->m_XMin = m_XMin;
        target->m_XMax = m_XMax;
        target->m_YMin = m_YMin;
        target->m_YMax = m_YMax;
    }
}
