/*
 * Reads and writes fill styles and the gradients and bitmaps they hold. A fill style's first byte
 * is its type. SetFillStyle normalises that byte, builds the matching fill class from the
 * FillKinds table in place of the old fill, and the new fill then reads the rest. Gradient fills
 * hold a matrix and a gradient whose class, plain or focal, the fill type picks. The gradient
 * reads its two modes and a 4-bit record count, then its countable base reads the records. Each
 * parent passes its style down through SetItemStyle before reading or writing a child. Writes
 * refuse values their bit fields cannot hold.
 */
#include "FillStyles.h"

#include <cmath>

#include "SWFStream.h"

namespace {

// The fill types the format defines and the class of the fill each selects.
struct FillKind {
    uint8_t type;
    int classId;
};

// Each type maps to exactly one class and each class to exactly one type, so KindOfType and
// KindOfClass are inverses over this table.
constexpr FillKind FillKinds[] = {
    {0x00, ClassId::CColorItem},
    {0x10, ClassId::CLinearGradientItem},
    {0x12, ClassId::CRadialGradientItem},
    {0x13, ClassId::CFocalRadialGradientItem},
    {0x40, ClassId::CTiledBitMapItem},
    {0x41, ClassId::CClippedBitMapItem},
    {0x42, ClassId::CNoSmoothTiledBitMapItem},
    {0x43, ClassId::CNoSmoothClippedBitMapItem},
};

// A linear search; it returns null for a type outside the table.
const FillKind* KindOfType(uint8_t type) {
    for (const FillKind& kind : FillKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

const FillKind* KindOfClass(int classId) {
    for (const FillKind& kind : FillKinds)
        if (kind.classId == classId) return &kind;
    return nullptr;
}

// The gradient modes are 2-bit fields.
constexpr uint8_t ModeBits = 2;
// A 4-bit field holds counts from 0 to 15.
constexpr uint8_t CountBits = 4;

}  // namespace

bool FitsFixed8(float value) {
    // The value is rounded to 8.8 fixed point and tested against the signed 16-bit range. For
    // example, 1.5 scales to 384 and fits; 128.0 scales to 32768, one past INT16_MAX, and is
    // refused.
    const double scaled = std::round(static_cast<double>(value) * 256.0);
    return scaled >= INT16_MIN && scaled <= INT16_MAX;
}

// Gradient records.

CGradRecordItem::CGradRecordItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pColor(new CColorItem(owner, NoItemStyle)) {}

CGradRecordItem::~CGradRecordItem() { delete m_pColor; }

bool CGradRecordItem::ReadSWF(CSWFStream* stream) {
    m_Ratio = stream->GetU8();
    // The record hands its own style to the colour before each read and write, so a style set
    // after construction still reaches the colour.
    m_pColor->SetItemStyle(m_Style);
    return m_pColor->ReadSWF(stream);
}

bool CGradRecordItem::WriteSWF(CSWFStream* stream) {
    if (!stream->WriteU8(m_Ratio)) return false;
    m_pColor->SetItemStyle(m_Style);
    return m_pColor->WriteSWF(stream);
}

void CGradRecordItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CGradRecordItem>(copy)) {
        target->m_Ratio = m_Ratio;
        target->SetColor(m_pColor);
    }
}

void CGradRecordItem::SetColor(const CColorItem* color) { CopyIfGiven(color, m_pColor, m_pOwner, m_Style); }

// Gradients.

CGradientItem::CGradientItem(CSWFObject* owner, uint8_t style) : CSWFItemsDefineCountable(owner, style) {
    m_ItemClassID = ClassId::CGradRecordItem;
}

bool CGradientItem::ReadSWF(CSWFStream* stream) {
    // At style 4 both modes are read as plain values; below it they are read through
    // CheckReserved.
    if (m_Style == 4) {
        m_SpreadMode = stream->GetU(ModeBits);
        m_InterpolationMode = stream->GetU(ModeBits);
    } else {
        CheckReserved(this, stream, ModeBits, &m_SpreadMode, 0);
        CheckReserved(this, stream, ModeBits, &m_InterpolationMode, 0);
    }
    SetCount(stream->GetU(CountBits));
    // The count is set first; a short stream fails here, before the base reads any records.
    if (!stream->NotOverrun()) return false;
    return CSWFItemsDefineCountable::ReadSWF(stream);
}

bool CGradientItem::WriteSWF(CSWFStream* stream) {
    // These checks run before any bit is written. For example, a spread mode of 4 needs 3 bits and
    // the whole gradient is refused.
    if (GetCount() > MaxRecords || !FitsUnsigned(m_SpreadMode, ModeBits) ||
        !FitsUnsigned(m_InterpolationMode, ModeBits))
        return RefuseWrite(GetCount());
    // The modes are written back in every level, as read: players apply them
    // below level 4 too, so dropping them would change the picture.
    if (!stream->WriteBits(m_SpreadMode, ModeBits) || !stream->WriteBits(m_InterpolationMode, ModeBits) ||
        !stream->WriteBits(GetCount(), CountBits) || !stream->NotOverrun())
        return false;
    return CSWFItemsDefineCountable::WriteSWF(stream);
}

void CGradientItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItemsDefineCountable::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CGradientItem>(copy)) {
        target->m_SpreadMode = m_SpreadMode;
        target->m_InterpolationMode = m_InterpolationMode;
    }
}

bool CFocalGradientItem::ReadSWF(CSWFStream* stream) {
    if (!CGradientItem::ReadSWF(stream)) return false;
    // The focal point follows the records.
    m_FocalPoint = stream->GetFixed8();
    return stream->NotOverrun();
}

bool CFocalGradientItem::WriteSWF(CSWFStream* stream) {
    // The focal point is checked before any byte of the gradient is written, so a refused value
    // leaves the stream untouched.
    if (!FitsFixed8(m_FocalPoint)) return RefuseWrite();
    return CGradientItem::WriteSWF(stream) && stream->WriteFixed8(m_FocalPoint) && stream->NotOverrun();
}

void CFocalGradientItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CGradientItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CFocalGradientItem>(copy)) target->m_FocalPoint = m_FocalPoint;
}

// Gradient fills.

CFillGradientItem::CFillGradientItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pMatrix(new CMatrixItem(owner, NoItemStyle)) {}

CFillGradientItem::~CFillGradientItem() {
    delete m_pMatrix;
    delete m_pGradient;
}

bool CFillGradientItem::ReadSWF(CSWFStream* stream) {
    // A fill with no gradient can neither read nor write.
    if (m_pGradient == nullptr) return false;
    m_pGradient->SetItemStyle(m_Style);
    return m_pMatrix->ReadSWF(stream) && m_pGradient->ReadSWF(stream);
}

bool CFillGradientItem::WriteSWF(CSWFStream* stream) {
    if (m_pGradient == nullptr) return false;
    m_pGradient->SetItemStyle(m_Style);
    return m_pMatrix->WriteSWF(stream) && m_pGradient->WriteSWF(stream);
}

void CFillGradientItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CFillGradientItem>(copy)) {
        target->SetMatrix(m_pMatrix);
        target->SetGradient(m_pGradient);
    }
}

void CFillGradientItem::SetGradientType(uint8_t type) {
    CGradientItem* gradient = nullptr;
    // Only 0x10 and 0x12 give a plain gradient and only 0x13 a focal one. Any other type returns,
    // leaving the current gradient. Called with the same type, it still replaces the gradient with
    // an empty one.
    if (type == 0x10 || type == 0x12)
        gradient = new CGradientItem(m_pOwner, m_Style);
    else if (type == 0x13)
        gradient = new CFocalGradientItem(m_pOwner, m_Style);
    else
        return;
    delete m_pGradient;
    m_pGradient = gradient;
}

void CFillGradientItem::SetMatrix(const CMatrixItem* matrix) { CopyIfGiven(matrix, m_pMatrix, m_pOwner, m_Style); }

void CFillGradientItem::SetGradient(const CGradientItem* gradient) {
    CopyIfGiven(gradient, m_pGradient, m_pOwner, m_Style);
}

CLinearGradientItem::CLinearGradientItem(CSWFObject* owner, uint8_t style) : CFillGradientItem(owner, style) {
    SetGradientType(0x10);
}

CRadialGradientItem::CRadialGradientItem(CSWFObject* owner, uint8_t style) : CFillGradientItem(owner, style) {
    SetGradientType(0x12);
}

CFocalRadialGradientItem::CFocalRadialGradientItem(CSWFObject* owner, uint8_t style) : CFillGradientItem(owner, style) {
    SetGradientType(0x13);
}

// Bitmap fills.

CFillBitMapItem::CFillBitMapItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pMatrix(new CMatrixItem(owner, NoItemStyle)) {}

CFillBitMapItem::~CFillBitMapItem() { delete m_pMatrix; }

bool CFillBitMapItem::ReadSWF(CSWFStream* stream) {
    m_BitmapID = stream->GetU16();
    return m_pMatrix->ReadSWF(stream);
}

bool CFillBitMapItem::WriteSWF(CSWFStream* stream) {
    return stream->WriteU16(m_BitmapID) && m_pMatrix->WriteSWF(stream);
}

void CFillBitMapItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CFillBitMapItem>(copy)) {
        target->m_BitmapID = m_BitmapID;
        target->SetMatrix(m_pMatrix);
    }
}

void CFillBitMapItem::SetMatrix(const CMatrixItem* matrix) { CopyIfGiven(matrix, m_pMatrix, m_pOwner, m_Style); }

// Fill styles.

CFillStyleItem::CFillStyleItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pFillStyleObject(new CColorItem(owner, style)) {}

CFillStyleItem::~CFillStyleItem() { delete m_pFillStyleObject; }

uint8_t CFillStyleItem::NormaliseFillType(uint8_t type) {
    if (KindOfType(type) != nullptr) return type;
    // The gradient bit is tested before the bitmap bit, so 0x50 is linear.
    if (type & 0x10) {
        // For example, 0x17 gives 0x13, 0x16 gives 0x12 and 0x14 gives 0x10.
        if ((type & 0x13) == 0x13) return 0x13;
        if ((type & 0x12) == 0x12) return 0x12;
        return 0x10;
    }
    if (type & 0x40) {
        // For example, 0x47 gives 0x43, 0x46 gives 0x42, 0x45 gives 0x41 and 0x44 gives 0x40.
        if ((type & 0x43) == 0x43) return 0x43;
        if ((type & 0x42) == 0x42) return 0x42;
        if ((type & 0x41) == 0x41) return 0x41;
        return 0x40;
    }
    // With no gradient or bitmap bit the fill is a solid colour. Every byte thus maps to a type in
    // the table, and KindOfType in SetFillStyle finds a kind.
    return 0x00;
}

void CFillStyleItem::SetFillStyle(uint8_t type) {
    // Only the same type keeps the existing fill and its data. Any other byte builds a new empty
    // fill, even one that normalises to the current type, such as 0x17 while the type is 0x13.
    if (type == m_FillStyleType) return;
    const uint8_t normalised = NormaliseFillType(type);
    CSWFObject* fill = nullptr;
    NewInstance(KindOfType(normalised)->classId, fill, m_pOwner, m_Style);
    delete m_pFillStyleObject;
    m_pFillStyleObject = static_cast<CSWFItem*>(fill);
    m_FillStyleType = normalised;
}

void CFillStyleItem::SetFillStyleObject(const CSWFItem* fill) {
    if (fill == nullptr || fill == m_pFillStyleObject) return;
    // The type follows the fill's class. A class outside the table keeps the old type, and
    // WriteSWF then refuses the mismatch.
    if (const FillKind* kind = KindOfClass(fill->GetClassID())) m_FillStyleType = kind->type;
    CopyInto(fill, m_pFillStyleObject, m_pOwner, m_Style);
}

bool CFillStyleItem::ReadSWF(CSWFStream* stream) {
    SetFillStyle(stream->GetU8());
    // Guards against a style left without a fill; both read and write refuse one.
    if (m_pFillStyleObject == nullptr) return false;
    m_pFillStyleObject->SetItemStyle(m_Style);
    return m_pFillStyleObject->ReadSWF(stream);
}

bool CFillStyleItem::WriteSWF(CSWFStream* stream) {
    if (m_pFillStyleObject == nullptr) return false;
    // A type that does not match the fill would make the bytes after it
    // unreadable.
    const FillKind* kind = KindOfClass(m_pFillStyleObject->GetClassID());
    // For example, type 0x10 stored over a radial gradient fill is refused rather than written.
    if (kind == nullptr || kind->type != m_FillStyleType) return RefuseWrite(m_FillStyleType);
    if (!stream->WriteU8(m_FillStyleType)) return false;
    m_pFillStyleObject->SetItemStyle(m_Style);
    return m_pFillStyleObject->WriteSWF(stream);
}

void CFillStyleItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CFillStyleItem>(copy)) {
        // The fill is copied first, which sets the type from its class; SetFillStyle then finds
        // the type equal and keeps the copied fill. In the reverse order, an empty fill would be
        // built and then replaced.
        target->SetFillStyleObject(m_pFillStyleObject);
        target->SetFillStyle(m_FillStyleType);
    }
}

CFillStyleArrayItem::CFillStyleArrayItem(CSWFObject* owner, uint8_t style) : CSWFItemsByteWordCount(owner, style) {
    m_ItemClassID = ClassId::CFillStyleItem;
}
