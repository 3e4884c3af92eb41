// The outline sizes the geometry benchmarks run at, with the linear fit that
// shows a pass staying O(n) as outlines grow.
#pragma once

#include <benchmark/benchmark.h>

inline void EdgeCounts(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("edges")
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oN);
}
