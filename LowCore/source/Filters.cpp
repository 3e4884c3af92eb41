/*
 * Reads, writes and copies the eight graphic filters and the filter record that wraps one of them.
 * Each filter's ReadSWF and WriteSWF walk its fields in stream order. Drop shadow, bevel and the
 * gradient filters share their tail through the templated shadow-field helpers, which pick a 4- or
 * 5-bit passes field by whether the class has m_OnTop. Every writer checks counts and bit widths
 * first, refuses before putting out a byte, and ends with NotOverrun. CFilterItem turns a filter
 * id into a class id by offset from CDropShadowFilter and back, and puts the id byte ahead of the
 * filter.
 */
#include "Filters.h"

#include "NumberItems.h"
#include "SWFStream.h"

namespace {

// Widths of the passes field. With three flags ahead of it, 5 bits end the byte; the bevel
// layouts' fourth flag leaves 4 (3 + 5 = 4 + 4 = 8).
constexpr uint8_t WidePasses = 5;    // drop shadow, blur, glow
constexpr uint8_t NarrowPasses = 4;  // bevel and gradient filters
// Reserved bits that pad to a byte: blur has 5 passes bits plus 3, and convolution has 6 plus its
// clamp and preserve-alpha flags.
constexpr uint8_t BlurReservedBits = 3;
constexpr uint8_t ConvolutionReservedBits = 6;

// Filter colours are always RGBA, whatever the colour was built or copied with.
bool ReadColor(CColorItem*& color, CSWFObject* owner, CSWFStream* stream) {
    // Builds the colour on the first read, and sets the style again on one that already exists, so
    // the read is RGBA whatever the colour held before.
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
    // The count comes from the stream, not from the list, so the list is resized before its
    // elements are read; an existing list is reused and its element class overwritten.
    if (list == nullptr) list = new CSWFItemsDefineCountable(owner, style);
    list->SetItemStyle(style);
    list->m_ItemClassID = classId;
    list->SetCount(count);
    return list->ReadSWF(stream);
}

// A missing list never matches, so writers refuse instead of dereferencing null.
bool HasSize(const CSWFItemsDefineCountable* list, uint32_t size) {
    return list != nullptr && list->GetCount() == size;
}

bool WriteFlag(CSWFStream* stream, bool flag) { return stream->WriteBits(flag ? 1 : 0, 1); }

// Drop shadow, bevel and the two gradient filters end in one layout: blur,
// angle, distance (16.16), strength (8.8), flags, passes. The bevel layouts
// add an on-top flag, which takes one bit from the passes count.
template <class Filter>
constexpr bool HasOnTop = requires(Filter filter) {
    // True for CBevelFilter and CGradientFilter, which declare m_OnTop, and false for
    // CDropShadowFilter; it selects both the extra flag and the narrower passes field.
    filter.m_OnTop;
};

template <class Filter>
constexpr uint8_t ShadowPassBits = HasOnTop<Filter> ? NarrowPasses : WidePasses;

template <class Filter>
void ReadShadowFields(CSWFStream* stream, Filter& filter) {
    // Stream order: two 16.16 blurs, the angle and distance, the 8.8 strength, then the flags and
    // passes packed into one byte.
    filter.m_BlurX = stream->GetFixed();
    filter.m_BlurY = stream->GetFixed();
    filter.m_Angle = stream->GetFixed();
    filter.m_Distance = stream->GetFixed();
    filter.m_Strength = stream->GetFixed8();
    filter.m_InnerShadow = stream->GetBool();
    filter.m_Knockout = stream->GetBool();
    filter.m_CompositeSource = stream->GetBool();
    if constexpr (HasOnTop<Filter>) filter.m_OnTop = stream->GetBool();
    // The cast cannot lose bits, as at most 5 are read.
    filter.m_Passes = static_cast<uint8_t>(stream->GetU(ShadowPassBits<Filter>));
}

template <class Filter>
bool WriteShadowFields(CSWFStream* stream, const Filter& filter) {
    // Stops at the first failing write, with earlier fields already in the stream, so width checks
    // belong in ShadowFieldsFit, called before this.
    if (!stream->WriteFixed(filter.m_BlurX) || !stream->WriteFixed(filter.m_BlurY) ||
        !stream->WriteFixed(filter.m_Angle) || !stream->WriteFixed(filter.m_Distance) ||
        !stream->WriteFixed8(filter.m_Strength) || !WriteFlag(stream, filter.m_InnerShadow) ||
        !WriteFlag(stream, filter.m_Knockout) || !WriteFlag(stream, filter.m_CompositeSource))
        return false;
    if constexpr (HasOnTop<Filter>)
        if (!WriteFlag(stream, filter.m_OnTop)) return false;
    return stream->WriteBits(filter.m_Passes, ShadowPassBits<Filter>);
}

template <class Filter>
bool ShadowFieldsFit(const Filter& filter) {
    // Passes is the only field here whose width a caller can exceed: 20 passes fits the 5 bits of
    // drop shadow but not the 4 bits of bevel.
    return FitsUnsigned(filter.m_Passes, ShadowPassBits<Filter>);
}

template <class Filter>
void CopyShadowFields(const Filter& from, Filter& to) {
    to.m_BlurX = from.m_BlurX;
    to.m_BlurY = from.m_BlurY;
    to.m_Angle = from.m_Angle;
    to.m_Distance = from.m_Distance;
    to.m_Strength = from.m_Strength;
    to.m_InnerShadow = from.m_InnerShadow;
    to.m_Knockout = from.m_Knockout;
    to.m_CompositeSource = from.m_CompositeSource;
    if constexpr (HasOnTop<Filter>) to.m_OnTop = from.m_OnTop;
    to.m_Passes = from.m_Passes;
}

// The filter id of a filter class, -1 for other classes.
int32_t FilterIdOf(int classId) {
    // Assumes the filter class ids follow CDropShadowFilter in TFilterType order:
    // CDropShadowFilter + 5 gives 5, FilterConvolution, while anything before it or past
    // FilterGradientBevel gives -1.
    const int id = classId - ClassId::CDropShadowFilter;
    return (id >= 0 && id <= static_cast<int>(FilterGradientBevel)) ? id : -1;
}

}  // namespace

// Drop shadow.

CDropShadowFilter::~CDropShadowFilter() { delete m_pDropShadowColor; }

void CDropShadowFilter::SetDropShadowColor(const CColorItem* color) { CopyColor(color, m_pDropShadowColor, m_pOwner); }

bool CDropShadowFilter::ReadSWF(CSWFStream* stream) {
    // The colour is read first; when it fails, the shadow fields keep their old values.
    if (!ReadColor(m_pDropShadowColor, m_pOwner, stream)) return false;
    ReadShadowFields(stream, *this);
    return stream->NotOverrun();
}

bool CDropShadowFilter::WriteSWF(CSWFStream* stream) {
    // Every check comes before the first byte: a missing colour or more than 31 passes refuses the
    // whole filter.
    if (m_pDropShadowColor == nullptr || !ShadowFieldsFit(*this)) return RefuseWrite();
    return WriteColor(m_pDropShadowColor, stream) && WriteShadowFields(stream, *this) && stream->NotOverrun();
}

void CDropShadowFilter::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    // The base copy produces the target; when CopyTarget gives null, nothing past the base part is
    // copied.
    CFilter::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CDropShadowFilter>(copy);
    if (target == nullptr) return;
    target->SetDropShadowColor(m_pDropShadowColor);
    CopyShadowFields(*this, *target);
}

// Blur.

bool CBlurFilter::ReadSWF(CSWFStream* stream) {
    // Blur layout: two 16.16 blurs, then 5 passes bits and 3 reserved bits.
    m_BlurX = stream->GetFixed();
    m_BlurY = stream->GetFixed();
    m_Passes = stream->GetU(WidePasses);
    m_Reserved = 0;
    // m_Reserved is cleared, then handed to CheckReserved with 0 as the expected value, so
    // WriteSWF can put the same bits back.
    CheckReserved(this, stream, BlurReservedBits, &m_Reserved, 0);
    return stream->NotOverrun();
}

bool CBlurFilter::WriteSWF(CSWFStream* stream) {
    // Both fields are 32 bits wide, so both are range-checked: passes up to 31, reserved up to 7.
    if (!FitsUnsigned(m_Passes, WidePasses) || !FitsUnsigned(m_Reserved, BlurReservedBits)) return RefuseWrite();
    return stream->WriteFixed(m_BlurX) && stream->WriteFixed(m_BlurY) && stream->WriteBits(m_Passes, WidePasses) &&
           stream->WriteBits(m_Reserved, BlurReservedBits) && stream->NotOverrun();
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
    // Glow has no angle or distance, so it reads its own tail: 3 flags, then 5 passes bits.
    if (!ReadColor(m_pGlowColor, m_pOwner, stream)) return false;
    m_BlurX = stream->GetFixed();
    m_BlurY = stream->GetFixed();
    m_Strength = stream->GetFixed8();
    m_InnerGlow = stream->GetBool();
    m_Knockout = stream->GetBool();
    m_CompositeSource = stream->GetBool();
    m_Passes = static_cast<uint8_t>(stream->GetU(WidePasses));
    return stream->NotOverrun();
}

bool CGlowFilter::WriteSWF(CSWFStream* stream) {
    // As with drop shadow, a missing colour or passes above 31 is refused before anything is
    // written.
    if (m_pGlowColor == nullptr || !FitsUnsigned(m_Passes, WidePasses)) return RefuseWrite();
    return WriteColor(m_pGlowColor, stream) && stream->WriteFixed(m_BlurX) && stream->WriteFixed(m_BlurY) &&
           stream->WriteFixed8(m_Strength) && WriteFlag(stream, m_InnerGlow) && WriteFlag(stream, m_Knockout) &&
           WriteFlag(stream, m_CompositeSource) && stream->WriteBits(m_Passes, WidePasses) && stream->NotOverrun();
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
    // Shadow colour before highlight colour; a failed shadow read skips the highlight.
    if (!ReadColor(m_pShadowColor, m_pOwner, stream) || !ReadColor(m_pHighlightColor, m_pOwner, stream)) return false;
    ReadShadowFields(stream, *this);
    return stream->NotOverrun();
}

bool CBevelFilter::WriteSWF(CSWFStream* stream) {
    // Both colours must exist and passes must fit 4 bits, since the on-top flag takes the fifth.
    if (m_pShadowColor == nullptr || m_pHighlightColor == nullptr || !ShadowFieldsFit(*this)) return RefuseWrite();
    return WriteColor(m_pShadowColor, stream) && WriteColor(m_pHighlightColor, stream) &&
           WriteShadowFields(stream, *this) && stream->NotOverrun();
}

void CBevelFilter::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CFilter::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CBevelFilter>(copy);
    if (target == nullptr) return;
    target->SetShadowColor(m_pShadowColor);
    target->SetHighlightColor(m_pHighlightColor);
    CopyShadowFields(*this, *target);
}

// Gradient glow and gradient bevel.

CGradientFilter::~CGradientFilter() {
    delete m_pColors;
    delete m_pRatios;
}

void CGradientFilter::SetColors(const CSWFItemsDefineCountable* colors) {
    // Colours always take FilterStyle, so they stay RGBA whatever style the source list had.
    CopyIfGiven(colors, m_pColors, m_pOwner, FilterStyle);
}

void CGradientFilter::SetRatios(const CSWFItemsDefineCountable* ratios) {
    // Ratios are plain bytes, so they follow the filter's own style.
    CopyIfGiven(ratios, m_pRatios, m_pOwner, m_Style);
}

bool CGradientFilter::ReadSWF(CSWFStream* stream) {
    // One count byte sets both lengths: 3 reads 3 RGBA colours, then 3 ratio bytes, then the
    // shared tail.
    m_NumColors = stream->GetU8();
    if (!ReadList(m_pColors, m_pOwner, FilterStyle, ClassId::CColorItem, m_NumColors, stream) ||
        !ReadList(m_pRatios, m_pOwner, m_Style, ClassId::CUInt8, m_NumColors, stream))
        return false;
    ReadShadowFields(stream, *this);
    return stream->NotOverrun();
}

bool CGradientFilter::WriteSWF(CSWFStream* stream) {
    // The one count byte serves both lists: it must tell the truth about each.
    if (!HasSize(m_pColors, m_NumColors) || !HasSize(m_pRatios, m_NumColors) || !ShadowFieldsFit(*this))
        return RefuseWrite();
    // Set again so the colours are written as RGBA even after a SetItemStyle call on the list.
    m_pColors->SetItemStyle(FilterStyle);
    return stream->WriteU8(m_NumColors) && m_pColors->WriteSWF(stream) && m_pRatios->WriteSWF(stream) &&
           WriteShadowFields(stream, *this) && stream->NotOverrun();
}

void CGradientFilter::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CFilter::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CGradientFilter>(copy);
    if (target == nullptr) return;
    // The count is copied along with the lists, so the copy's size check holds as it did here.
    target->m_NumColors = m_NumColors;
    target->SetColors(m_pColors);
    target->SetRatios(m_pRatios);
    CopyShadowFields(*this, *target);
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
    // Widened to 32 bits before multiplying; at most 255 x 255 = 65025 terms, and 3 x 3 reads 9
    // floats.
    const uint32_t terms = uint32_t{m_MatrixX} * m_MatrixY;
    if (!ReadList(m_pMatrix, m_pOwner, m_Style, ClassId::CFloat, terms, stream) ||
        !ReadColor(m_pDefaultColor, m_pOwner, stream))
        return false;
    m_Reserved = 0;
    // 6 reserved bits, then the clamp and preserve-alpha flags, close the byte.
    CheckReserved(this, stream, ConvolutionReservedBits, &m_Reserved, 0);
    m_Clamp = stream->GetBool();
    m_PreserveAlpha = stream->GetBool();
    return stream->NotOverrun();
}

bool CConvolutionFilter::WriteSWF(CSWFStream* stream) {
    // A matrix of another size would disagree with the two dimension bytes written ahead of it, so
    // it is refused before writing.
    if (!HasSize(m_pMatrix, uint32_t{m_MatrixX} * m_MatrixY) || m_pDefaultColor == nullptr ||
        !FitsUnsigned(m_Reserved, ConvolutionReservedBits))
        return RefuseWrite();
    return stream->WriteU8(m_MatrixX) && stream->WriteU8(m_MatrixY) && stream->WriteFloat(m_Divisor) &&
           stream->WriteFloat(m_Bias) && m_pMatrix->WriteSWF(stream) && WriteColor(m_pDefaultColor, stream) &&
           stream->WriteBits(m_Reserved, ConvolutionReservedBits) && WriteFlag(stream, m_Clamp) &&
           WriteFlag(stream, m_PreserveAlpha) && stream->NotOverrun();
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
    // The stream holds no count here: always 20 floats.
    return ReadList(m_pMatrix, m_pOwner, m_Style, ClassId::CFloat, MatrixSize, stream) && stream->NotOverrun();
}

bool CColorMatrixFilter::WriteSWF(CSWFStream* stream) {
    if (!HasSize(m_pMatrix, MatrixSize)) return RefuseWrite();
    return m_pMatrix->WriteSWF(stream) && stream->NotOverrun();
}

void CColorMatrixFilter::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CFilter::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CColorMatrixFilter>(copy)) target->SetMatrix(m_pMatrix);
}

// Filter record.

CFilterItem::~CFilterItem() { delete m_pFilter; }

void CFilterItem::SetFilterType(TFilterType id) {
    // Only ids 0 to 7 have a filter class.
    if (id > FilterGradientBevel) {
        Report(MessageCode::InvalidParameter, 0, MessageLevel::Internal, "Filter");
        return;
    }
    CSWFObject* filter = nullptr;
    // The class id is CDropShadowFilter plus the filter id; when no instance is made, the current
    // filter and id stay as they were.
    if (!NewInstance(ClassId::CDropShadowFilter + static_cast<int>(id), filter, m_pOwner, FilterStyle)) return;
    // The old filter is deleted only after its replacement exists.
    delete m_pFilter;
    m_pFilter = static_cast<CFilter*>(filter);
    m_FilterID = static_cast<int32_t>(id);
}

void CFilterItem::SetFilterObject(const CFilter* filter) {
    if (filter == nullptr) return;
    CopyInto(filter, m_pFilter, m_pOwner, FilterStyle);
    // The id comes from the copied filter's class; an unrecognised class leaves m_FilterID
    // unchanged.
    const int32_t id = FilterIdOf(filter->GetClassID());
    if (id >= 0) m_FilterID = id;
}

bool CFilterItem::ReadSWF(CSWFStream* stream) {
    // The sink hears of every record before any check, including records that then fail.
    if (CLowCoreInterface* sink = GetSink()) sink->foundFilter();
    uint8_t id = 0;
    if (!stream->ReadU8(&id)) return false;
    // Replaces any filter held with a default one of the kind read, and reports ids above 7.
    SetFilterType(static_cast<TFilterType>(id));
    // An unknown id (reported above) says nothing about the length of what
    // follows.
    if (id > FilterGradientBevel || m_pFilter == nullptr) return false;
    // Set to FilterStyle in case the filter's style was changed since it was built.
    m_pFilter->SetItemStyle(FilterStyle);
    return m_pFilter->ReadSWF(stream);
}

bool CFilterItem::WriteSWF(CSWFStream* stream) {
    if (CLowCoreInterface* sink = GetSink()) sink->foundFilter();
    // The id written must be the one of the filter that follows it.
    if (m_pFilter == nullptr || FilterIdOf(m_pFilter->GetClassID()) != m_FilterID) return RefuseWrite();
    m_pFilter->SetItemStyle(FilterStyle);
    // The id byte, then the filter's own body; the id is 0 to 7 once it has matched, so the cast
    // loses nothing.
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
    // Each list element is built as a CFilterItem, so every entry reads an id byte and then its
    // filter.
    m_ItemClassID = ClassId::CFilterItem;
}
