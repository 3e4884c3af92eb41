// The precision passes over the corpus at ratio 1, with and without the
// heuristic: every movie that reads still writes, reads back and writes the
// same bytes again.
#include <gtest/gtest.h>

#include "Document.h"
#include "FontPrecision.h"
#include "PassRoundTrip.h"
#include "ShapePrecision.h"

namespace {

// Under the sanitizers each of the four runs takes a quarter of the usual
// sample, so that together they still cover it.
int Stride() { return CorpusSampleStride() == 1 ? 1 : 4 * CorpusSampleStride(); }

// Where run `run` of the four starts.
int Offset(int run) { return run * Stride() / 4; }

TEST(PrecisionCorpus, ShapesAndMorphShapes) {
    for (bool heuristic : {false, true}) {
        const PassTotals totals = ExpectPassRoundTrips(
            [heuristic](CSWF& movie) {
                OptimizeShapes(&movie, 1, heuristic);
                OptimizeMorphShapes(&movie, 1, heuristic);
            },
            Stride(), Offset(heuristic ? 1 : 0));
        PrintPassTotals(heuristic ? "OptimizeShapes+Morphs (heuristic)" : "OptimizeShapes+Morphs", totals);
    }
}

TEST(PrecisionCorpus, Fonts) {
    for (bool heuristic : {false, true}) {
        const PassTotals totals = ExpectPassRoundTrips(
            [heuristic](CSWF& movie) { OptimizeFonts(&movie, 1, heuristic); }, Stride(), Offset(heuristic ? 3 : 2));
        PrintPassTotals(heuristic ? "OptimizeFonts (heuristic)" : "OptimizeFonts", totals);
    }
}

}  // namespace
