// The one table that turns a class id into a new object. Classes are added
// here as they are built; an id whose class is not built returns false.
#include <array>

#include "BasicTags.h"
#include "CXFormItem.h"
#include "ColorItem.h"
#include "Document.h"
#include "DumpItem.h"
#include "MatrixItem.h"
#include "RectItem.h"
#include "StringItems.h"

namespace {

using Maker = CSWFObject* (*)(CSWFObject* owner, uint8_t style);

template <class T>
CSWFObject* Make(CSWFObject* owner, uint8_t style) {
    return new T(owner, style);
}

// For the classes whose layout variant the factory fixes, whatever is asked.
template <class T, uint8_t ForcedStyle>
CSWFObject* MakeStyled(CSWFObject* owner, uint8_t) {
    return new T(owner, ForcedStyle);
}

CSWFObject* MakeDocument(CSWFObject* owner, uint8_t style) { return new CSWF(owner, style, true); }

constexpr std::array<Maker, ClassId::Count> Makers = [] {
    std::array<Maker, ClassId::Count> m{};
    // Framework, lists, strings and dumps.
    m[ClassId::CSWFObject] = &Make<CSWFObject>;
    m[ClassId::CSWF] = &MakeDocument;
    m[ClassId::CSWFItem] = &Make<CSWFItem>;
    m[ClassId::CHeaderItem] = &Make<CHeaderItem>;
    m[ClassId::CTag] = &Make<CTag>;
    m[ClassId::CAction] = &Make<CAction>;
    m[ClassId::CTagsItem] = &Make<CTagsItem>;
    m[ClassId::CSWFItems] = &Make<CSWFItems>;
    m[ClassId::CSWFItemsUnCountable] = &Make<CSWFItemsUnCountable>;
    m[ClassId::CSWFItemsCountable] = &Make<CSWFItemsCountable>;
    m[ClassId::CSWFItemsDefineCountable] = &Make<CSWFItemsDefineCountable>;
    m[ClassId::CSWFItemsAutoCountable] = &Make<CSWFItemsAutoCountable>;
    m[ClassId::CSWFItemsByteCount] = &Make<CSWFItemsByteCount>;
    m[ClassId::CSWFItemsWordCount] = &Make<CSWFItemsWordCount>;
    m[ClassId::CSWFItemsByteWordCount] = &Make<CSWFItemsByteWordCount>;
    m[ClassId::CSWFItemsEncodedU32Count] = &Make<CSWFItemsEncodedU32Count>;
    m[ClassId::CStringMainItem] = &Make<CStringMainItem>;
    m[ClassId::C0TrmStringItem] = &Make<C0TrmStringItem>;
    m[ClassId::C0TrmStringsItem] = &Make<C0TrmStringsItem>;
    m[ClassId::CPascalStringItem] = &Make<CPascalStringItem>;
    m[ClassId::CDumpItem] = &Make<CDumpItem>;
    m[ClassId::CZDumpItem] = &Make<CZDumpItem>;
    // Basic tags.
    m[ClassId::CEndTag] = &Make<CEndTag>;
    m[ClassId::CShowFrameTag] = &Make<CShowFrameTag>;
    m[ClassId::CUnKnownTag] = &Make<CUnKnownTag>;
    // Geometric records.
    m[ClassId::CRectItem] = &Make<CRectItem>;
    m[ClassId::CMatrixItem] = &Make<CMatrixItem>;
    m[ClassId::CCXFormItem] = &Make<CCXFormItem>;
    m[ClassId::CColorItem] = &Make<CColorItem>;
    return m;
}();

}  // namespace

bool CanBuild(int classId) {
    return classId >= 0 && classId < ClassId::Count && Makers[static_cast<size_t>(classId)] != nullptr;
}

bool NewInstance(int classId, CSWFObject*& slot, CSWFObject* owner, uint8_t style) {
    if (!CanBuild(classId)) return false;
    slot = Makers[static_cast<size_t>(classId)](owner, style);
    return true;
}
