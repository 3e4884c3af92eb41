// Graphic filters: the filter list that placements and button records may
// carry, the filter record that selects one of eight filters by its id, and
// the filters themselves. Every filter record read or written tells the
// message sink, so that the application can warn before optimising a movie
// that uses filters.
#pragma once

#include <cstdint>

#include "ColorItem.h"
#include "SWFItems.h"
#include "WholeRecordsList.h"

// Filter ids of the filter record, in file order.
enum TFilterType : uint32_t {
    FilterDropShadow = 0,
    FilterBlur = 1,
    FilterGlow = 2,
    FilterBevel = 3,
    FilterGradientGlow = 4,
    FilterConvolution = 5,
    FilterColorMatrix = 6,
    FilterGradientBevel = 7,
};

// Filters are always built in the extended layout, where colours carry alpha.
inline constexpr uint8_t FilterStyle = 4;

// Base of the filters; never built on its own.
class CFilter : public CSWFItem {
public:
    explicit CFilter(CSWFObject* owner = nullptr, uint8_t = NoItemStyle) : CSWFItem(owner, FilterStyle) {}
    int GetClassID() const override { return ClassId::CFilter; }
};

class CDropShadowFilter : public CFilter {
public:
    using CFilter::CFilter;
    ~CDropShadowFilter() override;
    int GetClassID() const override { return ClassId::CDropShadowFilter; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetDropShadowColor(const CColorItem* color);

    CColorItem* m_pDropShadowColor = nullptr;
    float m_BlurX = 0.0f;
    float m_BlurY = 0.0f;
    float m_Angle = 0.0f;
    float m_Distance = 0.0f;
    float m_Strength = 0.0f;
    bool m_InnerShadow = false;
    bool m_Knockout = false;
    bool m_CompositeSource = false;
    uint8_t m_Passes = 0;  // 5 bits
};

class CBlurFilter : public CFilter {
public:
    using CFilter::CFilter;
    int GetClassID() const override { return ClassId::CBlurFilter; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    float m_BlurX = 0.0f;
    float m_BlurY = 0.0f;
    uint32_t m_Passes = 0;    // 5 bits
    uint32_t m_Reserved = 0;  // 3 bits, kept as read
};

class CGlowFilter : public CFilter {
public:
    using CFilter::CFilter;
    ~CGlowFilter() override;
    int GetClassID() const override { return ClassId::CGlowFilter; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetGlowColor(const CColorItem* color);

    CColorItem* m_pGlowColor = nullptr;
    float m_BlurX = 0.0f;
    float m_BlurY = 0.0f;
    float m_Strength = 0.0f;
    bool m_InnerGlow = false;
    bool m_Knockout = false;
    bool m_CompositeSource = false;
    uint8_t m_Passes = 0;  // 5 bits
};

class CBevelFilter : public CFilter {
public:
    using CFilter::CFilter;
    ~CBevelFilter() override;
    int GetClassID() const override { return ClassId::CBevelFilter; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetShadowColor(const CColorItem* color);
    void SetHighlightColor(const CColorItem* color);

    CColorItem* m_pShadowColor = nullptr;
    CColorItem* m_pHighlightColor = nullptr;
    float m_BlurX = 0.0f;
    float m_BlurY = 0.0f;
    float m_Angle = 0.0f;
    float m_Distance = 0.0f;
    float m_Strength = 0.0f;
    bool m_InnerShadow = false;
    bool m_Knockout = false;
    bool m_CompositeSource = false;
    bool m_OnTop = false;
    uint8_t m_Passes = 0;  // 4 bits
};

// Base of the gradient glow and gradient bevel filters, which share one layout:
// m_NumColors colours, as many ratios, then the bevel parameters.
class CGradientFilter : public CFilter {
public:
    using CFilter::CFilter;
    ~CGradientFilter() override;
    int GetClassID() const override { return ClassId::CGradientFilter; }
    bool ReadSWF(CSWFStream* stream) override;
    // Fails, without writing anything, when m_NumColors differs from the
    // number of colours or of ratios.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetColors(const CSWFItemsDefineCountable* colors);
    void SetRatios(const CSWFItemsDefineCountable* ratios);

    uint8_t m_NumColors = 0;
    CSWFItemsDefineCountable* m_pColors = nullptr;  // CColorItem, RGBA
    CSWFItemsDefineCountable* m_pRatios = nullptr;  // CUInt8
    float m_BlurX = 0.0f;
    float m_BlurY = 0.0f;
    float m_Angle = 0.0f;
    float m_Distance = 0.0f;
    float m_Strength = 0.0f;
    bool m_InnerShadow = false;
    bool m_Knockout = false;
    bool m_CompositeSource = false;
    bool m_OnTop = false;
    uint8_t m_Passes = 0;  // 4 bits
};

class CGradientGlowFilter : public CGradientFilter {
public:
    using CGradientFilter::CGradientFilter;
    int GetClassID() const override { return ClassId::CGradientGlowFilter; }
};

class CGradientBevelFilter : public CGradientFilter {
public:
    using CGradientFilter::CGradientFilter;
    int GetClassID() const override { return ClassId::CGradientBevelFilter; }
};

class CConvolutionFilter : public CFilter {
public:
    using CFilter::CFilter;
    ~CConvolutionFilter() override;
    int GetClassID() const override { return ClassId::CConvolutionFilter; }
    bool ReadSWF(CSWFStream* stream) override;
    // Fails, without writing anything, when the matrix does not hold
    // m_MatrixX x m_MatrixY values.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetMatrix(const CSWFItemsDefineCountable* matrix);
    void SetDefaultColor(const CColorItem* color);

    uint8_t m_MatrixX = 0;
    uint8_t m_MatrixY = 0;
    float m_Divisor = 0.0f;
    float m_Bias = 0.0f;
    CSWFItemsDefineCountable* m_pMatrix = nullptr;  // CFloat, row by row
    CColorItem* m_pDefaultColor = nullptr;
    uint32_t m_Reserved = 0;  // 6 bits, kept as read
    bool m_Clamp = false;
    bool m_PreserveAlpha = false;
};

class CColorMatrixFilter : public CFilter {
public:
    // The matrix always has 4 rows of 5 terms.
    static constexpr uint32_t MatrixSize = 20;

    using CFilter::CFilter;
    ~CColorMatrixFilter() override;
    int GetClassID() const override { return ClassId::CColorMatrixFilter; }
    bool ReadSWF(CSWFStream* stream) override;
    // Fails, without writing anything, when the matrix does not hold 20 values.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetMatrix(const CSWFItemsDefineCountable* matrix);

    CSWFItemsDefineCountable* m_pMatrix = nullptr;  // CFloat
};

// One filter of a filter list: the filter id, then the filter.
class CFilterItem : public CSWFItem {
public:
    using CSWFItem::CSWFItem;
    ~CFilterItem() override;
    int GetClassID() const override { return ClassId::CFilterItem; }
    // Fails for an unknown filter id.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // Replaces the filter by a default one of the kind `id`; an unknown id is
    // reported and changes nothing.
    void SetFilterType(TFilterType id);
    // Replaces the filter by a copy of `filter` and takes its id from its
    // class; null changes nothing.
    void SetFilterObject(const CFilter* filter);

    int32_t m_FilterID = -1;  // -1 until a filter is set
    CFilter* m_pFilter = nullptr;
};

// A byte count, then that many filter records; fails when one of them could
// not be read.
class CFilterListItem : public CWholeRecordsList<CSWFItemsByteCount> {
public:
    CFilterListItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CFilterListItem; }
};
