/*
 * Keeps object pointers in order in a vector. When m_Owns is set, deleting, replacing, clearing
 * and destroying the list also delete the objects; otherwise they are only let go. Indices outside
 * the list are refused without effect.
 */
#include "ObjectList.h"

#include <algorithm>

#include "SWFObject.h"

CObjectList::~CObjectList() { ClearList(); }

CSWFObject* CObjectList::GetItem(int index) const {
    if (index < 0 || index >= GetSize()) return nullptr;
    return m_Items[static_cast<size_t>(index)];
}

int CObjectList::AddObject(CSWFObject* object) {
    m_Items.push_back(object);
    return GetSize() - 1;
}

bool CObjectList::InsertObject(int index, CSWFObject* object) {
    // The index may equal the size, which appends; null objects are refused here, though AddObject
    // takes them.
    if (object == nullptr || index < 0 || index > GetSize()) return false;
    m_Items.insert(m_Items.begin() + index, object);
    return true;
}

bool CObjectList::DeleteObject(int index) {
    if (index < 0 || index >= GetSize()) return false;
    CSWFObject* object = m_Items[static_cast<size_t>(index)];
    m_Items.erase(m_Items.begin() + index);
    if (m_Owns) delete object;
    return true;
}

void CObjectList::SetItem(int index, CSWFObject* object) {
    if (index < 0 || index >= GetSize()) return;
    CSWFObject*& entry = m_Items[static_cast<size_t>(index)];
    // Reassigning the held object would otherwise delete it in an owning list and leave a dangling
    // entry.
    if (entry == object) return;
    if (m_Owns) delete entry;
    entry = object;
}

void CObjectList::MoveItem(int from, int to) {
    if (from == to || from < 0 || from >= GetSize()) return;
    CSWFObject* object = m_Items[static_cast<size_t>(from)];
    m_Items.erase(m_Items.begin() + from);
    // The target counts in the shortened list: moving index 0 to 9 in four items clamps to 3, the
    // end.
    to = std::clamp(to, 0, GetSize());
    m_Items.insert(m_Items.begin() + to, object);
}

int CObjectList::IndexOf(const CSWFObject* object) const {
    auto it = std::find(m_Items.begin(), m_Items.end(), object);
    return it == m_Items.end() ? -1 : static_cast<int>(it - m_Items.begin());
}

// Growing pads with null; shrinking drops entries without deleting them.
void CObjectList::SetSize(int n) { m_Items.resize(static_cast<size_t>(std::max(n, 0)), nullptr); }

void CObjectList::SetItemsStyle(uint8_t style) {
    for (CSWFObject* object : m_Items)
        if (object != nullptr) object->SetItemStyle(style);
}

bool CObjectList::ClearList() {
    if (m_Owns)
        for (auto it = m_Items.rbegin(); it != m_Items.rend(); ++it) delete *it;
    m_Items.clear();
    return true;
}
