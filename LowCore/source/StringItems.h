// The text records of the format: NUL-terminated strings, strings with a
// length byte, and a counted list of NUL-terminated strings.
#pragma once

#include <string>
#include <string_view>

#include "SWFItems.h"

class CStringMainItem : public CSWFItem {
public:
    CStringMainItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CStringMainItem() override;
    int GetClassID() const override { return ClassId::CStringMainItem; }
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // Replaces the text by a copy of `source`; null empties it.
    void SetData(CSWFStream* source);
    std::string GetText() const;
    void SetText(std::string_view text);

    // The text bytes, without terminator or length byte.
    CSWFStream* m_pStream;
};

class C0TrmStringItem : public CStringMainItem {
public:
    using CStringMainItem::CStringMainItem;
    int GetClassID() const override { return ClassId::C0TrmStringItem; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;

private:
    bool ReadBitwise(CSWFStream* stream);
};

class CPascalStringItem : public CStringMainItem {
public:
    using CStringMainItem::CStringMainItem;
    int GetClassID() const override { return ClassId::CPascalStringItem; }
    bool ReadSWF(CSWFStream* stream) override;
    // A text longer than its length byte can count fails the write.
    bool WriteSWF(CSWFStream* stream) override;
};

// Reads a string that a flag, a type byte or the record layout says is
// there. At the end of the data a string reads as empty without consuming
// anything and would be written back one byte longer than it was read, so
// there it fails.
bool ReadAnnouncedString(C0TrmStringItem* text, CSWFStream* stream);

class C0TrmStringsItem : public CSWFItemsWordCount {
public:
    C0TrmStringsItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::C0TrmStringsItem; }
};
