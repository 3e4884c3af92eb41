#include "MovieBytes.h"

MovieRead ReadMovie(const Bytes& bytes, CSWF& document, RecordingSink& sink) {
    MovieRead result;
    CSWFStream input;
    input.m_pMessages = &sink;
    Fill(input, bytes);
    document.m_pMessages = &sink;
    result.read = document.ReadSWF(&input);
    result.inflated = Contents(input);
    // Written back uncompressed: compare with the plain signature.
    if (!result.inflated.empty()) result.inflated[0] = 'F';
    return result;
}

Bytes WriteUncompressed(CSWF& document) {
    document.m_pHeader->m_Compressed = false;
    CSWFStream out;
    if (!document.WriteSWF(&out)) return {};
    return Contents(out);
}

std::unique_ptr<CSWF> DeepCopy(const CSWF& document) {
    CSWFObject* copy = nullptr;
    document.MakeCopy(nullptr, NoItemStyle, copy);
    return std::unique_ptr<CSWF>(static_cast<CSWF*>(copy));
}
