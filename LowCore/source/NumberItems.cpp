/*
 * Each value record reads or writes its m_Value with the matching stream primitive. It succeeds
 * only when that primitive succeeded and the stream reports no overrun, both checked through Done.
 * MakeCopy lets CNumber::MakeCopy set up the copy first, then copies m_Value when CopyTarget
 * yields a target of the same class.
 */
#include "NumberItems.h"

#include "SWFStream.h"

namespace {

// A value record succeeds when its primitive did and the stream has not overrun.
bool Done(const CSWFStream* stream, bool primitive) { return primitive && stream->NotOverrun(); }

}  // namespace

// Both checks matter: a primitive that returned true still fails the record if the stream has
// overrun.
bool CUInt8::ReadSWF(CSWFStream* stream) { return Done(stream, stream->ReadU8(&m_Value)); }
bool CUInt8::WriteSWF(CSWFStream* stream) { return Done(stream, stream->WriteU8(m_Value)); }
void CUInt8::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CNumber::MakeCopy(owner, style, copy);
    // When CopyTarget yields no target, the value is not copied.
    if (auto* target = CopyTarget<CUInt8>(copy)) target->m_Value = m_Value;
}

bool CFloat16::ReadSWF(CSWFStream* stream) { return Done(stream, stream->ReadFloat16(&m_Value)); }
bool CFloat16::WriteSWF(CSWFStream* stream) { return Done(stream, stream->WriteFloat16(m_Value)); }
void CFloat16::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CNumber::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CFloat16>(copy)) target->m_Value = m_Value;
}

bool CFloat::ReadSWF(CSWFStream* stream) { return Done(stream, stream->ReadFloat(&m_Value)); }
bool CFloat::WriteSWF(CSWFStream* stream) { return Done(stream, stream->WriteFloat(m_Value)); }
void CFloat::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CNumber::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CFloat>(copy)) target->m_Value = m_Value;
}

bool CDouble::ReadSWF(CSWFStream* stream) { return Done(stream, stream->ReadDouble(&m_Value)); }
bool CDouble::WriteSWF(CSWFStream* stream) { return Done(stream, stream->WriteDouble(m_Value)); }
void CDouble::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CNumber::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDouble>(copy)) target->m_Value = m_Value;
}
