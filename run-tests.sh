#!/usr/bin/env bash
# Sets up a fresh machine, builds Trevasse twice (a normal build and one with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test suite,
# then runs each fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

echo "== source layout =="
bash scripts/check-format.sh

jobs=$(nproc)
for variant in release sanitize; do
    dir=build-ci-$variant
    flags=(-DTREVASSE_WERROR=ON -DTREVASSE_GUI=ON)
    # The release build builds every program; the sanitizer build only the
    # test suites and the programs they run.
    targets=(all)
    if [ "$variant" = sanitize ]; then
        flags+=(-DCMAKE_BUILD_TYPE=Debug -DTREVASSE_SANITIZE=ON)
        targets=(test_suites)
    else
        flags+=(-DCMAKE_BUILD_TYPE=Release)
    fi
    cmake -S . -B "$dir" -G Ninja "${flags[@]}"
    cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
    echo "== tests: $variant build =="
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
done

echo "== fuzz targets =="
bash scripts/run-fuzzers.sh 30
