// Reading a whole movie image into a document and writing it back, as the
// round-trip tests over real movies do.
#pragma once

#include <memory>

#include "Document.h"
#include "RecordingSink.h"
#include "TestBytes.h"

struct MovieRead {
    bool read = false;
    Bytes inflated;  // the input as the reader left it (body inflated, "FWS")
};

// Reads `bytes` into `document`, both reporting to `sink`.
MovieRead ReadMovie(const Bytes& bytes, CSWF& document, RecordingSink& sink);

// The document written uncompressed; empty when the write fails.
Bytes WriteUncompressed(CSWF& document);

// A deep copy of the document (MakeCopy), without sink or dictionary.
std::unique_ptr<CSWF> DeepCopy(const CSWF& document);
