#!/usr/bin/env bash
# Sets up a fresh machine, builds Trevasse twice (a normal build with GCC and
# one with AddressSanitizer and UndefinedBehaviorSanitizer with clang) and
# runs every test suite, then runs each fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

echo "== source layout =="
bash scripts/check-format.sh

jobs=$(nproc)
# Configures `dir` with the CMake flags given, builds `target` and runs the
# suites, then says how many cases of each skipped and why (CTest counts a
# suite as one test). A failure of either fails the run.
build_and_test() {
    local dir=$1 target=$2 status=0
    shift 2
    cmake -S . -B "$dir" -G Ninja -DTREVASSE_WERROR=ON -DTREVASSE_GUI=ON "$@"
    cmake --build "$dir" -j "$jobs" --target "$target"
    echo "== tests: $dir =="
    rm -rf "$dir/test-results"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" || status=$?
    bash scripts/test-summary.sh "$dir" || status=1
    return $status
}

# Release, with the system compiler (GCC): every program and every suite.
build_and_test build-ci-release all -DCMAKE_BUILD_TYPE=Release
# AddressSanitizer and UndefinedBehaviorSanitizer, with clang, unoptimised
# and with line tables only: clang builds sanitized code in half the time
# GCC takes. Only the suites and the programs they run are built.
CC=clang CXX=clang++ build_and_test build-ci-sanitize test_suites -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DTREVASSE_SANITIZE=ON

echo "== fuzz targets =="
bash scripts/run-fuzzers.sh 30
