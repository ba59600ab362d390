#!/usr/bin/env bash
# Installs what is missing, builds Zhidu and runs every test: the normal build, its Debian package,
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and short fuzz runs of
# the text core and the best match.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
jobs=$(nproc)
fuzz_seconds=${ZHIDU_FUZZ_SECONDS:-30}

step() { printf '\n==== %s\n' "$*"; }
log=$(mktemp)
package=$(mktemp -d)
trap 'rm -rf "$log" "$package"' EXIT
# Runs ctest and keeps its summary for the closing line.
run_ctest() { ctest "$@" --output-on-failure -j "$jobs" 2>&1 | tee -a "$log"; }

step "Build and test"
# Tests and benchmarks on explicitly: scripts/run.sh configures the same tree without them.
cmake -S . -B build -G Ninja -DZHIDU_TESTS=ON -DZHIDU_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
run_ctest --test-dir build

step "Debian package"
(cd build && cpack -G DEB -B "$package" >/dev/null)
tests/packaging/check_deb.sh "$package"/zhidu_*.deb

step "Sanitizer build and test"
cmake -S . -B build-asan -G Ninja -DZHIDU_SANITIZE=ON -DZHIDU_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest --test-dir build-asan

step "Fuzz the text core (${fuzz_seconds} s)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZHIDU_FUZZ_ONLY=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus" "$log" "$package"' EXIT
build-fuzz/fuzz/fuzz_text -max_total_time="$fuzz_seconds" "$corpus" fuzz/corpus 2>&1 | tail -n 2
step "Fuzz the best match ($((fuzz_seconds / 3)) s)"
build-fuzz/fuzz/fuzz_best_match -max_total_time="$((fuzz_seconds / 3))" "$(mktemp -d -p "$corpus")" fuzz/corpus 2>&1 | tail -n 2

# The ctest totals, the package check and the two fuzz runs.
passed=$(grep -o 'out of [0-9]*' "$log" | awk '{s += $3} END {print s + 3}')
echo
echo "all: ${passed} passed, 0 failed"
