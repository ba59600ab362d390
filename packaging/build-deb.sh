#!/usr/bin/env bash
# Builds the Debian package zhidu_<version>_<arch>.deb in a release build of its own (default
# build-pkg/), installing the missing build packages first. Install it with
#   sudo apt-get install ./build-pkg/zhidu_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-pkg}
scripts/install-deps.sh --package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZHIDU_TESTS=OFF -DZHIDU_BENCH=OFF >/dev/null
cmake --build "$build"
(cd "$build" && cpack -G DEB)
