// A movie that was read and written must read back and write the same bytes.
#include <cstdlib>
#include <cstring>

#include "MovieInput.h"

namespace {

bool Write(CSWF& document, CSWFStream& output) {
    document.m_pHeader->m_Compressed = false;
    return document.WriteSWF(&output);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSWF document(nullptr, NoItemStyle, true);
    CSWFStream input;
    if (!ReadMovie(data, size, document, input)) return 0;
    CSWFStream first;
    if (!Write(document, first)) return 0;

    CSWF again(nullptr, NoItemStyle, true);
    CSWFStream reread;
    if (!ReadMovie(first.GetData(), first.GetSize(), again, reread)) std::abort();
    CSWFStream second;
    if (!Write(again, second)) std::abort();
    if (second.GetSize() != first.GetSize() || std::memcmp(second.GetData(), first.GetData(), first.GetSize()) != 0)
        std::abort();
    return 0;
}
