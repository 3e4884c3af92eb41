/*
 * Reads and writes the SWF colour transform record: two flags, a 4-bit width, then the multiply
 * terms followed by the add terms as signed fields of that width, three per group, or four with
 * m_HasAlpha. Reading fills a group whose flag is clear with identity values. Writing derives each
 * flag from the values, so an identity group is left out of the file. IsEmpty, SetEmpty and both
 * flag getters share the identity values: 256 for multiply terms and 0 for add terms.
 */
#include "CXFormItem.h"

#include <algorithm>

#include "FieldWidth.h"
#include "SWFStream.h"

namespace {

// Nbits is a 4-bit field.
constexpr uint8_t NbitsSize = 4;
// 15, the largest width the 4-bit Nbits field can hold.
constexpr uint8_t MaxTermWidth = (1u << NbitsSize) - 1;
// 256 is 1.0 in 8.8 fixed point, so a multiply term of 256 leaves its channel unchanged.
constexpr int32_t IdentityMultTerm = 256;

}  // namespace

bool CCXFormItem::GetHasAddTerms() const {
    const auto terms = AddTermValues();
    // Only the first TermCount() terms count, so with m_HasAlpha false an alpha add term of 10
    // still gives false.
    return std::any_of(terms.begin(), terms.begin() + TermCount(), [](int32_t t) { return t != 0; });
}

bool CCXFormItem::GetHasMultTerms() const {
    const auto terms = MultTermValues();
    return std::any_of(terms.begin(), terms.begin() + TermCount(), [](int32_t t) { return t != IdentityMultTerm; });
}

bool CCXFormItem::ReadSWF(CSWFStream* stream) {
    if (stream == nullptr) return false;
    const bool hasAddTerms = stream->GetBool();
    const bool hasMultTerms = stream->GetBool();
    // Without either, the record holds no more bits and the terms are kept.
    if (hasAddTerms || hasMultTerms) {
        const uint8_t nbits = static_cast<uint8_t>(stream->GetU(NbitsSize));
        const size_t count = TermCount();
        const auto mult = MultTermFields();
        // A record with only add terms still sets every multiply term to 256 here, not to the
        // values held before.
        for (size_t i = 0; i < count; ++i) *mult[i] = hasMultTerms ? stream->GetS(nbits) : IdentityMultTerm;
        const auto add = AddTermFields();
        for (size_t i = 0; i < count; ++i) *add[i] = hasAddTerms ? stream->GetS(nbits) : 0;
    }
    stream->FlushBits();
    return stream->NotOverrun();
}

bool CCXFormItem::WriteSWF(CSWFStream* stream) {
    if (stream == nullptr) return false;
    const bool hasAddTerms = GetHasAddTerms();
    const bool hasMultTerms = GetHasMultTerms();
    // The terms that are written, in file order: multiply terms, then add terms.
    int64_t written[8];
    size_t count = 0;
    if (hasMultTerms) {
        const auto mult = MultTermValues();
        for (size_t i = 0; i < TermCount(); ++i) written[count++] = mult[i];
    }
    if (hasAddTerms) {
        const auto add = AddTermValues();
        for (size_t i = 0; i < TermCount(); ++i) written[count++] = add[i];
    }
    uint8_t nbits = 0;
    // The width is settled before the first bit goes out, so a refused write leaves the stream as
    // it was.
    if (!SignedFieldWidth(std::span<const int64_t>(written, count), MaxTermWidth, &nbits)) return RefuseWrite();
    if (!stream->WriteBits(hasAddTerms ? 1 : 0, 1) || !stream->WriteBits(hasMultTerms ? 1 : 0, 1)) return false;
    if (count > 0) {
        if (!stream->WriteBits(nbits, NbitsSize)) return false;
        for (size_t i = 0; i < count; ++i)
            if (!stream->WriteBits(static_cast<uint32_t>(written[i]), nbits)) return false;
    }
    stream->FlushBits();
    return stream->NotOverrun();
}

void CCXFormItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CCXFormItem>(copy)) {
        target->m_HasAlpha = m_HasAlpha;
        target->m_RedAddTerm = m_RedAddTerm;
        target->m_GreenAddTerm = m_GreenAddTerm;
        target->m_BlueAddTerm = m_BlueAddTerm;
        target->m_AlphaAddTerm = m_AlphaAddTerm;
        target->m_RedMultTerm = m_RedMultTerm;
        target->m_GreenMultTerm = m_GreenMultTerm;
        target->m_BlueMultTerm = m_BlueMultTerm;
        target->m_AlphaMultTerm = m_AlphaMultTerm;
    }
}

void CCXFormItem::SetEmpty() {
    m_HasAlpha = false;
    // All four terms are reset, the alpha ones too, even though m_HasAlpha has just been cleared.
    for (int32_t* term : AddTermFields()) *term = 0;
    for (int32_t* term : MultTermFields()) *term = IdentityMultTerm;
}
