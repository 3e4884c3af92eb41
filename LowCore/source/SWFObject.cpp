/*
 * Implements the shared behaviour of records: class names looked up by id, the document sink and
 * inflate budget reached through the owner, the default reads and writes that consume nothing, and
 * the copy chain. In that chain CSWFObject::MakeCopy replaces the target with a fresh instance
 * from the factory, then CTag and CAction each copy their own fields into it.
 */
#include "SWFObject.h"

#include "ObjectsNames.h"
#include "SWFStream.h"

const char* CLowCoreObject::GetClassName() const {
    const int id = GetClassID();
    // An id outside the name table gets the first entry instead of a read past the table's end.
    if (id < 0 || id >= ObjectsNamesCount) return ObjectsNames[0];
    return ObjectsNames[id];
}

CSWFObject::CSWFObject(CSWFObject* owner, uint8_t style) : m_pOwner(owner), m_Style(style) {}

CSWFObject::~CSWFObject() { m_pOwner = nullptr; }

bool CSWFObject::ReadSWF(CSWFStream*) { return true; }
bool CSWFObject::WriteSWF(CSWFStream*) { return true; }

CLowCoreInterface* CSWFObject::GetSink() const { return m_pOwner != nullptr ? m_pOwner->GetDocumentSink() : nullptr; }

CInflateBudget* CSWFObject::GetInflateBudget() const {
    return m_pOwner != nullptr ? m_pOwner->GetDocumentInflateBudget() : nullptr;
}

bool CSWFObject::RefuseWrite(int64_t value) const {
    Report(MessageCode::CantWrite, value, MessageLevel::Error);
    return false;
}

void CSWFObject::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    // When the target is this very object, the delete below would destroy the source, so it
    // returns first.
    if (copy == this) return;
    delete copy;
    copy = nullptr;
    // If the factory fails, copy stays null, so CopyTarget in the derived MakeCopy methods yields
    // null and they copy no fields.
    if (!NewInstance(GetClassID(), copy, owner, style)) {
        if (CLowCoreInterface* sink = GetSink())
            sink->AddString("Error: Can't create instance of class %s", GetClassName());
    }
}

bool CSWFItem::ReadSWF(CSWFStream* stream) { return stream != nullptr && stream->NotOverrun(); }
bool CSWFItem::WriteSWF(CSWFStream* stream) { return stream != nullptr && stream->NotOverrun(); }

void CTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CTag>(copy)) {
        target->m_Code = m_Code;
        target->m_LongHeader = m_LongHeader;
    }
}

void CAction::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CAction>(copy)) target->m_Code = m_Code;
}
