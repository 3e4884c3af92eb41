#include "PassTable.h"

#include "Blinder.h"
#include "Document.h"
#include "EdgeCleanup.h"
#include "FontPrecision.h"
#include "KnifePass.h"
#include "Muffler.h"
#include "Pictures.h"
#include "Reduce.h"
#include "SWFInfo.h"
#include "ShapePrecision.h"
#include "StyleCleanup.h"
#include "TimelineSprite.h"
#include "UnusedObjects.h"
#include "WorkerPool.h"

// Every pass joins the table here as it is built; until then its slot stays
// empty.
OptimizerPasses BuiltPasses(unsigned threads) {
    // One pool for every pass; it goes with the last copy of the table.
    const auto pool = std::make_shared<WorkerPool>(threads);
    OptimizerPasses passes;
    passes.ReadStatistics = [](CSWFStream& movie) { return std::make_shared<const CSWFInfo>(&movie); };
    passes.ConvertDefineBitsToDefineBitsJpeg2 = [](CSWF& document) { ConvertDefineBitsToDefineBitsJpeg2(&document); };
    passes.BuildDictionary = [](CSWF& document) { return std::make_unique<CSWFTable>(document.m_pTags); };
    passes.OptimizeReduce = [pool](CSWF& document, const ReduceArguments& a) {
        OptimizeReduce(&document, a.Deviation, a.RectifyTolerance, a.JointAngleThreshold, a.CutOffRatio, a.ApproxMode,
                       pool.get());
    };
    passes.OptimizeKnife = [](CSWF& document) { OptimizeKnife(&document); };
    passes.OptimizePictures = [pool](CSWF& document, const PictureArguments& a) {
        OptimizePictures(&document, a.Ratio, a.Quality, a.Filter, a.Heuristic, a.KeepMetadata, a.ForceJPEG, pool.get());
    };
    passes.ReencodeSounds = [pool](CSWF& document, const SoundLimits& limits) {
        CMuffler muffler;
        muffler.m_pSWF = &document;
        muffler.m_pWorkers = pool.get();
        muffler.m_MaxChannels = limits.MaxChannels;
        muffler.m_MaxRate = limits.MaxRate;
        muffler.m_MaxRateCode = limits.MaxRateCode;
        muffler.m_MaxBitRate = limits.MaxBitRate;
        muffler.ProcessEventSound();
        if (limits.Streaming) muffler.ProcessStreamSound();
    };
    passes.ReencodeVideos = [pool](CSWF& document, const VideoArguments& arguments) {
        CBlinder blinder;
        blinder.m_pSWF = &document;
        blinder.m_pWorkers = pool.get();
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
    passes.OptimizeShapes = [](CSWF& document, const PrecisionArguments& a) {
        OptimizeShapes(&document, a.Ratio, a.Heuristic);
    };
    passes.OptimizeMorphShapes = [](CSWF& document, const PrecisionArguments& a) {
        OptimizeMorphShapes(&document, a.Ratio, a.Heuristic);
    };
    passes.OptimizeEdgesInShapes = [](CSWF& document) { OptimizeEdgesInShapes(&document); };
    passes.RemoveNotUsedStyles = [](CSWF& document) { RemoveNotUsedStyles(&document); };
    passes.OptimizeReduceFont = [pool](CSWF& document, const ReduceArguments& a) {
        OptimizeReduceFont(&document, a.Deviation, a.RectifyTolerance, a.JointAngleThreshold, a.CutOffRatio,
                           a.ApproxMode, pool.get());
    };
    passes.OptimizeFonts = [](CSWF& document, const PrecisionArguments& a) {
        OptimizeFonts(&document, a.Ratio, a.Heuristic);
    };
    passes.OptimizeEdgesInFonts = [](CSWF& document) { OptimizeEdgesInFonts(&document); };
    passes.RemoveNotUsedObjects = [](CSWF& document) { RemoveNotUsedObjects(&document); };
    passes.AllToSprite = [](CSWF& document, double ratio) { AllToSprite(&document, ratio); };
    return passes;
}
