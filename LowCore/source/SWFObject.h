// Base of every record, tag, action, list and document.
#pragma once

#include <cstdint>

#include "LowCoreInterface.h"
#include "LowCoreObject.h"

class CInflateBudget;
class CSWFStream;

// Item style: the record-layout variant handed down by the containing tag.
inline constexpr uint8_t NoItemStyle = 255;

class CSWFObject : public CLowCoreObject {
public:
    explicit CSWFObject(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CSWFObject() override;
    CSWFObject(const CSWFObject&) = delete;
    CSWFObject& operator=(const CSWFObject&) = delete;

    int GetClassID() const override { return ClassId::CSWFObject; }

    virtual bool ReadSWF(CSWFStream* stream);
    virtual bool WriteSWF(CSWFStream* stream);
    virtual void SetItemStyle(uint8_t style) { m_Style = style; }
    // Deep copy into `copy`: whatever `copy` holds (unless it is this very
    // object) is deleted and replaced by a new object of this class that
    // belongs to `owner`. Every class first calls its base's MakeCopy, then
    // copies its own fields into the object CopyTarget() gives.
    virtual void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const;

    // The sink of the document this object belongs to (null when there is none).
    CLowCoreInterface* GetSink() const;
    // What the document this object belongs to may still inflate (null when
    // there is no document).
    CInflateBudget* GetInflateBudget() const;
    // Reports a coded message with this object as source; silent without a
    // sink. The detail text's format and its arguments reach the sink as
    // given, unformatted, so that the sink can look the format up in its
    // table of texts before it fills in the arguments.
    template <class... Args>
    void Report(int32_t code, int64_t value, uint8_t level, const char* format = nullptr, Args... args) const {
        if (CLowCoreInterface* sink = GetSink())
            sink->AddMessage(const_cast<CSWFObject*>(this), code, value, level, format, args...);
    }
    // Reports that this object holds something its format cannot encode
    // (0x8019 with `value`) and returns false: a writer that meets such a
    // field refuses the whole record rather than write it wrapped.
    bool RefuseWrite(int64_t value = 0) const;

    CSWFObject* m_pOwner;
    uint8_t m_Style;

protected:
    // The sink and the inflate budget a document hands to the objects it
    // owns; only documents have them.
    virtual CLowCoreInterface* GetDocumentSink() const { return nullptr; }
    virtual CInflateBudget* GetDocumentInflateBudget() { return nullptr; }

    // The object a derived MakeCopy fills, or null when there is nothing to copy
    // (copy failed, or the object was copied onto itself).
    template <class T>
    T* CopyTarget(CSWFObject* copy) const {
        return (copy != nullptr && copy != this) ? static_cast<T*>(copy) : nullptr;
    }
};

// Copies `source` into the child slot `child` (deleting what it held); a null
// source deletes the child.
template <class T>
void CopyInto(const T* source, T*& child, CSWFObject* owner, uint8_t style) {
    if (source == child) return;
    if (source == nullptr) {
        delete child;
        child = nullptr;
        return;
    }
    CSWFObject* slot = child;
    source->MakeCopy(owner, style, slot);
    child = static_cast<T*>(slot);
}

// For setters whose null argument changes nothing: copies a given record
// into the child slot.
template <class T>
void CopyIfGiven(const T* source, T*& child, CSWFObject* owner, uint8_t style) {
    if (source != nullptr) CopyInto(source, child, owner, style);
}

class CSWFItem : public CSWFObject {
public:
    using CSWFObject::CSWFObject;
    int GetClassID() const override { return ClassId::CSWFItem; }
    // An empty record reads and writes nothing and fails once the stream overran.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    virtual bool IsEmpty() const { return false; }
    virtual void SetEmpty() {}
};

// A tag of the movie; its framing is done by the tag list.
class CTag : public CSWFItem {
public:
    using CSWFItem::CSWFItem;
    int GetClassID() const override { return ClassId::CTag; }
    bool IsEmpty() const override { return m_Code == 0; }
    void SetEmpty() override { m_Code = 0; }
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    bool m_LongHeader = false;
    uint16_t m_Code = 0;
};

// An action of a script; its framing is done by the action list.
class CAction : public CSWFItem {
public:
    using CSWFItem::CSWFItem;
    int GetClassID() const override { return ClassId::CAction; }
    bool IsEmpty() const override { return m_Code == 0; }
    void SetEmpty() override { m_Code = 0; }
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint8_t m_Code = 0;
};

// The factory: builds a default object of the class `classId`, or returns
// false and leaves `slot` untouched when no such class can be built.
bool NewInstance(int classId, CSWFObject*& slot, CSWFObject* owner, uint8_t style);
// Whether the factory can build the class `classId`.
bool CanBuild(int classId);
