// An ordered vector of objects that owns them or only refers to them.
#pragma once

#include <cstdint>
#include <vector>

class CSWFObject;

class CObjectList {
public:
    explicit CObjectList(bool owns) : m_Owns(owns) {}
    virtual ~CObjectList();
    CObjectList(const CObjectList&) = delete;
    CObjectList& operator=(const CObjectList&) = delete;

    int GetSize() const { return static_cast<int>(m_Items.size()); }
    // The object at `index`, or null outside the list.
    CSWFObject* GetItem(int index) const;
    int AddObject(CSWFObject* object);
    bool InsertObject(int index, CSWFObject* object);
    bool DeleteObject(int index);
    void SetItem(int index, CSWFObject* object);
    void MoveItem(int from, int to);
    int IndexOf(const CSWFObject* object) const;
    void SetSize(int n);
    void SetItemsStyle(uint8_t style);
    bool ClearList();

    bool m_Owns;
    std::vector<CSWFObject*> m_Items;
};
