// The one table that turns a class id into a new object. Classes are added
// here as they are built; an id whose class is not built returns false.
#include "SWFObject.h"

namespace {

template <class T>
CSWFObject* Make(CSWFObject* owner, uint8_t style) {
    return new T(owner, style);
}

CSWFObject* Build(int classId, CSWFObject* owner, uint8_t style) {
    switch (classId) {
        case ClassId::CSWFObject: return Make<CSWFObject>(owner, style);
        case ClassId::CSWFItem: return Make<CSWFItem>(owner, style);
        case ClassId::CTag: return Make<CTag>(owner, style);
        case ClassId::CAction: return Make<CAction>(owner, style);
        default: return nullptr;
    }
}

}  // namespace

bool NewInstance(int classId, CSWFObject*& slot, CSWFObject* owner, uint8_t style) {
    CSWFObject* created = Build(classId, owner, style);
    if (created == nullptr) return false;
    slot = created;
    return true;
}
