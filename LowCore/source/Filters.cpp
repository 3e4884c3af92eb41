#include "Filters.h"

#include <initializer_list>

#include "NumberItems.h"
#include "SWFStream.h"

namespace {

constexpr uint8_t WidePasses = 5;    // drop shadow, blur, glow
constexpr uint8_t NarrowPasses = 4;  // bevel and gradient filters
constexpr uint8_t BlurReservedBits = 3;
constexpr uint8_t ConvolutionReservedBits = 6;

// A filter whose fields have no encoding is not written at all.
bool Refuse(const CSWFObject* filter) {
    filter->Report(MessageCode::CantWrite, 0, MessageLevel::Error);
    return false;
}

bool Finished(const CSWFStream* stream) { return stream->GetDataRest() >= 0; }

// Filter colours are always RGBA, whatever the colour was built or copied with.
bool ReadColor(CColorItem*& color, CSWFObject* owner, CSWFStream* stream) {
    if (color == nullptr) color = new CColorItem(owner, FilterStyle);
    color->SetItemStyle(FilterStyle);
    return color->ReadSWF(stream);
}

bool WriteColor(CColorItem* color, CSWFStream* stream) {
    color->SetItemStyle(FilterStyle);
    return color->WriteSWF(stream);
}

void CopyColor(const CColorItem* source, CColorItem*& child, CSWFObject* owner) {
    CopyIfGiven(source, child, owner, FilterStyle);
}

// Reads `count` elements of `classId` in `style` into the list, building it
// when missing.
bool ReadList(CSWFItemsDefineCountable*& list, CSWFObject* owner, uint8_t style, int classId, uint32_t count,
              CSWFStream* stream) {
    if (list == nullptr) list = new CSWFItemsDefineCountable(owner, style);
    list->SetItemStyle(style);
    list->m_ItemClassID = classId;
    list->SetCount(count);
    return list->ReadSWF(stream);
}

bool HasSize(const CSWFItemsDefineCountable* list, uint32_t size) {
    return list != nullptr && list->GetCount() == size;
}

// One-bit flags followed by the passes count close the shadow, glow and bevel
// layouts.
void ReadFlagsAndPasses(CSWFStream* stream, std::initializer_list<bool*> flags, uint8_t* passes, uint8_t passBits) {
    for (bool* flag : flags) *flag = stream->GetBool();
    *passes = static_cast<uint8_t>(stream->GetU(passBits));
}

bool WriteFlagsAndPasses(CSWFStream* stream, std::initializer_list<bool> flags, uint32_t passes, uint8_t passBits) {
    for (bool flag : flags)
        if (!stream->WriteBits(flag ? 1 : 0, 1)) return false;
    return stream->WriteBits(passes, passBits);
}

// Blur, angle, distance (16.16) and strength (8.8) of the shadow-like filters.
void ReadShadowGeometry(CSWFStream* stream, float* blurX, float* blurY, float* angle, float* distance,
                        float* strength) {
    *blurX = stream->GetFixed();
    *blurY = stream->GetFixed();
    *angle = stream->GetFixed();
    *distance = stream->GetFixed();
    *strength = stream->GetFixed8();
}

bool WriteShadowGeometry(CSWFStream* stream, float blurX, float blurY, float angle, float distance, float strength) {
    return stream->WriteFixed(blurX) && stream->WriteFixed(blurY) && stream->WriteFixed(angle) &&
           stream->WriteFixed(distance) && stream->WriteFixed8(strength);
}

// The filter id of a filter class, -1 for other classes.
int32_t FilterIdOf(int classId) {
    const int id = classId - ClassId::CDropShadowFilter;
    return (id >= 0 && id <= static_cast<int>(FilterGradientBevel)) ? id : -1;
}

}  // namespace

// Drop shadow.

CDropShadowFilter::~CDropShadowFilter() { delete m_pDropShadowColor; }

void CDropShadowFilter::SetDropShadowColor(const CColorItem* color) { CopyColor(color, m_pDropShadowColor, m_pOwner); }

bool CDropShadowFilter::ReadSWF(CSWFStream* stream) {
    if (!ReadColor(m_pDropShadowColor, m_pOwner, stream)) return false;
    ReadShadowGeometry(stream, &m_BlurX, &m_BlurY, &m_Angle, &m_Distance, &m_Strength);
    ReadFlagsAndPasses(stream, {&m_InnerShadow, &m_Knockout, &m_CompositeSource}, &m_Passes, WidePasses);
    return Finished(stream);
}

bool CDropShadowFilter::WriteSWF(CSWFStream* stream) {
    if (m_pDropShadowColor == nullptr || !FitsUnsigned(m_Passes, WidePasses)) return Refuse(this);
    return WriteColor(m_pDropShadowColor, stream) &&
           WriteShadowGeometry(stream, m_BlurX, m_BlurY, m_Angle, m_Distance, m_Strength) &&
           WriteFlagsAndPasses(stream, {m_InnerShadow, m_Knockout, m_CompositeSource}, m_Passes, WidePasses) &&
           Finished(stream);
}

void CDropShadowFilter::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CFilter::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CDropShadowFilter>(copy);
    if (target == nullptr) return;
    target->SetDropShadowColor(m_pDropShadowColor);
    target->m_BlurX = m_BlurX;
    target->m_BlurY = m_BlurY;
    target->m_Angle = m_Angle;
    target->m_Distance = m_Distance;
    target->m_Strength = m_Strength;
    target->m_InnerShadow = m_InnerShadow;
    target->m_Knockout = m_Knockout;
    target->m_CompositeSource = m_CompositeSource;
    target->m_Passes = m_Passes;
}

// Blur.

bool CBlurFilter::ReadSWF(CSWFStream* stream) {
    m_BlurX = stream->GetFixed();
    m_BlurY = stream->GetFixed();
    m_Passes = stream->GetU(WidePasses);
    m_Reserved = 0;
    CheckReserved(this, stream, BlurReservedBits, &m_Reserved, 0);
    return Finished(stream);
}

bool CBlurFilter::WriteSWF(CSWFStream* stream) {
    if (!FitsUnsigned(m_Passes, WidePasses) || !FitsUnsigned(m_Reserved, BlurReservedBits)) return Refuse(this);
    return stream->WriteFixed(m_BlurX) && stream->WriteFixed(m_BlurY) && stream->WriteBits(m_Passes, WidePasses) &&
           stream->WriteBits(m_Reserved, BlurReservedBits) && Finished(stream);
}

void CBlurFilter::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CFilter::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CBlurFilter>(copy);
    if (target == nullptr) return;
    target->m_BlurX = m_BlurX;
    target->m_BlurY = m_BlurY;
    target->m_Passes = m_Passes;
    target->m_Reserved = m_Reserved;
}

// Glow.

CGlowFilter::~CGlowFilter() { delete m_pGlowColor; }

void CGlowFilter::SetGlowColor(const CColorItem* color) { CopyColor(color, m_pGlowColor, m_pOwner); }

bool CGlowFilter::ReadSWF(CSWFStream* stream) {
    if (!ReadColor(m_pGlowColor, m_pOwner, stream)) return false;
    m_BlurX = stream->GetFixed();
    m_BlurY = stream->GetFixed();
    m_Strength = stream->GetFixed8();
    ReadFlagsAndPasses(stream, {&m_InnerGlow, &m_Knockout, &m_CompositeSource}, &m_Passes, WidePasses);
    return Finished(stream);
}

bool CGlowFilter::WriteSWF(CSWFStream* stream) {
    if (m_pGlowColor == nullptr || !FitsUnsigned(m_Passes, WidePasses)) return Refuse(this);
    return WriteColor(m_pGlowColor, stream) && stream->WriteFixed(m_BlurX) && stream->WriteFixed(m_BlurY) &&
           stream->WriteFixed8(m_Strength) &&
           WriteFlagsAndPasses(stream, {m_InnerGlow, m_Knockout, m_CompositeSource}, m_Passes, WidePasses) &&
           Finished(stream);
}

void CGlowFilter::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CFilter::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CGlowFilter>(copy);
    if (target == nullptr) return;
    target->SetGlowColor(m_pGlowColor);
    target->m_BlurX = m_BlurX;
    target->m_BlurY = m_BlurY;
    target->m_Strength = m_Strength;
    target->m_InnerGlow = m_InnerGlow;
    target->m_Knockout = m_Knockout;
    target->m_CompositeSource = m_CompositeSource;
    target->m_Passes = m_Passes;
}

// Bevel.

CBevelFilter::~CBevelFilter() {
    delete m_pShadowColor;
    delete m_pHighlightColor;
}

void CBevelFilter::SetShadowColor(const CColorItem* color) { CopyColor(color, m_pShadowColor, m_pOwner); }
void CBevelFilter::SetHighlightColor(const CColorItem* color) { CopyColor(color, m_pHighlightColor, m_pOwner); }

bool CBevelFilter::ReadSWF(CSWFStream* stream) {
    if (!ReadColor(m_pShadowColor, m_pOwner, stream) || !ReadColor(m_pHighlightColor, m_pOwner, stream)) return false;
    ReadShadowGeometry(stream, &m_BlurX, &m_BlurY, &m_Angle, &m_Distance, &m_Strength);
    ReadFlagsAndPasses(stream, {&m_InnerShadow, &m_Knockout, &m_CompositeSource, &m_OnTop}, &m_Passes, NarrowPasses);
    return Finished(stream);
}

bool CBevelFilter::WriteSWF(CSWFStream* stream) {
    if (m_pShadowColor == nullptr || m_pHighlightColor == nullptr || !FitsUnsigned(m_Passes, NarrowPasses))
        return Refuse(this);
    return WriteColor(m_pShadowColor, stream) && WriteColor(m_pHighlightColor, stream) &&
           WriteShadowGeometry(stream, m_BlurX, m_BlurY, m_Angle, m_Distance, m_Strength) &&
           WriteFlagsAndPasses(stream, {m_InnerShadow, m_Knockout, m_CompositeSource, m_OnTop}, m_Passes,
                               NarrowPasses) &&
           Finished(stream);
}

void CBevelFilter::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CFilter::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CBevelFilter>(copy);
    if (target == nullptr) return;
    target->SetShadowColor(m_pShadowColor);
    target->SetHighlightColor(m_pHighlightColor);
    target->m_BlurX = m_BlurX;
    target->m_BlurY = m_BlurY;
    target->m_Angle = m_Angle;
    target->m_Distance = m_Distance;
    target->m_Strength = m_Strength;
    target->m_InnerShadow = m_InnerShadow;
    target->m_Knockout = m_Knockout;
    target->m_CompositeSource = m_CompositeSource;
    target->m_OnTop = m_OnTop;
    target->m_Passes = m_Passes;
}

// Gradient glow and gradient bevel.

CGradientFilter::~CGradientFilter() {
    delete m_pColors;
    delete m_pRatios;
}

void CGradientFilter::SetColors(const CSWFItemsDefineCountable* colors) {
    CopyIfGiven(colors, m_pColors, m_pOwner, FilterStyle);
}

void CGradientFilter::SetRatios(const CSWFItemsDefineCountable* ratios) {
    CopyIfGiven(ratios, m_pRatios, m_pOwner, m_Style);
}

bool CGradientFilter::ReadSWF(CSWFStream* stream) {
    m_NumColors = stream->GetU8();
    if (!ReadList(m_pColors, m_pOwner, FilterStyle, ClassId::CColorItem, m_NumColors, stream) ||
        !ReadList(m_pRatios, m_pOwner, m_Style, ClassId::CUInt8, m_NumColors, stream))
        return false;
    ReadShadowGeometry(stream, &m_BlurX, &m_BlurY, &m_Angle, &m_Distance, &m_Strength);
    ReadFlagsAndPasses(stream, {&m_InnerShadow, &m_Knockout, &m_CompositeSource, &m_OnTop}, &m_Passes, NarrowPasses);
    return Finished(stream);
}

bool CGradientFilter::WriteSWF(CSWFStream* stream) {
    // The one count byte serves both lists: it must tell the truth about each.
    if (!HasSize(m_pColors, m_NumColors) || !HasSize(m_pRatios, m_NumColors) || !FitsUnsigned(m_Passes, NarrowPasses))
        return Refuse(this);
    m_pColors->SetItemStyle(FilterStyle);
    return stream->WriteU8(m_NumColors) && m_pColors->WriteSWF(stream) && m_pRatios->WriteSWF(stream) &&
           WriteShadowGeometry(stream, m_BlurX, m_BlurY, m_Angle, m_Distance, m_Strength) &&
           WriteFlagsAndPasses(stream, {m_InnerShadow, m_Knockout, m_CompositeSource, m_OnTop}, m_Passes,
                               NarrowPasses) &&
           Finished(stream);
}

void CGradientFilter::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CFilter::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CGradientFilter>(copy);
    if (target == nullptr) return;
    target->m_NumColors = m_NumColors;
    target->SetColors(m_pColors);
    target->SetRatios(m_pRatios);
    target->m_BlurX = m_BlurX;
    target->m_BlurY = m_BlurY;
    target->m_Angle = m_Angle;
    target->m_Distance = m_Distance;
    target->m_Strength = m_Strength;
    target->m_InnerShadow = m_InnerShadow;
    target->m_Knockout = m_Knockout;
    target->m_CompositeSource = m_CompositeSource;
    target->m_OnTop = m_OnTop;
    target->m_Passes = m_Passes;
}

// Convolution.

CConvolutionFilter::~CConvolutionFilter() {
    delete m_pMatrix;
    delete m_pDefaultColor;
}

void CConvolutionFilter::SetMatrix(const CSWFItemsDefineCountable* matrix) {
    CopyIfGiven(matrix, m_pMatrix, m_pOwner, m_Style);
}

void CConvolutionFilter::SetDefaultColor(const CColorItem* color) { CopyColor(color, m_pDefaultColor, m_pOwner); }

bool CConvolutionFilter::ReadSWF(CSWFStream* stream) {
    m_MatrixX = stream->GetU8();
    m_MatrixY = stream->GetU8();
    m_Divisor = stream->GetFloat();
    m_Bias = stream->GetFloat();
    const uint32_t terms = uint32_t{m_MatrixX} * m_MatrixY;
    if (!ReadList(m_pMatrix, m_pOwner, m_Style, ClassId::CFloat, terms, stream) ||
        !ReadColor(m_pDefaultColor, m_pOwner, stream))
        return false;
    m_Reserved = 0;
    CheckReserved(this, stream, ConvolutionReservedBits, &m_Reserved, 0);
    m_Clamp = stream->GetBool();
    m_PreserveAlpha = stream->GetBool();
    return Finished(stream);
}

bool CConvolutionFilter::WriteSWF(CSWFStream* stream) {
    if (!HasSize(m_pMatrix, uint32_t{m_MatrixX} * m_MatrixY) || m_pDefaultColor == nullptr ||
        !FitsUnsigned(m_Reserved, ConvolutionReservedBits))
        return Refuse(this);
    return stream->WriteU8(m_MatrixX) && stream->WriteU8(m_MatrixY) && stream->WriteFloat(m_Divisor) &&
           stream->WriteFloat(m_Bias) && m_pMatrix->WriteSWF(stream) && WriteColor(m_pDefaultColor, stream) &&
           stream->WriteBits(m_Reserved, ConvolutionReservedBits) && stream->WriteBits(m_Clamp ? 1 : 0, 1) &&
           stream->WriteBits(m_PreserveAlpha ? 1 : 0, 1) && Finished(stream);
}

void CConvolutionFilter::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CFilter::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CConvolutionFilter>(copy);
    if (target == nullptr) return;
    target->m_MatrixX = m_MatrixX;
    target->m_MatrixY = m_MatrixY;
    target->m_Divisor = m_Divisor;
    target->m_Bias = m_Bias;
    target->SetMatrix(m_pMatrix);
    target->SetDefaultColor(m_pDefaultColor);
    target->m_Reserved = m_Reserved;
    target->m_Clamp = m_Clamp;
    target->m_PreserveAlpha = m_PreserveAlpha;
}

// Colour matrix.

CColorMatrixFilter::~CColorMatrixFilter() { delete m_pMatrix; }

void CColorMatrixFilter::SetMatrix(const CSWFItemsDefineCountable* matrix) {
    CopyIfGiven(matrix, m_pMatrix, m_pOwner, m_Style);
}

bool CColorMatrixFilter::ReadSWF(CSWFStream* stream) {
    return ReadList(m_pMatrix, m_pOwner, m_Style, ClassId::CFloat, MatrixSize, stream) && Finished(stream);
}

bool CColorMatrixFilter::WriteSWF(CSWFStream* stream) {
    if (!HasSize(m_pMatrix, MatrixSize)) return Refuse(this);
    return m_pMatrix->WriteSWF(stream) && Finished(stream);
}

void CColorMatrixFilter::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CFilter::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CColorMatrixFilter>(copy)) target->SetMatrix(m_pMatrix);
}

// Filter record.

CFilterItem::~CFilterItem() { delete m_pFilter; }

void CFilterItem::SetFilterType(TFilterType id) {
    if (id > FilterGradientBevel) {
        Report(MessageCode::InvalidParameter, 0, MessageLevel::Internal, "Filter");
        return;
    }
    CSWFObject* filter = nullptr;
    if (!NewInstance(ClassId::CDropShadowFilter + static_cast<int>(id), filter, m_pOwner, FilterStyle)) return;
    delete m_pFilter;
    m_pFilter = static_cast<CFilter*>(filter);
    m_FilterID = static_cast<int32_t>(id);
}

void CFilterItem::SetFilterObject(const CFilter* filter) {
    if (filter == nullptr) return;
    CopyInto(filter, m_pFilter, m_pOwner, FilterStyle);
    const int32_t id = FilterIdOf(filter->GetClassID());
    if (id >= 0) m_FilterID = id;
}

bool CFilterItem::ReadSWF(CSWFStream* stream) {
    if (CLowCoreInterface* sink = GetSink()) sink->foundFilter();
    uint8_t id = 0;
    if (!stream->ReadU8(&id)) return false;
    SetFilterType(static_cast<TFilterType>(id));
    // An unknown id (reported above) says nothing about the length of what follows.
    if (id > FilterGradientBevel || m_pFilter == nullptr) return false;
    m_pFilter->SetItemStyle(FilterStyle);
    return m_pFilter->ReadSWF(stream);
}

bool CFilterItem::WriteSWF(CSWFStream* stream) {
    if (CLowCoreInterface* sink = GetSink()) sink->foundFilter();
    // The id written must be the one of the filter that follows it.
    if (m_pFilter == nullptr || FilterIdOf(m_pFilter->GetClassID()) != m_FilterID) return Refuse(this);
    m_pFilter->SetItemStyle(FilterStyle);
    return stream->WriteU8(static_cast<uint8_t>(m_FilterID)) && m_pFilter->WriteSWF(stream);
}

void CFilterItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    // The copy takes its id from the copied filter; a record without a filter
    // copies as a new one.
    if (auto* target = CopyTarget<CFilterItem>(copy)) target->SetFilterObject(m_pFilter);
}

// Filter list.

CFilterListItem::CFilterListItem(CSWFObject* owner, uint8_t style)
    : CWholeRecordsList<CSWFItemsByteCount>(owner, style) {
    m_ItemClassID = ClassId::CFilterItem;
}
