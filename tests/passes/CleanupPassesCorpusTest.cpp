// The clean-up passes and the removal of unused definitions over the
// corpus, each alone: every movie that reads
// still writes, reads back and writes the same bytes again.
#include <gtest/gtest.h>

#include "Document.h"
#include "EdgeCleanup.h"
#include "PassRoundTrip.h"
#include "StyleCleanup.h"
#include "UnusedObjects.h"

namespace {

// Under the sanitizers each pass takes its own share of the sample, so that
// together they still cover it.
constexpr int Passes = 4;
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

}  // namespace
