// Record lists: runs of like records, closed by a terminator record or
// preceded by a count of one of several kinds. A list owns its elements.
#pragma once

#include <memory>

#include "ObjectList.h"
#include "SWFObject.h"

class CSWFItems : public CSWFItem {
public:
    CSWFItems(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CSWFItems; }

    bool IsEmpty() const override { return m_pItems->GetSize() == 0; }
    void SetEmpty() override { m_pItems->ClearList(); }
    void SetItemStyle(uint8_t style) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // Builds an element of `classId`; reports 0x8017 when it cannot.
    virtual bool CreateItem(CSWFItem*& slot, int classId);
    virtual bool DestroyItem(CSWFItem*& slot);
    // Reads or writes one element, reporting 0x8018 or 0x8019 on failure.
    virtual bool ItemReadSWF(CSWFStream* stream, CSWFItem* item);
    virtual bool ItemWriteSWF(CSWFStream* stream, CSWFItem* item);
    // Creates and reads the next element; the element stays in `slot` even
    // when its read failed.
    virtual bool GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int classId);
    virtual bool PostSWFItem(CSWFStream* stream, CSWFItem* item);
    // Appends a default element; returns its index, 0 when none was made.
    virtual int Add(int code);

    // Element access for the records that own the list.
    int GetSize() const { return m_pItems->GetSize(); }
    CSWFItem* GetAt(int index) const { return static_cast<CSWFItem*>(m_pItems->GetItem(index)); }
    // Appends an element the list takes ownership of.
    void Append(CSWFItem* item) { m_pItems->AddObject(item); }

    std::unique_ptr<CObjectList> m_pItems;
    int m_ItemClassID = ClassId::CSWFItem;

protected:
    // Writes every element in order; false at the first failure.
    bool WriteItems(CSWFStream* stream);
};

// A run closed by a terminator record.
class CSWFItemsUnCountable : public CSWFItems {
public:
    using CSWFItems::CSWFItems;
    ~CSWFItemsUnCountable() override;
    int GetClassID() const override { return ClassId::CSWFItemsUnCountable; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void SetItemStyle(uint8_t style) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    virtual CSWFItem* GetLastItem() const { return m_pLastItem; }
    virtual void SetLastItem(const CSWFItem* item);
    virtual bool IsLastItem(const CSWFItem* item) const { return item != nullptr && item->IsEmpty(); }
    bool PostLastItem(CSWFStream* stream);

    CSWFItem* m_pLastItem = nullptr;

private:
    // Makes an empty element of the element class the terminator.
    void MakeTerminator();
};

// A run preceded by a count.
class CSWFItemsCountable : public CSWFItems {
public:
    using CSWFItems::CSWFItems;
    int GetClassID() const override { return ClassId::CSWFItemsCountable; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;

    virtual bool GetSWFItemsCount(CSWFStream* stream, uint32_t& count);
    virtual bool SetSWFItemsCount(CSWFStream* stream, uint32_t count);
};

// A run whose count the parent record reads and writes itself.
class CSWFItemsDefineCountable : public CSWFItemsCountable {
public:
    using CSWFItemsCountable::CSWFItemsCountable;
    int GetClassID() const override { return ClassId::CSWFItemsDefineCountable; }
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    bool GetSWFItemsCount(CSWFStream* stream, uint32_t& count) override;

    // The number of elements held (not the count of the next read).
    uint32_t GetCount() const { return static_cast<uint32_t>(GetSize()); }
    void SetCount(uint32_t count) { m_Count = count; }

    uint32_t m_Count = 0;
};

// A run that reads and writes its own count field.
class CSWFItemsAutoCountable : public CSWFItemsCountable {
public:
    using CSWFItemsCountable::CSWFItemsCountable;
    int GetClassID() const override { return ClassId::CSWFItemsAutoCountable; }
    bool GetSWFItemsCount(CSWFStream* stream, uint32_t& count) override { return ReadSWFItemsCount(stream, count); }
    bool SetSWFItemsCount(CSWFStream* stream, uint32_t count) override;

    virtual bool ReadSWFItemsCount(CSWFStream*, uint32_t& count) {
        count = 0;
        return true;
    }
    virtual bool WriteSWFItemsCount(CSWFStream*, uint32_t) { return true; }
};

class CSWFItemsByteCount : public CSWFItemsAutoCountable {
public:
    using CSWFItemsAutoCountable::CSWFItemsAutoCountable;
    int GetClassID() const override { return ClassId::CSWFItemsByteCount; }
    bool ReadSWFItemsCount(CSWFStream* stream, uint32_t& count) override;
    bool WriteSWFItemsCount(CSWFStream* stream, uint32_t count) override;
};

class CSWFItemsWordCount : public CSWFItemsAutoCountable {
public:
    using CSWFItemsAutoCountable::CSWFItemsAutoCountable;
    int GetClassID() const override { return ClassId::CSWFItemsWordCount; }
    bool ReadSWFItemsCount(CSWFStream* stream, uint32_t& count) override;
    bool WriteSWFItemsCount(CSWFStream* stream, uint32_t count) override;
};

// A byte count, escaped by 0xFF to a 16-bit count except in style 1.
class CSWFItemsByteWordCount : public CSWFItemsWordCount {
public:
    using CSWFItemsWordCount::CSWFItemsWordCount;
    int GetClassID() const override { return ClassId::CSWFItemsByteWordCount; }
    bool ReadSWFItemsCount(CSWFStream* stream, uint32_t& count) override;
    bool WriteSWFItemsCount(CSWFStream* stream, uint32_t count) override;
};

class CSWFItemsEncodedU32Count : public CSWFItemsAutoCountable {
public:
    using CSWFItemsAutoCountable::CSWFItemsAutoCountable;
    int GetClassID() const override { return ClassId::CSWFItemsEncodedU32Count; }
    bool ReadSWFItemsCount(CSWFStream* stream, uint32_t& count) override;
    bool WriteSWFItemsCount(CSWFStream* stream, uint32_t count) override;
};

// Raises the sink's nesting depth for the lifetime of a list read.
class DepthGuard {
public:
    explicit DepthGuard(const CSWFObject* object) : m_pSink(object->GetSink()) {
        if (m_pSink != nullptr) ++m_pSink->m_Depth;
    }
    ~DepthGuard() {
        if (m_pSink != nullptr) --m_pSink->m_Depth;
    }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    CLowCoreInterface* m_pSink;
};
