#!/usr/bin/env bash
# Kills zhidu-cli with SIGKILL at random moments while it saves a large file, KILLS times (default
# 30), and checks after each kill that the output is exactly the old file or exactly the new one
# and that nothing else was left in its folder.
# Usage: bench/platform/kill_saves.sh [BUILD_DIR] [KILLS] [LINES]
set -euo pipefail
build=${1:-build}
kills=${2:-30}
lines=${3:-1000000}
cli="$build/app/zhidu-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/out"

# Two inputs whose normalized forms differ; their expected outputs are made by uninterrupted runs.
"$build/bench/support/make_bank" "$lines" "$work/a.txt"
head -c $(( $(stat -c %s "$work/a.txt") / 2 )) "$work/a.txt" | tr a-z A-Z >"$work/b.txt"
"$cli" normalize "$work/a.txt" "$work/expected-a"
"$cli" normalize "$work/b.txt" "$work/expected-b"
start=$(date +%s%N)
"$cli" normalize "$work/a.txt" "$work/out/bank.txt"
full_ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "one save of $(stat -c %s "$work/expected-a") bytes takes ${full_ms} ms; killing at random moments within it"

old=a; new=b; killed=0; finished=0; bad=0
for i in $(seq "$kills"); do
    "$cli" normalize "$work/$new.txt" "$work/out/bank.txt" &
    pid=$!
    sleep "$(awk -v ms="$full_ms" -v r="$RANDOM" 'BEGIN { printf "%.3f", ms * (r / 32768) * 1.1 / 1000 }')"
    if kill -9 "$pid" 2>/dev/null; then killed=$((killed + 1)); fi
    wait "$pid" 2>/dev/null || true
    if cmp -s "$work/out/bank.txt" "$work/expected-$new"; then
        result=new; finished=$((finished + 1)); tmp=$old; old=$new; new=$tmp
    elif cmp -s "$work/out/bank.txt" "$work/expected-$old"; then
        result=old
    else
        result=CORRUPT; bad=$((bad + 1))
    fi
    left=$(find "$work/out" -mindepth 1 ! -name bank.txt | wc -l)
    [[ $left -eq 0 ]] || bad=$((bad + 1))
    echo "run $i: output $result, $left other files"
done
echo "kills: $kills runs, $killed killed, $((kills - killed)) finished first; $finished saves completed; $bad bad outcomes"
[[ $bad -eq 0 ]]
