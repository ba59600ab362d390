#!/usr/bin/env bash
# Whole-process CPU time (user + system) and peak memory of `zhidu-cli match` on a generated bank
# of LINES lines (default 1,000,000): one question, and a batch of four. With PEER_CLI (another
# build of zhidu-cli, e.g. one built from an older commit) the two run alternately ROUNDS times and
# the script prints the ratio of the medians; the machine's load is printed before and after.
# Usage: bench/search/match_cpu.sh [BUILD_DIR] [LINES] [ROUNDS] [PEER_CLI]
set -euo pipefail
build=${1:-build}
lines=${2:-1000000}
rounds=${3:-5}
peer=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/support/make_bank" "$lines" "$work/bank.txt"
question='床前明月光，下一句是什么？'
printf '%s\0' "$question" '菩提本无树的下一句是？' '江枫渔火对悉眠' '一个题库里没有的问题' >"$work/batch"

# "CPU-ms peak-KB" of one run: GNU time's user + system seconds and maximum resident set size.
run() {
    /usr/bin/time -o "$work/time" -f '%U %S %M' "$@" >/dev/null 2>&1 <"$work/stdin" || true
    tail -1 "$work/time" | awk '{printf "%d %d\n", ($1 + $2) * 1000 + 0.5, $3}' # after any exit-status line
}
stats() { sort -n | awk '{a[NR] = $1} END {printf "%d (min %d, max %d)", a[int((NR + 1) / 2)], a[1], a[NR]}'; }
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

echo "bank: $lines lines, $(stat -c %s "$work/bank.txt") bytes; $rounds rounds$([[ -n $peer ]] && echo ", alternating with $peer")"
echo "load before: $(uptime | sed 's/.*load average: //')"
for mode in one batch; do
    if [[ $mode == one ]]; then
        args=(match --main "$work/bank.txt" -- "$question")
        : >"$work/stdin"
    else
        args=(match --batch --main "$work/bank.txt")
        cp "$work/batch" "$work/stdin"
    fi
    : >"$work/ours"
    : >"$work/theirs"
    for _ in $(seq "$rounds"); do
        run "$build/app/zhidu-cli" "${args[@]}" >>"$work/ours"
        [[ -n $peer ]] && run "$peer" "${args[@]}" >>"$work/theirs"
    done
    line="match ($mode): CPU $(cut -d' ' -f1 "$work/ours" | stats) ms, peak $(cut -d' ' -f2 "$work/ours" | stats) KB"
    if [[ -n $peer ]]; then
        a=$(cut -d' ' -f1 "$work/ours" | median)
        b=$(cut -d' ' -f1 "$work/theirs" | median)
        line+="; peer CPU $(cut -d' ' -f1 "$work/theirs" | stats) ms, peak $(cut -d' ' -f2 "$work/theirs" | stats) KB;"
        line+=" ratio $(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2fx", a / (b > 0 ? b : 1)}')"
    fi
    echo "$line"
done
echo "load after: $(uptime | sed 's/.*load average: //')"
