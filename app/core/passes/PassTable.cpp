#include "PassTable.h"

#include "Document.h"
#include "SWFInfo.h"

// Every pass joins the table here as it is built; until then its slot stays
// empty.
OptimizerPasses BuiltPasses() {
    OptimizerPasses passes;
    passes.ReadStatistics = [](CSWFStream& movie) { return std::make_shared<const CSWFInfo>(&movie); };
    passes.BuildDictionary = [](CSWF& document) { return std::make_unique<CSWFTable>(document.m_pTags); };
    return passes;
}
