#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Runs apt-get
# only when something is missing (or always, with --always), so it is cheap
# on a machine set up before.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config clang-format
    clang libclang-rt-14-dev
    zlib1g-dev libplist-dev
    libjpeg62-turbo-dev libmp3lame-dev libavcodec-dev libavutil-dev libswscale-dev
    googletest libgtest-dev libbenchmark-dev
    qt6-base-dev qt6-multimedia-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${1:-}" = --always ]; then
    missing=("${packages[@]}")
fi
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y "${missing[@]}"
