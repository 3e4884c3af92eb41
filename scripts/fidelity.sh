#!/usr/bin/env bash
# Renders movies and their optimised outputs with the reference renderer and
# reports how many frame pairs still look the same: see scripts/fidelity.py.
exec python3 "$(dirname "$0")/fidelity.py" "$@"
