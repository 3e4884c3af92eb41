// Tags that keep the rest of their body as bytes read it through here.
#pragma once

#include <algorithm>

#include "DumpItem.h"
#include "SWFStream.h"

// Reads everything after the cursor into `dump`; false when the body had
// already overrun or the dump could not take the bytes.
inline bool ReadBodyRest(CDumpItem* dump, CSWFStream* body) {
    dump->SetReadingSize(static_cast<uint32_t>(std::max<int64_t>(0, body->GetDataRest())));
    return dump->ReadSWF(body) && body->NotOverrun();
}
