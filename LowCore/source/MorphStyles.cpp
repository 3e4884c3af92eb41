/*
 * Reads, writes and copies the morph style records: solid, gradient and bitmap morph fills with
 * their gradients and records, and the morph fill style that picks one of them by a type byte. It
 * also covers morph line styles in plain and LINESTYLE2 form, and the two lists that hold them.
 * MorphFillKinds ties each type byte to the class that reads it. SetFillStyle builds from the type
 * on reading, and WriteSWF checks the class against the type again before writing. Start and end
 * colours of fills and line styles are forced to carry alpha. A morph list read fails as soon as
 * one element fails.
 */
#include "MorphStyles.h"

#include "SWFStream.h"

namespace {

// The fill types the format defines and the class of the morph fill each
// selects.
struct MorphFillKind {
    // The fill type byte as it appears in the file.
    uint8_t type;
    // The class id built for that type.
    int classId;
};

// Each type and each class appears once, so both lookups below give at most one match.
constexpr MorphFillKind MorphFillKinds[] = {
    {0x00, ClassId::CMorphColorItem},
    {0x10, ClassId::CMorphLinearGradientItem},
    {0x12, ClassId::CMorphRadialGradientItem},
    {0x13, ClassId::CMorphFocalRadialGradientItem},
    {0x40, ClassId::CMorphTiledBitMapItem},
    {0x41, ClassId::CMorphClippedBitMapItem},
    {0x42, ClassId::CMorphNoSmoothTiledBitMapItem},
    {0x43, ClassId::CMorphNoSmoothClippedBitMapItem},
};

// Linear search by type byte; an unknown type gives null.
const MorphFillKind* KindOfType(uint8_t type) {
    for (const MorphFillKind& kind : MorphFillKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

// Reverse lookup by class id; a class not in the table gives null, which WriteSWF refuses.
const MorphFillKind* KindOfClass(int classId) {
    for (const MorphFillKind& kind : MorphFillKinds)
        if (kind.classId == classId) return &kind;
    return nullptr;
}

// Morph styles are RGBA in every style, whatever colour is handed in.
void CopyColor(const CColorItem* color, CColorItem*& slot, CSWFObject* owner, uint8_t style) {
    // A null colour leaves the slot as it was.
    if (color == nullptr) return;
    CopyInto(color, slot, owner, style);
    // Set after the copy, so an RGB source still yields an RGBA slot.
    slot->m_HasAlpha = true;
}

// Builds a colour with alpha already set, for the morph line style colours.
CColorItem* NewMorphColor(CSWFObject* owner, uint8_t style) {
    auto* color = new CColorItem(owner, style);
    color->m_HasAlpha = true;
    return color;
}

// MORPHLINESTYLE2 elements in style 4 only.
int MorphLineStyleClass(uint8_t style) {
    // Style 3 gives CMorphLineStyleItem; style 4 gives CMorphLineStyle2Item.
    return style == 4 ? ClassId::CMorphLineStyle2Item : ClassId::CMorphLineStyleItem;
}

}  // namespace

// Solid morph fills.

CMorphColorItem::CMorphColorItem(CSWFObject* owner, uint8_t)
    : CSWFItem(owner, 3), m_pStartColor(new CColorItem(owner, 3)), m_pEndColor(new CColorItem(owner, 3)) {}

CMorphColorItem::~CMorphColorItem() {
    delete m_pStartColor;
    delete m_pEndColor;
}

// The colours take the record's m_Style before each read and write, so they follow it even if it
// changed after they were built.
bool CMorphColorItem::ReadSWF(CSWFStream* stream) {
    m_pStartColor->SetItemStyle(m_Style);
    m_pEndColor->SetItemStyle(m_Style);
    return m_pStartColor->ReadSWF(stream) && m_pEndColor->ReadSWF(stream);
}

bool CMorphColorItem::WriteSWF(CSWFStream* stream) {
    m_pStartColor->SetItemStyle(m_Style);
    m_pEndColor->SetItemStyle(m_Style);
    return m_pStartColor->WriteSWF(stream) && m_pEndColor->WriteSWF(stream);
}

// Colours are copied through the setters, which force alpha on the copies.
void CMorphColorItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CMorphColorItem>(copy)) {
        target->SetStartColor(m_pStartColor);
        target->SetEndColor(m_pEndColor);
    }
}

void CMorphColorItem::SetStartColor(const CColorItem* color) { CopyColor(color, m_pStartColor, m_pOwner, m_Style); }
void CMorphColorItem::SetEndColor(const CColorItem* color) { CopyColor(color, m_pEndColor, m_pOwner, m_Style); }

// Morph gradient records.

CMorphGradRecordItem::CMorphGradRecordItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pStartColor(new CColorItem(owner, style)), m_pEndColor(new CColorItem(owner, style)) {}

CMorphGradRecordItem::~CMorphGradRecordItem() {
    delete m_pStartColor;
    delete m_pEndColor;
}

// Ratio and colour alternate: start ratio, start colour, end ratio, end colour. A failed start
// colour stops the read before the end ratio.
bool CMorphGradRecordItem::ReadSWF(CSWFStream* stream) {
    m_StartRatio = stream->GetU8();
    m_pStartColor->SetItemStyle(m_Style);
    if (!m_pStartColor->ReadSWF(stream)) return false;
    m_EndRatio = stream->GetU8();
    m_pEndColor->SetItemStyle(m_Style);
    return m_pEndColor->ReadSWF(stream);
}

// Same order as the reader; the colours take the record's style first.
bool CMorphGradRecordItem::WriteSWF(CSWFStream* stream) {
    m_pStartColor->SetItemStyle(m_Style);
    m_pEndColor->SetItemStyle(m_Style);
    return stream->WriteU8(m_StartRatio) && m_pStartColor->WriteSWF(stream) && stream->WriteU8(m_EndRatio) &&
           m_pEndColor->WriteSWF(stream);
}

void CMorphGradRecordItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CMorphGradRecordItem>(copy)) {
        target->m_StartRatio = m_StartRatio;
        target->m_EndRatio = m_EndRatio;
        target->SetStartColor(m_pStartColor);
        target->SetEndColor(m_pEndColor);
    }
}

void CMorphGradRecordItem::SetStartColor(const CColorItem* color) {
    CopyColor(color, m_pStartColor, m_pOwner, m_Style);
}

void CMorphGradRecordItem::SetEndColor(const CColorItem* color) { CopyColor(color, m_pEndColor, m_pOwner, m_Style); }

// Morph gradients.

CMorphGradientItem::CMorphGradientItem(CSWFObject* owner, uint8_t style) : CGradientItem(owner, style) {
    // A morph gradient's elements are morph gradient records, each with a start and an end ratio
    // and colour.
    m_ItemClassID = ClassId::CMorphGradRecordItem;
}

// The two 8.8 focal points follow the records of the base gradient.
bool CMorphFocalGradientItem::ReadSWF(CSWFStream* stream) {
    if (!CMorphGradientItem::ReadSWF(stream)) return false;
    m_StartFocalPoint = stream->GetFixed8();
    m_EndFocalPoint = stream->GetFixed8();
    return stream->NotOverrun();
}

bool CMorphFocalGradientItem::WriteSWF(CSWFStream* stream) {
    // Both focal points are checked before the gradient is written, so a refused record writes
    // nothing.
    if (!FitsFixed8(m_StartFocalPoint) || !FitsFixed8(m_EndFocalPoint)) return RefuseWrite();
    return CMorphGradientItem::WriteSWF(stream) && stream->WriteFixed8(m_StartFocalPoint) &&
           stream->WriteFixed8(m_EndFocalPoint) && stream->NotOverrun();
}

void CMorphFocalGradientItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CMorphGradientItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CMorphFocalGradientItem>(copy)) {
        target->m_StartFocalPoint = m_StartFocalPoint;
        target->m_EndFocalPoint = m_EndFocalPoint;
    }
}

// Morph gradient fills.

CMorphFillGradientItem::CMorphFillGradientItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style),
      m_pStartMatrix(new CMatrixItem(owner, NoItemStyle)),
      m_pEndMatrix(new CMatrixItem(owner, NoItemStyle)) {}

// m_pGradient can still be null here, and deleting null does nothing.
CMorphFillGradientItem::~CMorphFillGradientItem() {
    delete m_pStartMatrix;
    delete m_pEndMatrix;
    delete m_pGradient;
}

bool CMorphFillGradientItem::ReadSWF(CSWFStream* stream) {
    // The gradient exists only after SetGradientType ran with a known type; without it the fill
    // can neither read nor write.
    if (m_pGradient == nullptr) return false;
    // The gradient takes the fill's style so its records follow it.
    m_pGradient->SetItemStyle(m_Style);
    return m_pStartMatrix->ReadSWF(stream) && m_pEndMatrix->ReadSWF(stream) && m_pGradient->ReadSWF(stream);
}

bool CMorphFillGradientItem::WriteSWF(CSWFStream* stream) {
    if (m_pGradient == nullptr) return false;
    m_pGradient->SetItemStyle(m_Style);
    return m_pStartMatrix->WriteSWF(stream) && m_pEndMatrix->WriteSWF(stream) && m_pGradient->WriteSWF(stream);
}

void CMorphFillGradientItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CMorphFillGradientItem>(copy)) {
        target->SetStartMatrix(m_pStartMatrix);
        target->SetEndMatrix(m_pEndMatrix);
        target->SetGradient(m_pGradient);
    }
}

// Types 0x10 and 0x12 share the plain morph gradient, and 0x13 gets the focal one, whose focal
// points follow the records. Any other type returns and keeps the current gradient.
void CMorphFillGradientItem::SetGradientType(uint8_t type) {
    CMorphGradientItem* gradient = nullptr;
    if (type == 0x10 || type == 0x12)
        gradient = new CMorphGradientItem(m_pOwner, m_Style);
    else if (type == 0x13)
        gradient = new CMorphFocalGradientItem(m_pOwner, m_Style);
    else
        return;
    // The old gradient is deleted only once the new one exists.
    delete m_pGradient;
    m_pGradient = gradient;
}

void CMorphFillGradientItem::SetStartMatrix(const CMatrixItem* matrix) {
    CopyIfGiven(matrix, m_pStartMatrix, m_pOwner, m_Style);
}

void CMorphFillGradientItem::SetEndMatrix(const CMatrixItem* matrix) {
    CopyIfGiven(matrix, m_pEndMatrix, m_pOwner, m_Style);
}

void CMorphFillGradientItem::SetGradient(const CMorphGradientItem* gradient) {
    CopyIfGiven(gradient, m_pGradient, m_pOwner, m_Style);
}

CMorphLinearGradientItem::CMorphLinearGradientItem(CSWFObject* owner, uint8_t style)
    : CMorphFillGradientItem(owner, style) {
    // Each subclass fixes its gradient kind at construction, so the fill can be read right away.
    SetGradientType(0x10);
}

CMorphRadialGradientItem::CMorphRadialGradientItem(CSWFObject* owner, uint8_t style)
    : CMorphFillGradientItem(owner, style) {
    SetGradientType(0x12);
}

CMorphFocalRadialGradientItem::CMorphFocalRadialGradientItem(CSWFObject* owner, uint8_t style)
    : CMorphFillGradientItem(owner, style) {
    SetGradientType(0x13);
}

// Morph bitmap fills.

CMorphFillBitMapItem::CMorphFillBitMapItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style),
      m_pStartMatrix(new CMatrixItem(owner, NoItemStyle)),
      m_pEndMatrix(new CMatrixItem(owner, NoItemStyle)) {}

CMorphFillBitMapItem::~CMorphFillBitMapItem() {
    delete m_pStartMatrix;
    delete m_pEndMatrix;
}

bool CMorphFillBitMapItem::ReadSWF(CSWFStream* stream) {
    // Field order: bitmap id, start matrix, end matrix.
    m_BitmapID = stream->GetU16();
    return m_pStartMatrix->ReadSWF(stream) && m_pEndMatrix->ReadSWF(stream);
}

bool CMorphFillBitMapItem::WriteSWF(CSWFStream* stream) {
    return stream->WriteU16(m_BitmapID) && m_pStartMatrix->WriteSWF(stream) && m_pEndMatrix->WriteSWF(stream);
}

void CMorphFillBitMapItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CMorphFillBitMapItem>(copy)) {
        target->m_BitmapID = m_BitmapID;
        target->SetStartMatrix(m_pStartMatrix);
        target->SetEndMatrix(m_pEndMatrix);
    }
}

void CMorphFillBitMapItem::SetStartMatrix(const CMatrixItem* matrix) {
    CopyIfGiven(matrix, m_pStartMatrix, m_pOwner, m_Style);
}

void CMorphFillBitMapItem::SetEndMatrix(const CMatrixItem* matrix) {
    CopyIfGiven(matrix, m_pEndMatrix, m_pOwner, m_Style);
}

// Morph fill styles.

CMorphFillStyleItem::CMorphFillStyleItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pFillStyleObject(new CMorphColorItem(owner, style)) {}

CMorphFillStyleItem::~CMorphFillStyleItem() { delete m_pFillStyleObject; }

// Asking for the current type keeps the object and its data. An unknown type returns false with
// object and type untouched. Any other type replaces the object with a fresh one of the class the
// table gives; for example, 0x41 builds a CMorphClippedBitMapItem.
bool CMorphFillStyleItem::SetFillStyle(uint8_t type) {
    if (type == m_FillStyleType) return true;
    const MorphFillKind* kind = KindOfType(type);
    if (kind == nullptr) return false;
    CSWFObject* fill = nullptr;
    NewInstance(kind->classId, fill, m_pOwner, m_Style);
    delete m_pFillStyleObject;
    m_pFillStyleObject = static_cast<CSWFItem*>(fill);
    m_FillStyleType = type;
    return true;
}

// Passing the held object itself is ignored. The type is taken from the source's class when the
// table knows it. An unknown class keeps the old type, and WriteSWF then refuses the mismatch.
void CMorphFillStyleItem::SetFillStyleObject(const CSWFItem* fill) {
    if (fill == nullptr || fill == m_pFillStyleObject) return;
    if (const MorphFillKind* kind = KindOfClass(fill->GetClassID())) m_FillStyleType = kind->type;
    CopyInto(fill, m_pFillStyleObject, m_pOwner, m_Style);
}

// The type byte is read and the fill object switched before the fill's own bytes are read.
bool CMorphFillStyleItem::ReadSWF(CSWFStream* stream) {
    if (!SetFillStyle(stream->GetU8())) {
        // Reading the following bytes as the previous fill would misread the
        // rest of the tag.
        Report(MessageCode::InvalidParameter, 0, MessageLevel::Internal, "FillStyle");
        return false;
    }
    return m_pFillStyleObject != nullptr && m_pFillStyleObject->ReadSWF(stream);
}

// The stored type must match the held object's class. For instance, type 0x10 over a
// CMorphColorItem is refused before any byte is written.
bool CMorphFillStyleItem::WriteSWF(CSWFStream* stream) {
    if (m_pFillStyleObject == nullptr) return false;
    const MorphFillKind* kind = KindOfClass(m_pFillStyleObject->GetClassID());
    if (kind == nullptr || kind->type != m_FillStyleType) return RefuseWrite(m_FillStyleType);
    return stream->WriteU8(m_FillStyleType) && m_pFillStyleObject->WriteSWF(stream);
}

// The object is copied first and sets the target's type from its class. For a class in the table,
// SetFillStyle then finds the type equal and keeps the copy instead of building an empty fill.
void CMorphFillStyleItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CMorphFillStyleItem>(copy)) {
        target->SetFillStyleObject(m_pFillStyleObject);
        target->SetFillStyle(m_FillStyleType);
    }
}

// Morph style lists.

bool CMorphStyleList::ReadSWF(CSWFStream* stream) {
    m_ElementFailed = false;
    // The base result alone does not decide: the list also fails when any element failed.
    const bool read = CSWFItemsByteWordCount::ReadSWF(stream);
    return read && !m_ElementFailed;
}

bool CMorphStyleList::GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int classId) {
    // Nothing is built after a failed element, which ends the list's read.
    if (m_ElementFailed) return false;
    if (CSWFItemsByteWordCount::GetSWFItem(stream, slot, classId)) return true;
    // Recorded so the outer ReadSWF fails and later calls build nothing.
    m_ElementFailed = true;
    return false;
}

// The style argument is ignored; morph fill style lists are always built in style 3.
CMorphFillStylesItem::CMorphFillStylesItem(CSWFObject* owner, uint8_t) : CMorphStyleList(owner, 3) {
    m_ItemClassID = ClassId::CMorphFillStyleItem;
}

// Morph line styles.

CMorphLineStyleItem::CMorphLineStyleItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pStartColor(NewMorphColor(owner, style)), m_pEndColor(NewMorphColor(owner, style)) {}

// Either colour may be null after SetHasColors(false), and deleting null does nothing.
CMorphLineStyleItem::~CMorphLineStyleItem() {
    delete m_pStartColor;
    delete m_pEndColor;
}

// Fails when either colour is missing, as it is in fill mode.
bool CMorphLineStyleItem::ReadColors(CSWFStream* stream) {
    return m_pStartColor != nullptr && m_pEndColor != nullptr && m_pStartColor->ReadSWF(stream) &&
           m_pEndColor->ReadSWF(stream);
}

bool CMorphLineStyleItem::WriteColors(CSWFStream* stream) {
    return m_pStartColor != nullptr && m_pEndColor != nullptr && m_pStartColor->WriteSWF(stream) &&
           m_pEndColor->WriteSWF(stream);
}

// Field order: start width, end width, start colour, end colour.
bool CMorphLineStyleItem::ReadSWF(CSWFStream* stream) {
    m_StartWidth = stream->GetU16();
    m_EndWidth = stream->GetU16();
    return ReadColors(stream);
}

bool CMorphLineStyleItem::WriteSWF(CSWFStream* stream) {
    return stream->WriteU16(m_StartWidth) && stream->WriteU16(m_EndWidth) && WriteColors(stream);
}

void CMorphLineStyleItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CMorphLineStyleItem>(copy)) {
        target->m_StartWidth = m_StartWidth;
        target->m_EndWidth = m_EndWidth;
        target->SetStartColor(m_pStartColor);
        target->SetEndColor(m_pEndColor);
    }
}

void CMorphLineStyleItem::SetStartColor(const CColorItem* color) { CopyColor(color, m_pStartColor, m_pOwner, m_Style); }

void CMorphLineStyleItem::SetEndColor(const CColorItem* color) { CopyColor(color, m_pEndColor, m_pOwner, m_Style); }

// True builds whichever colour is missing, with alpha, and keeps existing ones; false deletes
// both.
void CMorphLineStyleItem::SetHasColors(bool has) {
    if (has) {
        if (m_pStartColor == nullptr) m_pStartColor = NewMorphColor(m_pOwner, m_Style);
        if (m_pEndColor == nullptr) m_pEndColor = NewMorphColor(m_pOwner, m_Style);
        return;
    }
    delete m_pStartColor;
    delete m_pEndColor;
    m_pStartColor = nullptr;
    m_pEndColor = nullptr;
}

CMorphLineStyle2Item::~CMorphLineStyle2Item() { delete m_pFillType; }

// Mirrors CLineStyle2Item::SetHasFillFlag, with two colours in place of one. Asking for the
// current mode changes nothing.
void CMorphLineStyle2Item::SetHasFillFlag(bool flag) {
    if (flag == m_HasFillFlag) return;
    if (flag) {
        SetHasColors(false);
        if (m_pFillType == nullptr) m_pFillType = new CMorphFillStyleItem(m_pOwner, m_Style);
    } else {
        SetHasColors(true);
        delete m_pFillType;
        m_pFillType = nullptr;
    }
    m_HasFillFlag = flag;
}

void CMorphLineStyle2Item::SetFillType(const CMorphFillStyleItem* fill) {
    CopyIfGiven(fill, m_pFillType, m_pOwner, m_Style);
}

// Field order: start width, end width, the shared style fields, then a morph fill style or the two
// colours, as the fill flag selects. Children are switched before the paint is read.
bool CMorphLineStyle2Item::ReadSWF(CSWFStream* stream) {
    m_StartWidth = stream->GetU16();
    m_EndWidth = stream->GetU16();
    bool hasFill = false;
    ReadStyleFields(this, stream, &hasFill);
    SetHasFillFlag(hasFill);
    if (m_HasFillFlag) return m_pFillType != nullptr && m_pFillType->ReadSWF(stream);
    return ReadColors(stream);
}

bool CMorphLineStyle2Item::WriteSWF(CSWFStream* stream) {
    // The child or children the mode needs must exist before anything else is checked or written.
    if (m_HasFillFlag ? m_pFillType == nullptr : (m_pStartColor == nullptr || m_pEndColor == nullptr)) return false;
    // Checked before the widths go out, so a refused record writes nothing.
    if (!StyleFieldsFit()) return RefuseWrite();
    if (!stream->WriteU16(m_StartWidth) || !stream->WriteU16(m_EndWidth) || !WriteStyleFields(stream)) return false;
    return m_HasFillFlag ? m_pFillType->WriteSWF(stream) : WriteColors(stream);
}

// The base copy passes the colours through SetStartColor and SetEndColor, which ignore them when
// null in fill mode. SetHasFillFlag then drops or builds colours, and the fill style is copied
// only in fill mode.
void CMorphLineStyle2Item::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CMorphLineStyleItem::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CMorphLineStyle2Item>(copy);
    if (target == nullptr) return;
    target->CopyStyleFields(*this);
    target->SetHasFillFlag(m_HasFillFlag);
    if (m_HasFillFlag) target->SetFillType(m_pFillType);
}

// The element class follows the style here and again in SetItemStyle.
CMorphLineStylesItem::CMorphLineStylesItem(CSWFObject* owner, uint8_t style) : CMorphStyleList(owner, style) {
    m_ItemClassID = MorphLineStyleClass(style);
}

// A style change also switches the element class; for example, style 4 makes later elements
// MORPHLINESTYLE2 records.
void CMorphLineStylesItem::SetItemStyle(uint8_t style) {
    m_Style = style;
    m_ItemClassID = MorphLineStyleClass(style);
}
