/*
 * Reads and writes the values of a Push action. CPushArrayItems reads each value's type byte, maps
 * it through ValueClasses to a class, creates that object and lets it read its own body. On
 * writing, PostSWFItem turns the class back into its type byte, or into type 1 plus a float for a
 * property class, and then writes the body. The small value classes each read and write one
 * fixed-width field, and in MakeCopy they copy that field after the base copy.
 */
#include "PushValues.h"

#include <cmath>

#include "Document.h"
#include "DumpItem.h"
#include "SWFStream.h"

namespace {

// The class of each type byte; the index is the type byte.
constexpr std::array<int, 10> ValueClasses = {
    ClassId::CPOString,  ClassId::CPOFloat,  ClassId::CPONull, ClassId::CPONone,         ClassId::CPOStoreRegister,
    ClassId::CPOBoolean, ClassId::CPODouble, ClassId::CPOU32,  ClassId::CPODictionaryU8, ClassId::CPODictionaryU16,
};
// Type 1 is the only type byte whose class depends on the body as well: FloatOrPropertyClass
// chooses between a float and a property.
constexpr uint8_t FloatType = 1;

// Property numbers 0 to 21 are the classes CPopX to CPopYMouse in order;
// 16384 is CPopWthIt.
constexpr int HighestPlainProperty = 21;
constexpr int WithItProperty = 16384;
// The last movie version whose scripts push property numbers as floats.
constexpr uint8_t LastPropertyVersion = 4;

// Maps a property number to its class id, and to 0 when the number names none. For example, 3
// gives CPopX + 3, 16384 gives CPopWthIt, and 22 gives 0. Callers treat 0 as "not a property".
int PropertyClass(int number) {
    if (number >= 0 && number <= HighestPlainProperty) return ClassId::CPopX + number;
    return number == WithItProperty ? ClassId::CPopWthIt : 0;
}

// The property number of a property class, -1 for any other class.
int PropertyNumber(int classId) {
    // The inverse of PropertyClass, so a property is written back as the number it was read from.
    // For example, CPopX + 3 gives 3.
    if (classId == ClassId::CPopWthIt) return WithItProperty;
    if (classId >= ClassId::CPopX && classId <= ClassId::CPopX + HighestPlainProperty) return classId - ClassId::CPopX;
    return -1;
}

// The type byte of a value class, -1 for any other class.
int TypeByte(int classId) {
    // The type byte is the index into ValueClasses. The ten entries are distinct, so the first
    // match is the only one.
    for (size_t type = 0; type < ValueClasses.size(); ++type)
        if (ValueClasses[type] == classId) return static_cast<int>(type);
    return -1;
}

}  // namespace

bool CPOFloat::ReadSWF(CSWFStream* stream) { return stream->ReadFloat(&m_Value); }
bool CPOFloat::WriteSWF(CSWFStream* stream) { return stream->WriteFloat(m_Value); }
void CPOFloat::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CPushObject::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CPOFloat>(copy)) target->m_Value = m_Value;
}

// Only the register byte is read and written; the inherited text is never touched here.
bool CPOStoreRegister::ReadSWF(CSWFStream* stream) { return stream->ReadU8(&m_Register); }
bool CPOStoreRegister::WriteSWF(CSWFStream* stream) { return stream->WriteU8(m_Register); }
void CPOStoreRegister::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    // The base copy is C0TrmStringItem's because this class descends from the string item and not
    // from CPushObject.
    C0TrmStringItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CPOStoreRegister>(copy)) target->m_Register = m_Register;
}

bool CPOBoolean::ReadSWF(CSWFStream* stream) { return stream->ReadU8(&m_Value); }
bool CPOBoolean::WriteSWF(CSWFStream* stream) { return stream->WriteU8(m_Value); }
void CPOBoolean::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CPushObject::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CPOBoolean>(copy)) target->m_Value = m_Value;
}

bool CPODouble::ReadSWF(CSWFStream* stream) { return stream->ReadDouble(&m_Value); }
bool CPODouble::WriteSWF(CSWFStream* stream) { return stream->WriteDouble(m_Value); }
void CPODouble::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CPushObject::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CPODouble>(copy)) target->m_Value = m_Value;
}

bool CPOU32::ReadSWF(CSWFStream* stream) { return stream->ReadU32(&m_Value); }
bool CPOU32::WriteSWF(CSWFStream* stream) { return stream->WriteU32(m_Value); }
void CPOU32::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CPushObject::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CPOU32>(copy)) target->m_Value = m_Value;
}

// The one-byte and two-byte indexes are separate classes, so each index is written back in the
// width it was read with.
bool CPODictionaryU8::ReadSWF(CSWFStream* stream) { return stream->ReadU8(&m_Index); }
bool CPODictionaryU8::WriteSWF(CSWFStream* stream) { return stream->WriteU8(m_Index); }
void CPODictionaryU8::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CPushObject::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CPODictionaryU8>(copy)) target->m_Index = m_Index;
}

bool CPODictionaryU16::ReadSWF(CSWFStream* stream) { return stream->ReadU16(&m_Index); }
bool CPODictionaryU16::WriteSWF(CSWFStream* stream) { return stream->WriteU16(m_Index); }
void CPODictionaryU16::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CPushObject::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CPODictionaryU16>(copy)) target->m_Index = m_Index;
}

CPushArrayItems::CPushArrayItems(CSWFObject* owner, uint8_t style) : CSWFItemsUnCountable(owner, style) {
    // GetSWFItem ignores the class it is passed, because the type byte picks the class. This id
    // only matters where the base class creates elements from it.
    m_ItemClassID = ClassId::CSWFItem;
}

// Clears the list, then reads one value per GetSWFItem call until the body is used up.
bool CPushArrayItems::ReadSWF(CSWFStream* stream) {
    DepthGuard depth(this);
    SetEmpty();
    // An unknown type byte turns the whole rest of the body into one CDumpItem, so the loop ends
    // after it.
    while (stream->GetDataRest() > 0) {
        CSWFItem* value = nullptr;
        const bool read = GetSWFItem(stream, value, m_ItemClassID);
        // A value read in part is kept as far as it was read.
        if (value != nullptr) Append(value);
        if (!read) {
            // Reports the shortfall before failing; the values appended so far stay in the list.
            CheckDataLow(this, stream);
            return false;
        }
    }
    // True only when the body ended exactly; a read that ran past the end leaves a negative rest.
    return stream->GetDataRest() == 0;
}

bool CPushArrayItems::WriteSWF(CSWFStream* stream) { return WriteItems(stream); }

// Reads the float speculatively. In a version 4 movie, 3.0 gives CPopX + 3 and the cursor stays
// past the float, because the property object reads nothing. For 2.5, for 100.0 (no property), in
// a version 5 movie, or when the read fails, the cursor goes back so CPOFloat reads the same four
// bytes.
int CPushArrayItems::FloatOrPropertyClass(CSWFStream* stream) const {
    const uint32_t start = stream->GetPosition();
    float value = 0.0f;
    const bool read = stream->ReadFloat(&value);
    // Only an owner that is the movie itself carries the version; any other owner makes every
    // type-1 value a float.
    const bool oldMovie = m_pOwner != nullptr && m_pOwner->GetClassID() == ClassId::CSWF &&
                          static_cast<const CSWF*>(m_pOwner)->m_pHeader->m_Version <= LastPropertyVersion;
    // -0.0 is not below 0 and counts as property 0. Checking the range first
    // keeps the conversion to int defined.
    if (read && oldMovie && value >= 0.0f && value <= static_cast<float>(WithItProperty) &&
        std::floor(value) == value) {
        if (const int classId = PropertyClass(static_cast<int>(value)); classId != 0) return classId;
    }
    // Rewinding lets CPOFloat::ReadSWF, or its failure on a short body, handle the float.
    stream->SetPosition(start);
    return ClassId::CPOFloat;
}

// A rest of 0 returns true with the slot left empty; a negative rest, which means the stream is
// already past the end, returns false.
bool CPushArrayItems::GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int) {
    const int64_t rest = stream->GetDataRest();
    if (rest <= 0) return rest == 0;
    const uint8_t type = stream->GetU8();
    if (type >= ValueClasses.size()) {
        // Unknown type: everything from its type byte on is kept as bytes.
        stream->SetPosition(stream->GetPosition() - 1);
        // Reports the number of bytes kept and sizes the dump item to all of them, type byte
        // included. For example, if 6 bytes remain and the type byte is 12, one 6-byte dump ends
        // the list.
        Report(MessageCode::RestTooLarge, rest, MessageLevel::Warning);
        if (!CreateItem(slot, ClassId::CDumpItem)) return false;
        static_cast<CDumpItem*>(slot)->SetReadingSize(static_cast<uint32_t>(rest));
        return ItemReadSWF(stream, slot);
    }
    const int classId = type == FloatType ? FloatOrPropertyClass(stream) : ValueClasses[type];
    if (!CreateItem(slot, classId)) return false;
    // String values are read through ReadAnnouncedString instead of the element's own ReadSWF.
    if (classId == ClassId::CPOString) return ReadAnnouncedString(static_cast<CPOString*>(slot), stream);
    return ItemReadSWF(stream, slot);
}

// Three cases. A value class writes its type byte. A property writes type 1 and its number as a
// float; CPopX + 3 writes 0x01 and then 3.0f. Any other class, such as the kept dump, gets no
// prefix, because its bytes already begin with their type byte.
bool CPushArrayItems::PostSWFItem(CSWFStream* stream, CSWFItem* item) {
    const int classId = item->GetClassID();
    if (const int type = TypeByte(classId); type >= 0) {
        if (!stream->WriteU8(static_cast<uint8_t>(type))) return false;
    } else if (const int number = PropertyNumber(classId); number >= 0) {
        if (!stream->WriteU8(FloatType) || !stream->WriteFloat(static_cast<float>(number))) return false;
    }
    return ItemWriteSWF(stream, item);
}
