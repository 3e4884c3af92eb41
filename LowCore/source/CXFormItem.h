// SWF CXFORM and CXFORMWITHALPHA: a colour transform of multiply terms
// (8.8 fixed point) and add terms.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "SWFObject.h"

class CCXFormItem : public CSWFItem {
public:
    using CSWFItem::CSWFItem;

    int GetClassID() const override { return ClassId::CCXFormItem; }
    bool ReadSWF(CSWFStream* stream) override;
    // Fails, without writing anything, when a term that is written needs
    // more than 15 bits.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    // Identity: no add term and every multiply term 256.
    bool IsEmpty() const override { return !GetHasAddTerms() && !GetHasMultTerms(); }
    // Resets to identity and drops the alpha terms.
    void SetEmpty() override;

    // The alpha terms count only with m_HasAlpha.
    bool GetHasAddTerms() const;
    bool GetHasMultTerms() const;

    // Chooses CXFORMWITHALPHA; set by the owning record.
    bool m_HasAlpha = false;
    int32_t m_RedAddTerm = 0;
    int32_t m_GreenAddTerm = 0;
    int32_t m_BlueAddTerm = 0;
    int32_t m_AlphaAddTerm = 0;
    int32_t m_RedMultTerm = 256;
    int32_t m_GreenMultTerm = 256;
    int32_t m_BlueMultTerm = 256;
    int32_t m_AlphaMultTerm = 256;

private:
    // The terms in file order; the alpha term is last and belongs to the
    // record only with m_HasAlpha (see TermCount()).
    std::array<int32_t*, 4> MultTermFields() {
        return {&m_RedMultTerm, &m_GreenMultTerm, &m_BlueMultTerm, &m_AlphaMultTerm};
    }
    std::array<int32_t*, 4> AddTermFields() {
        return {&m_RedAddTerm, &m_GreenAddTerm, &m_BlueAddTerm, &m_AlphaAddTerm};
    }
    std::array<int32_t, 4> MultTermValues() const {
        return {m_RedMultTerm, m_GreenMultTerm, m_BlueMultTerm, m_AlphaMultTerm};
    }
    std::array<int32_t, 4> AddTermValues() const {
        return {m_RedAddTerm, m_GreenAddTerm, m_BlueAddTerm, m_AlphaAddTerm};
    }
    std::size_t TermCount() const { return m_HasAlpha ? 4 : 3; }
};
