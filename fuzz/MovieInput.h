// Reads fuzz input as a movie the way the program does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Document.h"

inline bool ReadMovie(const uint8_t* data, size_t size, CSWF& document, CSWFStream& input) {
    if (size > UINT32_MAX) return false;
    input.WriteBuf(data, static_cast<uint32_t>(size));
    input.SetPosition(0);
    return document.ReadSWF(&input);
}
