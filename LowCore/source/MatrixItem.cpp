#include "MatrixItem.h"

#include <algorithm>
#include <cmath>

#include "FieldWidth.h"
#include "SWFStream.h"

// Two fields written with one width: a term pair after its presence bit, or
// the translation.
struct CMatrixItem::FieldPair {
    bool present = false;
    uint8_t width = 0;
    int64_t values[2] = {0, 0};
};

namespace {

using FieldPair = CMatrixItem::FieldPair;

// Every bit count of the record is a 5-bit field.
constexpr uint8_t CountSize = 5;
constexpr uint8_t MaxFieldWidth = (1u << CountSize) - 1;
// The widest field holds 16.16 values in [-2^30, 2^30 - 1].
constexpr int64_t FixedLimit = int64_t{1} << (MaxFieldWidth - 1);

// The 16.16 integer a term is written as, rounded half away from zero. A
// float keeps 24 significant bits, so a term read from the top of the widest
// field comes back as exactly 16384.0, one step past what the field holds:
// that value is clamped back in so that it is written as it was read. Terms
// further out, infinities and NaN have no encoding.
bool TermToFixed(float term, int64_t* fixed) {
    const double rounded = std::round(static_cast<double>(term) * 65536.0);
    if (!(rounded >= -static_cast<double>(FixedLimit) && rounded <= static_cast<double>(FixedLimit))) return false;
    *fixed = std::min(static_cast<int64_t>(rounded), FixedLimit - 1);
    return true;
}

bool PrepareTerms(bool present, float first, float second, FieldPair* pair) {
    pair->present = present;
    if (!present) return true;
    return TermToFixed(first, &pair->values[0]) && TermToFixed(second, &pair->values[1]) &&
           SignedFieldWidth(pair->values, MaxFieldWidth, &pair->width);
}

bool WritePair(CSWFStream* stream, const FieldPair& pair) {
    return stream->WriteBits(pair.width, CountSize) &&
           stream->WriteBits(static_cast<uint32_t>(pair.values[0]), pair.width) &&
           stream->WriteBits(static_cast<uint32_t>(pair.values[1]), pair.width);
}

bool WriteOptionalPair(CSWFStream* stream, const FieldPair& pair) {
    if (!stream->WriteBits(pair.present ? 1 : 0, 1)) return false;
    return !pair.present || WritePair(stream, pair);
}

}  // namespace

bool CMatrixItem::ReadSWF(CSWFStream* stream) {
    if (stream == nullptr) return false;
    // A presence bit past the end reads as 0, leaving the identity terms.
    if (stream->GetBool()) {
        const uint8_t n = static_cast<uint8_t>(stream->GetU(CountSize));
        m_ScaleX = stream->GetFixedN(n);
        m_ScaleY = stream->GetFixedN(n);
    } else {
        m_ScaleX = m_ScaleY = 1.0f;
    }
    if (stream->GetBool()) {
        const uint8_t n = static_cast<uint8_t>(stream->GetU(CountSize));
        m_RotateSkew0 = stream->GetFixedN(n);
        m_RotateSkew1 = stream->GetFixedN(n);
    } else {
        m_RotateSkew0 = m_RotateSkew1 = 0.0f;
    }
    const uint8_t n = static_cast<uint8_t>(stream->GetU(CountSize));
    m_TranslateX = stream->GetS(n);
    m_TranslateY = stream->GetS(n);
    stream->FlushBits();
    return stream->NotOverrun();
}

bool CMatrixItem::PrepareFields(FieldPair& scale, FieldPair& rotate, FieldPair& translate) const {
    translate.values[0] = m_TranslateX;
    translate.values[1] = m_TranslateY;
    return PrepareTerms(GetHasScale(), m_ScaleX, m_ScaleY, &scale) &&
           PrepareTerms(GetHasRotate(), m_RotateSkew0, m_RotateSkew1, &rotate) &&
           SignedFieldWidth(translate.values, MaxFieldWidth, &translate.width);
}

bool CMatrixItem::IsWritable() const {
    FieldPair scale, rotate, translate;
    return PrepareFields(scale, rotate, translate);
}

bool CMatrixItem::WriteSWF(CSWFStream* stream) {
    if (stream == nullptr) return false;
    FieldPair scale, rotate, translate;
    if (!PrepareFields(scale, rotate, translate)) return RefuseWrite();
    if (!WriteOptionalPair(stream, scale) || !WriteOptionalPair(stream, rotate) || !WritePair(stream, translate))
        return false;
    stream->FlushBits();
    return stream->NotOverrun();
}

void CMatrixItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CMatrixItem>(copy)) {
        target->m_ScaleX = m_ScaleX;
        target->m_ScaleY = m_ScaleY;
        target->m_RotateSkew0 = m_RotateSkew0;
        target->m_RotateSkew1 = m_RotateSkew1;
        target->m_TranslateX = m_TranslateX;
        target->m_TranslateY = m_TranslateY;
    }
}

bool CMatrixItem::IsEmpty() const {
    return !GetHasScale() && !GetHasRotate() && m_TranslateX == 0 && m_TranslateY == 0;
}

void CMatrixItem::SetEmpty() {
    m_ScaleX = m_ScaleY = 1.0f;
    m_RotateSkew0 = m_RotateSkew1 = 0.0f;
    m_TranslateX = m_TranslateY = 0;
}
