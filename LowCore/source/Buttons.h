// Button characters: DefineButton and DefineButton2 with their state records
// and scripts, and the DefineButtonCxform and DefineButtonSound tags that add
// a colour transform and state sounds to a button defined earlier.
#pragma once

#include <array>
#include <cstdint>

#include "CXFormItem.h"
#include "MatrixItem.h"
#include "SWFItems.h"
#include "WholeRecordsList.h"

class CActionsItem;
class CFilterListItem;
class CSoundInfoItem;

// Record layouts of the two button tags: the second adds a colour transform,
// filters and a blend mode to every state record.
inline constexpr uint8_t ButtonStyle = 5;
inline constexpr uint8_t Button2Style = 6;

// One character shown in one or more button states. A record without any
// state ends the record list.
class CButtonRecord : public CSWFItem {
public:
    CButtonRecord(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CButtonRecord() override;
    int GetClassID() const override { return ClassId::CButtonRecord; }
    bool ReadSWF(CSWFStream* stream) override;
    // A record that shows something always gets its matrix, and in the
    // DefineButton2 layout its colour transform, identity when missing.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    // The colour transform exists exactly in the DefineButton2 layout.
    void SetItemStyle(uint8_t style) override;
    bool IsEmpty() const override;
    // Clears the states and the blend-mode flag and drops the matrix, the
    // colour transform and the filters.
    void SetEmpty() override;

    void SetHasMatrix(bool has);
    void SetHasColorTransform(bool has);
    void SetHasFilterList(bool has);
    // Copies of the arguments; null deletes.
    void SetMatrix(const CMatrixItem* matrix);
    void SetColorTransform(const CCXFormItem* transform);
    void SetFilterList(const CFilterListItem* filters);
    // The matrix, made (identity) when there is none.
    CMatrixItem* GetMatrix();

    bool m_ButtonStateHitTest = false;
    bool m_ButtonStateDown = false;
    bool m_ButtonStateOver = false;
    bool m_ButtonStateUp = false;
    uint16_t m_CharacterID = 0;
    uint16_t m_PlaceDepth = 0;
    CMatrixItem* m_pMatrix = nullptr;
    CCXFormItem* m_pColorTransform = nullptr;
    uint32_t m_Reserved = 0;  // 2 bits, kept as read
    bool m_HasBlendMode = false;
    uint8_t m_BlendMode = 0;
    CFilterListItem* m_pFilterList = nullptr;
};

// The state records of a button, closed by a record without states; fails
// when one of them could not be read.
class CButtonRecordsItem : public CWholeRecordsList<CSWFItemsUnCountable> {
public:
    CButtonRecordsItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CButtonRecordsItem; }
};

// A script of a DefineButton2 and the state transitions (or the key) that
// run it.
class CButtonCondActionItem : public CSWFItem {
public:
    CButtonCondActionItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CButtonCondActionItem() override;
    int GetClassID() const override { return ClassId::CButtonCondActionItem; }
    // The conditions, then the script, unless the record has no condition and
    // nothing follows it: that is a closing record without a script.
    bool ReadSWF(CSWFStream* stream) override;
    // The conditions and the script; the record size is the list's.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    // No key and no transition.
    bool IsEmpty() const override;
    // Clears the key and the transitions; the script stays.
    void SetEmpty() override;
    void SetActions(const CActionsItem* actions);

    uint8_t m_CondKeyPress = 0;  // 7 bits
    bool m_CondOverDownToIdle = false;
    bool m_CondIdleToOverDown = false;
    bool m_CondOutDownToIdle = false;
    bool m_CondOutDownToOverDown = false;
    bool m_CondOverDownToOutDown = false;
    bool m_CondOverDownToOverUp = false;
    bool m_CondOverUpToOverDown = false;
    bool m_CondOverUpToIdle = false;
    bool m_CondIdleToOverUp = false;
    CActionsItem* m_pActions;
};

// The condition records of a DefineButton2: each is preceded by its size
// (0 for the last one) and they run to the end of the tag body.
class CButtonCondActionsItem : public CSWFItemsUnCountable {
public:
    CButtonCondActionsItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CButtonCondActionsItem; }
    // Reads records up to the end of the data; a record without condition
    // and script at the very end closes the list and is kept as its last
    // item. Fails when the data ran out inside a record or a record could not
    // be read.
    bool ReadSWF(CSWFStream* stream) override;
    // Writes every record with its size field; no closing record is written.
    bool WriteSWF(CSWFStream* stream) override;
};

// DefineButton: state records and one script.
class CDefineButtonTag : public CTag {
public:
    // Always built in the DefineButton record layout.
    CDefineButtonTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineButtonTag() override;
    int GetClassID() const override { return ClassId::CDefineButtonTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetItemStyle(uint8_t) override {}
    void SetCharacters(const CButtonRecordsItem* characters);
    void SetActions(const CActionsItem* actions);

    uint16_t m_CharacterID = 0;
    CButtonRecordsItem* m_pCharacters;
    CActionsItem* m_pActions;
};

// DefineButton2: state records, the track-as-menu flag and condition records
// found through the action offset.
class CDefineButton2Tag : public CTag {
public:
    // Always built in the DefineButton2 record layout.
    CDefineButton2Tag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineButton2Tag() override;
    int GetClassID() const override { return ClassId::CDefineButton2Tag; }
    // Fails when the action offset points back into the state records.
    bool ReadSWF(CSWFStream* stream) override;
    // The action offset is recomputed.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetItemStyle(uint8_t) override {}
    void SetCharacters(const CButtonRecordsItem* characters);
    void SetActions(const CButtonCondActionsItem* actions);

    uint16_t m_CharacterID = 0;
    CButtonRecordsItem* m_pCharacters;
    CButtonCondActionsItem* m_pActions;
    bool m_TrackAsMenu = false;
    uint32_t m_Reserved = 0;  // 7 bits, kept as read
};

// DefineButtonCxform: a colour transform (without alpha) for a button.
class CDefineButtonCXFormTag : public CTag {
public:
    CDefineButtonCXFormTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineButtonCXFormTag() override;
    int GetClassID() const override { return ClassId::CDefineButtonCXFormTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetButtonColorTransform(const CCXFormItem* transform);

    uint16_t m_CharacterID = 0;
    CCXFormItem* m_pButtonColorTransform;
};

// DefineButtonSound: a sound for each of four state transitions, in the order
// over-up to idle, idle to over-up, over-up to over-down, over-down to over-up.
// A sound id of 0 means no sound and has no sound information after it.
class CDefineButtonSoundTag : public CTag {
public:
    CDefineButtonSoundTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineButtonSoundTag() override;
    int GetClassID() const override { return ClassId::CDefineButtonSoundTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetButtonSoundInfo0(const CSoundInfoItem* info);
    void SetButtonSoundInfo1(const CSoundInfoItem* info);
    void SetButtonSoundInfo2(const CSoundInfoItem* info);
    void SetButtonSoundInfo3(const CSoundInfoItem* info);

    uint16_t m_CharacterID = 0;
    uint16_t m_ButtonSoundChar0 = 0;
    CSoundInfoItem* m_pButtonSoundInfo0;
    uint16_t m_ButtonSoundChar1 = 0;
    CSoundInfoItem* m_pButtonSoundInfo1;
    uint16_t m_ButtonSoundChar2 = 0;
    CSoundInfoItem* m_pButtonSoundInfo2;
    uint16_t m_ButtonSoundChar3 = 0;
    CSoundInfoItem* m_pButtonSoundInfo3;

private:
    void SetButtonSoundInfo(CSoundInfoItem*& slot, const CSoundInfoItem* info);

    struct State {
        uint16_t CDefineButtonSoundTag::*sound;
        CSoundInfoItem* CDefineButtonSoundTag::*info;
    };
    // The four states in file order.
    static const std::array<State, 4> States;
};
