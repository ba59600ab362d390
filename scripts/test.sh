#!/usr/bin/env bash
# Installs what is missing, builds Zhidu and runs every test: the normal build, its Debian package,
# the tests of everything below the window again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and short fuzz runs of the text core, the best match, the bank file
# read in pieces, the packed lines and the decoding of chosen files.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
jobs=$(nproc)
fuzz_seconds=${ZHIDU_FUZZ_SECONDS:-30}

step() { printf '\n==== %s\n' "$*"; }
package=$(mktemp -d)
corpus=$(mktemp -d)

# Every test case of ctest counts once, and so does every other step (the package check, each fuzz
# run). A failed step is counted and the run goes on; a failed build ends it. The closing line
# says how many passed and failed, and the exit status is 1 when any failed.
passed=0
failed=0
# A step that stops the run (a build that fails) counts as one failed step.
finish() {
    local status=$?
    if [[ $status -ne 0 && $failed -eq 0 ]]; then
        failed=1
        echo "FAILED: the run stopped at the step above"
    fi
    printf '\nall: %d passed, %d failed\n' "$passed" "$failed"
    rm -rf "$package" "$corpus"
}
trap finish EXIT
# Runs a step that is one check; counts it.
check() {
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $*"
    fi
}
# Runs ctest and adds its cases to the counts.
run_ctest() {
    local out
    out=$(mktemp)
    ctest "$@" --output-on-failure -j "$jobs" 2>&1 | tee "$out" || true
    local total failures
    total=$(grep -o 'tests failed out of [0-9]*' "$out" | awk '{print $5}')
    failures=$(grep -o '[0-9]* tests failed out of' "$out" | awk '{print $1}')
    rm -f "$out"
    if [[ -z "$total" ]]; then
        failed=$((failed + 1))
        echo "FAILED: ctest $* ran no tests"
        return
    fi
    passed=$((passed + total - failures))
    failed=$((failed + failures))
}
# Runs a fuzz target; on a finding it shows which promise broke.
fuzz() { # name, seconds, options and corpora...
    local target=$1 seconds=$2 log status=0
    shift 2
    log=$(mktemp)
    "build-fuzz/fuzz/$target" -max_total_time="$seconds" "$@" >"$log" 2>&1 || status=$?
    grep -a 'broken promise' "$log" || true
    tail -n 2 "$log"
    rm -f "$log"
    return "$status"
}

step "Format"
# Every C++ file of the tree follows .clang-format (`clang-format -i FILE` applies it).
check eval 'git ls-files -- "*.cpp" "*.h" "*.inc" | xargs clang-format --dry-run --Werror'

step "Build and test"
# Tests and benchmarks on explicitly: scripts/run.sh configures the same tree without them. A
# shadowed name or a function without a declaration stops the build here.
cmake -S . -B build -G Ninja -DZHIDU_TESTS=ON -DZHIDU_BENCH=ON -DZHIDU_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
run_ctest --test-dir build

step "Debian package"
check eval '(cd build && cpack -G DEB -B "$package" >/dev/null) && tests/packaging/check_deb.sh "$package"/zhidu_*.deb'

step "Sanitizer build and test"
cmake -S . -B build-asan -G Ninja -DZHIDU_SANITIZE=ON -DZHIDU_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
# The sanitizers watch the code that handles bytes, files, pictures and the desktop's bus: every
# library below the window, the command-line tool, and their tests. The window's own tests and the
# end-to-end runs take the normal build only: built and run under the sanitizers too, they would
# take the test command past its twenty minutes on two cores.
sanitized_tests=(test_text test_platform test_platform_gui test_input_decoding test_program_module
                 test_desktop_portal test_make_window_texts test_bank test_search test_best_match
                 test_commands test_cli test_cli_answers test_cli_failures test_ocr)
cmake --build build-asan -j "$jobs" --target "${sanitized_tests[@]}"
# The rate tests answer thousands of questions and read a hundred pictures through the same code
# the unit tests and the fuzz runs reach; under the sanitizers they would take minutes to find
# nothing new, so they run in the normal build only.
rate_tests='^(BestMatchQuality|AnswerRates|OcrQuality|QuizPages)\.'
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest --test-dir build-asan -LE 'e2e|packaging' -E "$rate_tests|_NOT_BUILT\$"

step "Fuzz the text core and the best match (${fuzz_seconds} s each), the bank file read in pieces, the packed lines and the decoding of chosen files ($((fuzz_seconds * 2 / 3)) s each)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZHIDU_FUZZ_ONLY=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
# A quiz page with its options runs to a few hundred bytes: no cut at libFuzzer's first lengths.
for target in text best_match scanned_bank packed_texts input_decoding; do
    mkdir "$corpus/$target"
    seconds=$((fuzz_seconds * 2 / 3))
    [[ $target == text || $target == best_match ]] && seconds=$fuzz_seconds
    check fuzz "fuzz_$target" "$seconds" -max_len=4096 "$corpus/$target" "fuzz/corpus/$target"
done

[[ $failed -eq 0 ]]
