#include "LeftAsItWas.h"

#include "Document.h"
#include "LowCoreInterface.h"

bool NoteLeftAsItWas(const CSWF* movie, const std::string& what, const std::string& reason) {
    if (movie != nullptr && movie->m_pMessages != nullptr)
        movie->m_pMessages->AddString("%s left as it was: %s", what.c_str(), reason.c_str());
    return false;
}
