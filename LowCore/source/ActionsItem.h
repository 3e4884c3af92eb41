// The byte code of one script: the body of a DoAction or DoInitAction tag,
// the actions of a button or of a button condition, the actions of a clip
// event. Each action record becomes an object of its action's class, and
// the list ends with the End action. An action code no class knows, and an
// action whose operands cannot be read whole from its record, are kept as
// bytes in a CUnKnownAction with their code and written back as they were.
//
// Branches: every byte count that reaches through the script (If, Jump,
// With, Try, DefineFunction, DefineFunction2; see BlockActions.h) is turned
// into the index of the action it reaches when the list is read, and back
// into bytes from the actions' sizes at the time the list is written, so
// the jumps stay right when actions change size in between. Nothing
// renumbers the indices when actions are inserted, removed or moved: code
// that edits a list keeps the stored indices pointing at their targets.
// Index N (the number of actions) stands for the End record.
//
// A count that does not land on a record boundary between the start of the
// script and the End record cannot be turned into an index: it is reported
// (0x801B), its validity flag is cleared and it is written back as read.
// So that it still reaches the same byte, a list holding such a count (or
// an index outside the list) writes every record in its read size: bytes
// an action record held beyond its operands are then written back too.
// Otherwise they are dropped.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "SWFItems.h"

class CActionsItem : public CSWFItemsUnCountable {
public:
    CActionsItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CActionsItem; }

    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    bool IsLastItem(const CSWFItem* item) const override;
    // Reads one action record into an object of its code's class; false
    // only when no record could be framed.
    bool GetSWFItem(CSWFStream* stream, CSWFItem*& slot, int classId) override;
    // Reads the action's operands from the record body and turns its byte
    // counts into target indices; keeps bytes left over in the record.
    bool ItemReadSWF(CSWFStream* body, CSWFItem* item) override;
    // Writes one action framed as a record with its code.
    bool PostSWFItem(CSWFStream* stream, CSWFItem* item) override;
    // Appends a default action of the class of `code`; returns its index.
    int Add(int code) override;

    // The class id for an action code; CUnKnownAction for codes no class
    // knows (or whose class the factory cannot build).
    static int GetActionClass(uint8_t code);
    // The byte offset, counted from the end of action `from`, of the start
    // of action `to`; 0 for indices outside the table of the last read or write.
    long GetBranchOffset(long from, long to) const;
    // The action reached from the end of action `from` by `offset` bytes:
    // going back, the action whose record holds the target byte; going
    // forward, the first record boundary at or after it. 0 when the target
    // lies before the script or beyond the start of the End record.
    long GetIndexOffset(long from, long offset) const;

    // Where each record starts, counted from the start of the list, with the
    // End record last and the end of the list after it. Built at the start
    // of every read (from the records as they are in the data) and write
    // (from the records as they will be written).
    std::vector<int64_t> m_ActionStarts;

private:
    // The record boundaries of the data ahead, without reading any action.
    void ScanRecords(CSWFStream* stream);
    // Replaces the action in `slot` by a CUnKnownAction holding the whole body.
    void KeepRaw(CSWFStream* body, CSWFItem*& slot);
    // The record boundaries the actions will have when written.
    void MeasureRecords(bool keepReadSizes);
    bool ByteOffset(long from, long to, int64_t& offset) const;
    void IndexBranches(CAction* action, long from);
    // Recomputes the byte counts of action `index` from its target indices;
    // false (reported) when one does not fit its field.
    bool ResolveBranches(CAction* action, long index);
    // Whether some byte count will be written as read rather than computed.
    bool HoldsBranchKeptAsRead();
    // The bytes the action's record held beyond its operands (null if none).
    const std::vector<uint8_t>* SurplusOf(const CSWFItem* action) const;
    bool WriteRecord(CSWFStream* stream, CSWFItem* item, const std::vector<uint8_t>* surplus);

    // Record bytes beyond the operands, by action, from the last read
    // (copies of the list carry them over to their own actions).
    std::unordered_map<const CSWFItem*, std::vector<uint8_t>> m_SurplusBytes;
};
