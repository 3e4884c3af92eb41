// SWF MATRIX: scale and rotate/skew terms (16.16 fixed point in the file,
// floats here) and a translation in twips.
#pragma once

#include <cstdint>

#include "SWFObject.h"

class CMatrixItem : public CSWFItem {
public:
    using CSWFItem::CSWFItem;

    int GetClassID() const override { return ClassId::CMatrixItem; }
    bool ReadSWF(CSWFStream* stream) override;
    // Fails, without writing anything, when a term has no encoding: a
    // translation beyond 31 bits, a scale or rotate/skew term beyond +-16384
    // or not a number.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    // Identity: scale 1.0, rotate/skew 0.0, no translation.
    bool IsEmpty() const override;
    void SetEmpty() override;

    // Whether the scale or the rotate/skew pair differs from identity (a NaN
    // counts as different).
    bool GetHasScale() const { return !(m_ScaleX == 1.0f && m_ScaleY == 1.0f); }
    bool GetHasRotate() const { return !(m_RotateSkew0 == 0.0f && m_RotateSkew1 == 0.0f); }
    // Whether every term has an encoding, so that WriteSWF will not refuse
    // the matrix. Passes that change terms ask before they keep a change.
    bool IsWritable() const;

    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_RotateSkew0 = 0.0f;
    float m_RotateSkew1 = 0.0f;
    int32_t m_TranslateX = 0;
    int32_t m_TranslateY = 0;

    struct FieldPair;

private:
    bool PrepareFields(FieldPair& scale, FieldPair& rotate, FieldPair& translate) const;
};
