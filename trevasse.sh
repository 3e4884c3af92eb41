#!/usr/bin/env bash
# Optimises the SWF movies named on a fresh machine: installs the Debian
# packages that are missing, builds trevasse-cli (Release, in build-release/)
# and runs it with the arguments given, e.g.
#   ./trevasse.sh movie.swf other.swf
#   ./trevasse.sh --output-dir out/ *.swf
#   ./trevasse.sh --help
# With --desktop first it builds and starts the desktop program instead,
# with any movies named after it in its task list:
#   ./trevasse.sh --desktop [movie.swf ...]
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
build="$root/build-release"

bash "$root/scripts/install-deps.sh"

target=trevasse-cli
if [ "${1:-}" = --desktop ]; then
    target=trevasse
    shift
fi

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTREVASSE_TESTS=OFF -DTREVASSE_GUI=ON &&
       cmake --build "$build" --target "$target" -j "$(nproc)"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "trevasse.sh: the build failed" >&2
    exit 2
fi

exec "$build/bin/$target" "$@"
