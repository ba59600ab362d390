#!/usr/bin/env bash
# Installs what is missing, builds Zhidu and starts it with its embedded banks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DZHIDU_TESTS=OFF -DZHIDU_BENCH=OFF >/dev/null
cmake --build build --target zhidu
exec build/app/zhidu "$@"
