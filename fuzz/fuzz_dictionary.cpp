// Builds the character dictionary and the statistics of any movie, then
// writes it (building the dictionary completes placements).
#include "MovieInput.h"
#include "SWFInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSWF document(nullptr, NoItemStyle, true);
    CSWFStream input;
    if (ReadMovie(data, size, document, input)) {
        document.SetTable(new CSWFTable(document.m_pTags));
        CSWFStream output;
        document.WriteSWF(&output);
    }
    CSWFStream stored;
    stored.WriteBuf(data, static_cast<uint32_t>(size));
    stored.SetPosition(0);
    CSWFInfo info(&stored);
    return 0;
}
