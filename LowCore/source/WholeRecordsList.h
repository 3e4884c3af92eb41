// Record lists read on behalf of a single tag keep reading after a record
// that failed, as every list does, but such a list cannot be written back as
// it was: the list then fails its read, so that the tag holding it is kept as
// its original bytes instead of being written half read.
#pragma once

#include "SWFItems.h"

template <class List>
class CWholeRecordsList : public List {
public:
    using List::List;

    bool ReadSWF(CSWFStream* stream) override {
        m_RecordFailed = false;
        const bool read = List::ReadSWF(stream);
        return read && !m_RecordFailed;
    }
    bool ItemReadSWF(CSWFStream* stream, CSWFItem* item) override {
        const bool read = List::ItemReadSWF(stream, item);
        if (!read) m_RecordFailed = true;
        return read;
    }

private:
    bool m_RecordFailed = false;
};
