#!/usr/bin/env bash
# Checks that every C++ source of the tree is laid out as the root
# .clang-format says; with --fix, lays them out so.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
    clang-format -i "${sources[@]}"
else
    clang-format --dry-run --Werror "${sources[@]}"
fi
