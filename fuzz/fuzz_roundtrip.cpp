// A movie that was read and written must read back and write the same bytes,
// and a deep copy of it must write the same bytes as the movie itself.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "MovieInput.h"

namespace {

bool Write(CSWF& document, CSWFStream& output) {
    document.m_pHeader->m_Compressed = false;
    return document.WriteSWF(&output);
}

bool SameBytes(const CSWFStream& a, const CSWFStream& b) {
    return a.GetSize() == b.GetSize() && (a.GetSize() == 0 || std::memcmp(a.GetData(), b.GetData(), a.GetSize()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSWF document(nullptr, NoItemStyle, true);
    CSWFStream input;
    if (!ReadMovie(data, size, document, input)) return 0;
    // Copied before the first write, which may bring records into their
    // written form.
    CSWFObject* slot = nullptr;
    document.MakeCopy(nullptr, NoItemStyle, slot);
    const std::unique_ptr<CSWF> copy(static_cast<CSWF*>(slot));
    if (!copy) std::abort();

    CSWFStream first;
    if (!Write(document, first)) return 0;
    CSWFStream copied;
    if (!Write(*copy, copied) || !SameBytes(copied, first)) std::abort();

    CSWF again(nullptr, NoItemStyle, true);
    CSWFStream reread;
    if (!ReadMovie(first.GetData(), first.GetSize(), again, reread)) std::abort();
    CSWFStream second;
    if (!Write(again, second) || !SameBytes(second, first)) std::abort();
    return 0;
}
