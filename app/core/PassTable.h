// The table through which the driver calls every pass of the optimiser, in
// the order of its steps. An empty slot is a pass that is not built: the
// driver still goes through its step (progress and cancel test) and does
// nothing there. Tests fill the slots with recording fakes.
#pragma once

#include <functional>
#include <memory>

#include "PassArguments.h"
#include "SWFTable.h"

class CSWF;
class CSWFInfo;
class CSWFStream;

struct OptimizerPasses {
    // Statistics of a movie read from a stream at its start (a preview keeps
    // those of the input and of the output).
    std::function<std::shared_ptr<const CSWFInfo>(CSWFStream&)> ReadStatistics;

    std::function<void(CSWF&)> ConvertDefineBitsToDefineBitsJpeg2;              // step 2
    std::function<std::unique_ptr<CSWFTable>(CSWF&)> BuildDictionary;           // step 3
    std::function<void(CSWF&, const ReduceArguments&)> OptimizeReduce;          // step 4
    std::function<void(CSWF&)> OptimizeKnife;                                   // step 5
    std::function<void(CSWF&, const PictureArguments&)> OptimizePictures;       // step 6
    std::function<void(CSWF&, const SoundLimits&)> ReencodeSounds;              // step 7
    std::function<void(CSWF&, const VideoArguments&)> ReencodeVideos;           // step 8
    std::function<void(CSWF&, const PrecisionArguments&)> OptimizeShapes;       // step 9
    std::function<void(CSWF&)> OptimizeEdgesInShapes;                           // step 10
    std::function<void(CSWF&)> RemoveNotUsedStyles;                             // step 11
    std::function<void(CSWF&, const PrecisionArguments&)> OptimizeMorphShapes;  // step 12
    std::function<void(CSWF&, const ReduceArguments&)> OptimizeReduceFont;      // step 13
    std::function<void(CSWF&, const PrecisionArguments&)> OptimizeFonts;        // step 14
    std::function<void(CSWF&)> OptimizeEdgesInFonts;                            // step 15
    std::function<void(CSWF&)> RemoveNotUsedObjects;                            // step 16
    std::function<void(CSWF&, double ratio)> AllToSprite;                       // step 17
};

// The passes built so far. The shapes, glyphs, pictures, sounds and video
// streams of a movie are each handled on their own, on `threads` threads in
// all (the driver's included; 0: the machine's cores); the output is the
// same for any count.
OptimizerPasses BuiltPasses(unsigned threads = 0);
