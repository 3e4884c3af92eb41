// The clean-up passes, the removal of unused definitions and the timeline
// sprite over the corpus, each alone: every movie that reads
// still writes, reads back and writes the same bytes again.
#include <gtest/gtest.h>

#include "Document.h"
#include "EdgeCleanup.h"
#include "PassRoundTrip.h"
#include "StyleCleanup.h"
#include "TimelineSprite.h"
#include "UnusedObjects.h"

namespace {

// Under the sanitizers each pass takes its own share of the sample, so that
// together they still cover it.
constexpr int Passes = 6;
int Stride() { return CorpusSampleStride() == 1 ? 1 : Passes * CorpusSampleStride(); }
int Offset(int pass) { return CorpusSampleStride() == 1 ? 0 : pass * CorpusSampleStride(); }

TEST(CleanupPassesCorpus, EdgesInShapes) {
    PrintPassTotals("OptimizeEdgesInShapes",
                    ExpectPassRoundTrips([](CSWF& movie) { OptimizeEdgesInShapes(&movie); }, Stride(), Offset(0)));
}

TEST(CleanupPassesCorpus, EdgesInFonts) {
    PrintPassTotals("OptimizeEdgesInFonts",
                    ExpectPassRoundTrips([](CSWF& movie) { OptimizeEdgesInFonts(&movie); }, Stride(), Offset(1)));
}

TEST(CleanupPassesCorpus, Styles) {
    PrintPassTotals("RemoveNotUsedStyles",
                    ExpectPassRoundTrips([](CSWF& movie) { RemoveNotUsedStyles(&movie); }, Stride(), Offset(2)));
}

TEST(CleanupPassesCorpus, UnusedObjects) {
    PrintPassTotals("RemoveNotUsedObjects",
                    ExpectPassRoundTrips([](CSWF& movie) { RemoveNotUsedObjects(&movie); }, Stride(), Offset(3)));
}

// At the default preset's ratio, 1, and unscaled, where every movie the
// pass accepts moves.
TEST(CleanupPassesCorpus, TimelineSprite) {
    PrintPassTotals("AllToSprite 1",
                    ExpectPassRoundTrips([](CSWF& movie) { AllToSprite(&movie, 1.0); }, Stride(), Offset(4)));
}

TEST(CleanupPassesCorpus, TimelineSpriteUnscaled) {
    PrintPassTotals("AllToSprite 0",
                    ExpectPassRoundTrips([](CSWF& movie) { AllToSprite(&movie, 0.0); }, Stride(), Offset(5)));
}

}  // namespace
