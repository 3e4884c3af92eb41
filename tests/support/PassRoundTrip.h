// Runs one optimisation pass over corpus movies the way the driver does
// (scripts kept as bytes, the character dictionary built and attached) and
// checks what every pass owes: a movie that reads still writes, the output
// reads back, and it writes the same bytes again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CorpusFiles.h"

class CSWF;

struct PassTotals {
    int movies = 0;       // movies read and run through the pass
    int changed = 0;      // movies whose written bytes the pass changed
    uint64_t before = 0;  // bytes of those movies written without the pass
    uint64_t after = 0;   // and with it
};

// Every `stride`-th movie of the corpus, starting at `offset`. Failures are
// reported through GoogleTest with the movie's name.
PassTotals ExpectPassRoundTrips(const std::function<void(CSWF&)>& pass, int stride = CorpusSampleStride(),
                                int offset = 0);

// The same over the movies given.
PassTotals ExpectPassRoundTrips(const std::function<void(CSWF&)>& pass, const std::vector<CorpusFile>& files);

// Prints the totals under `name`, for the test log.
void PrintPassTotals(const std::string& name, const PassTotals& totals);
