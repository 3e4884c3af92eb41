// The movie as the driver holds it before its passes: scripts as bytes, the
// dictionary attached. Shared by the benchmarks that run passes over the
// corpus.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Document.h"
#include "SWFStream.h"
#include "SWFTable.h"

inline std::unique_ptr<CSWF> ReadForPasses(const std::vector<unsigned char>& bytes) {
    CSWFStream input;
    input.WriteBuf(bytes.data(), static_cast<uint32_t>(bytes.size()));
    input.SetPosition(0);
    auto movie = std::make_unique<CSWF>(nullptr, NoItemStyle, false);
    if (!movie->ReadSWF(&input)) return nullptr;
    movie->SetTable(new CSWFTable(movie->m_pTags));
    return movie;
}
