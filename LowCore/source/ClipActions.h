// Clip-event scripts that a PlaceObject2 or PlaceObject3 attaches to a sprite
// instance: the union of the events used, then one record per event set with
// its script, closed by a record without events. The event bits take 16 bits
// in movies of version 5 and lower, 32 bits from version 6 on.
#pragma once

#include <cstdint>

#include "SWFItems.h"
#include "WholeRecordsList.h"

class CActionsItem;

class CClipEventFlagsItem : public CSWFItem {
public:
    using CSWFItem::CSWFItem;
    int GetClassID() const override { return ClassId::CClipEventFlagsItem; }
    bool ReadSWF(CSWFStream* stream) override;
    // Fails, without writing anything, when an event of bits 16-18 is set in
    // the 16-bit form, which cannot hold it.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    // No event set.
    bool IsEmpty() const override { return GetFlags() == 0; }
    void SetEmpty() override { SetFlags32(0); }

    // m_Flags from the 19 event flags.
    void ApplyFlags() { m_Flags = GetFlags(); }
    // The 19 event flags from m_Flags.
    void ApplyEvents();
    // Takes the bits of `flags` unless they equal the current events; the
    // 16-bit form leaves the events of bits 16-18 alone in that case.
    void SetFlags16(uint16_t flags);
    void SetFlags32(uint32_t flags);
    // The events as bits, built from the flags.
    uint32_t GetFlags() const;

    // The event bits as an integer; rebuilt from the flags before every use.
    uint32_t m_Flags = 0;
    bool m_ClipEventConstruct = false;       // bit 18
    bool m_ClipEventKeyPress = false;        // bit 17
    bool m_ClipEventDragOut = false;         // bit 16
    bool m_ClipEventDragOver = false;        // bit 15
    bool m_ClipEventRollOut = false;         // bit 14
    bool m_ClipEventRollOver = false;        // bit 13
    bool m_ClipEventReleaseOutside = false;  // bit 12
    bool m_ClipEventRelease = false;         // bit 11
    bool m_ClipEventPress = false;           // bit 10
    bool m_ClipEventInitialize = false;      // bit 9
    bool m_ClipEventData = false;            // bit 8
    bool m_ClipEventKeyUp = false;           // bit 7
    bool m_ClipEventKeyDown = false;         // bit 6
    bool m_ClipEventMouseUp = false;         // bit 5
    bool m_ClipEventMouseDown = false;       // bit 4
    bool m_ClipEventMouseMove = false;       // bit 3
    bool m_ClipEventUnload = false;          // bit 2
    bool m_ClipEventEnterFrame = false;      // bit 1
    bool m_ClipEventLoad = false;            // bit 0

private:
    // Whether the owning movie stores the events in 32 bits.
    bool UsesWideFlags() const;
};

// One event set and its script; a record without events ends the list.
class CClipActionsRecordItem : public CSWFItem {
public:
    CClipActionsRecordItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CClipActionsRecordItem() override;
    int GetClassID() const override { return ClassId::CClipActionsRecordItem; }
    // Fails when the record size runs past the data; the script is read
    // within the record's bytes only.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    bool IsEmpty() const override;
    void SetEmpty() override;
    void SetEventFlags(const CClipEventFlagsItem* flags);
    void SetActions(const CActionsItem* actions);

    CClipEventFlagsItem* m_pEventFlags;
    uint8_t m_KeyCode = 0;  // present with the key-press event
    CActionsItem* m_pActions;
};

// The event records, closed by a record without events; fails when one of
// them could not be read.
class CClipActionsRecordsItem : public CWholeRecordsList<CSWFItemsUnCountable> {
public:
    CClipActionsRecordsItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CClipActionsRecordsItem; }
};

class CClipActionsItem : public CSWFItem {
public:
    CClipActionsItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CClipActionsItem() override;
    int GetClassID() const override { return ClassId::CClipActionsItem; }
    bool ReadSWF(CSWFStream* stream) override;
    // The reserved field is written as 0.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetAllEventFlags(const CClipEventFlagsItem* flags);
    void SetClipActionsRecords(const CClipActionsRecordsItem* records);

    CClipEventFlagsItem* m_pAllEventFlags;
    CClipActionsRecordsItem* m_pClipActionsRecords;
};
