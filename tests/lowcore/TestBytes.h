// Small helpers for tests that build byte streams.
#pragma once

#include <cstdint>
#include <vector>

#include "SWFStream.h"

using Bytes = std::vector<uint8_t>;

// An empty stream gives an empty vector without reading its data pointer.
inline Bytes Contents(const CSWFStream& s) {
    return s.GetSize() ? Bytes(s.GetData(), s.GetData() + s.GetSize()) : Bytes{};
}

inline void Fill(CSWFStream& s, const Bytes& bytes) {
    s.SetSize(0);
    s.WriteBuf(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Rewinding makes the next read start at the first written byte.
    s.SetPosition(0);
}
