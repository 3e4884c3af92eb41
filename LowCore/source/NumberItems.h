// Single values used as list elements: a byte, a half-precision float, a
// float and a double, each read and written in its file form.
#pragma once

#include <cstdint>

#include "SWFObject.h"

// Base of the value records; holds nothing and is never built on its own.
class CNumber : public CSWFItem {
public:
    using CSWFItem::CSWFItem;
    int GetClassID() const override { return ClassId::CNumber; }
};

class CUInt8 : public CNumber {
public:
    using CNumber::CNumber;
    int GetClassID() const override { return ClassId::CUInt8; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint8_t m_Value = 0;
};

// 16-bit half-precision float.
class CFloat16 : public CNumber {
public:
    using CNumber::CNumber;
    int GetClassID() const override { return ClassId::CFloat16; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    float m_Value = 0.0f;
};

// 32-bit IEEE float.
class CFloat : public CNumber {
public:
    using CNumber::CNumber;
    int GetClassID() const override { return ClassId::CFloat; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    float m_Value = 0.0f;
};

// 64-bit IEEE double in the format's word order (high word first).
class CDouble : public CNumber {
public:
    using CNumber::CNumber;
    int GetClassID() const override { return ClassId::CDouble; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    double m_Value = 0.0;
};
