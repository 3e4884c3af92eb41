#include "PassTable.h"

#include "Blinder.h"
#include "Document.h"
#include "SWFInfo.h"

// Every pass joins the table here as it is built; until then its slot stays
// empty.
OptimizerPasses BuiltPasses() {
    OptimizerPasses passes;
    passes.ReadStatistics = [](CSWFStream& movie) { return std::make_shared<const CSWFInfo>(&movie); };
    passes.BuildDictionary = [](CSWF& document) { return std::make_unique<CSWFTable>(document.m_pTags); };
    passes.ReencodeVideos = [](CSWF& document, const VideoArguments& arguments) {
        CBlinder blinder;
        blinder.m_pSWF = &document;
        blinder.m_BitRate = arguments.BitRate;
        blinder.m_Scale = arguments.Scale;
        try {
            blinder.ProcessVideoStream();
        } catch (...) {
            blinder.FreeDecodeBuffer();
            throw;
        }
        blinder.FreeDecodeBuffer();
    };
    return passes;
}
