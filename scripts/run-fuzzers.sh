#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan, UBSan) and runs each for a short,
# fixed time, seeded from the shared corpus when it is there. A crash, a
# sanitizer finding, a leak or an input over the memory limit fails the run.
#   scripts/run-fuzzers.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTREVASSE_FUZZ=ON -DTREVASSE_TESTS=OFF -DTREVASSE_WERROR=ON
cmake --build "$dir" -j "$(nproc)" --target fuzz_targets

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seeds: every seventh movie of the shared corpus (links, never copies), so
# that loading them takes a few seconds of each target's time.
seeds=()
corpus=../shared/corpus
if [ -f "$corpus/INDEX.tsv" ]; then
    mkdir -p "$work/seeds"
    corpus=$(cd "$corpus" && pwd)
    awk -F'\t' 'NR > 1 && NR % 7 == 0 { print $1 }' "$corpus/INDEX.tsv" | while read -r name; do
        ln -s "$corpus/$name" "$work/seeds/$(echo "$name" | tr '/' '_')"
    done
    seeds=("$work/seeds")
fi

for target in "$dir"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    echo "== fuzzing $name for ${seconds}s =="
    mkdir -p "$work/$name"
    # Regression inputs kept in the repository run first.
    regressions=()
    [ -d "fuzz/regressions/$name" ] && regressions=("fuzz/regressions/$name")
    "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 -max_len=1048576 \
        -artifact_prefix="$work/" -print_final_stats=1 \
        "$work/$name" "${regressions[@]}" "${seeds[@]}" 2>&1 | grep -E "^(#[0-9]+ +(INITED|DONE)|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY|Done)" || true
    if ls "$work"/crash-* "$work"/leak-* "$work"/oom-* "$work"/timeout-* >/dev/null 2>&1; then
        echo "fuzzing $name found a failing input:"
        ls "$work"/crash-* "$work"/leak-* "$work"/oom-* "$work"/timeout-* 2>/dev/null
        exit 1
    fi
done
echo "fuzzing: every target ran ${seconds}s without a finding"
