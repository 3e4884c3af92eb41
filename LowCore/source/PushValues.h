// The values of a Push action. Each value is a type byte and a body; the
// value list turns the type byte into an object of the matching class. In
// movies of version 4 and earlier a pushed float that numbers a movie-clip
// property (as GetProperty and SetProperty use it) is held as an object of
// that property's class and written back as the same number.
#pragma once

#include <array>

#include "StringItems.h"

class CPushObject : public CSWFItem {
public:
    using CSWFItem::CSWFItem;
    int GetClassID() const override { return ClassId::CPushObject; }
};

class CPushProperty : public CPushObject {
public:
    using CPushObject::CPushObject;
    int GetClassID() const override { return ClassId::CPushProperty; }
};

// A property number; the class alone stands for the value, and the object
// reads and writes nothing after the type byte and the number.
template <int Id>
class CPropertyPop final : public CPushProperty {
public:
    using CPushProperty::CPushProperty;
    int GetClassID() const override { return Id; }
};

// CPopName and CPopURL are strings by descent; their text stays empty and
// they read and write nothing, like every property value.
template <int Id>
class CStringPropertyPop final : public C0TrmStringItem {
public:
    using C0TrmStringItem::C0TrmStringItem;
    int GetClassID() const override { return Id; }
    bool ReadSWF(CSWFStream* stream) override { return CSWFItem::ReadSWF(stream); }
    bool WriteSWF(CSWFStream* stream) override { return CSWFItem::WriteSWF(stream); }
};

// Every property class built from CPropertyPop (all but CPopName and CPopURL).
// clang-format off
inline constexpr std::array<int, 21> PropertyPopIds = {
    ClassId::CPopX,           ClassId::CPopY,           ClassId::CPopXScale,
    ClassId::CPopYScale,      ClassId::CPopCurrentFrame, ClassId::CPopTotalFrames,
    ClassId::CPopAplha,       ClassId::CPopVisibility,  ClassId::CPopWidth,
    ClassId::CPopHeight,      ClassId::CPopRotation,    ClassId::CPopTarget,
    ClassId::CPopLoadedFrames, ClassId::CPopDropTarget, ClassId::CPopHighQuality,
    ClassId::CPopShowFocusRectangle, ClassId::CPopSoundBufferTime, ClassId::CPopQuality,
    ClassId::CPopXMouse,      ClassId::CPopYMouse,      ClassId::CPopWthIt,
};
// clang-format on

// Type 0.
class CPOString : public C0TrmStringItem {
public:
    using C0TrmStringItem::C0TrmStringItem;
    int GetClassID() const override { return ClassId::CPOString; }
};

// Type 1: a 32-bit float.
class CPOFloat : public CPushObject {
public:
    using CPushObject::CPushObject;
    int GetClassID() const override { return ClassId::CPOFloat; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    float m_Value = 0.0f;
};

// Type 2.
class CPONull : public CPushObject {
public:
    using CPushObject::CPushObject;
    int GetClassID() const override { return ClassId::CPONull; }
};

// Type 3: undefined.
class CPONone : public CPushObject {
public:
    using CPushObject::CPushObject;
    int GetClassID() const override { return ClassId::CPONone; }
};

// Type 4: the contents of a register. A string by descent whose text stays empty.
class CPOStoreRegister : public C0TrmStringItem {
public:
    using C0TrmStringItem::C0TrmStringItem;
    int GetClassID() const override { return ClassId::CPOStoreRegister; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint8_t m_Register = 0;
};

// Type 5.
class CPOBoolean : public CPushObject {
public:
    using CPushObject::CPushObject;
    int GetClassID() const override { return ClassId::CPOBoolean; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint8_t m_Value = 0;
};

// Type 6: a double, high 32-bit word first.
class CPODouble : public CPushObject {
public:
    using CPushObject::CPushObject;
    int GetClassID() const override { return ClassId::CPODouble; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    double m_Value = 0.0;
};

// Type 7: a 32-bit integer.
class CPOU32 : public CPushObject {
public:
    using CPushObject::CPushObject;
    int GetClassID() const override { return ClassId::CPOU32; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint32_t m_Value = 0;
};

// Type 8: an index into the constant pool, one byte wide.
class CPODictionaryU8 : public CPushObject {
public:
    using CPushObject::CPushObject;
    int GetClassID() const override { return ClassId::CPODictionaryU8; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint8_t m_Index = 0;
};

// Type 9: an index into the constant pool, two bytes wide (kept so even
// below 256).
class CPODictionaryU16 : public CPushObject {
public:
    using CPushObject::CPushObject;
    int GetClassID() const override { return ClassId::CPODictionaryU16; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint16_t m_Index = 0;
};

// The values of one Push, running to the end of its body (there is no
// terminator record). A value whose type byte no class knows ends the
// parsed values: it and everything after it are kept as one CDumpItem and
// written back as they were, so nothing the script pushes is lost.
class CPushArrayItems : public CSWFItemsUnCountable {
public:
    CPushArrayItems(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CPushArrayItems; }

    // Reads values until the body is used up; false when a value could not
    // be read whole.
    bool ReadSWF(CSWFStream* stream) override;
    // The values, and nothing after them.
    bool WriteSWF(CSWFStream* stream) override;
    // Reads one value: true with a value, true without one at the exact end
    // of the body, false when the value could not be read.
    bool GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int classId) override;
    // Writes the type byte of the value's class (and the property number),
    // then the value; a value of another class (the kept bytes) is written
    // as it stands.
    bool PostSWFItem(CSWFStream* stream, CSWFItem* item) override;

private:
    // The class of a type-1 value: a property in movies of version 4 and
    // earlier (the float stays consumed), otherwise a float (the cursor goes
    // back to the float).
    int FloatOrPropertyClass(CSWFStream* stream) const;
};
