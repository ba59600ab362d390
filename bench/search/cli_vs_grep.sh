#!/usr/bin/env bash
# Whole-process comparison: `zhidu-cli search` of a Chinese substring on a generated bank of
# LINES lines (default 1,000,000) against `grep -c -F` of the same substring on the same file,
# run alternately ROUNDS times; prints the median of each and their ratio.
# Usage: bench/search/cli_vs_grep.sh [BUILD_DIR] [LINES] [ROUNDS]
set -euo pipefail
build=${1:-build}
lines=${2:-1000000}
rounds=${3:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/support/make_bank" "$lines" "$work/bank.txt"
: >"$work/empty.txt"
# A two-character substring of the middle line's question, in UTF-8 for the terminal and GBK for grep.
needle_gbk=$(sed -n "$((lines / 2))p" "$work/bank.txt" | head -c 8 | tail -c 4)
needle=$(printf '%s' "$needle_gbk" | iconv -f GBK -t UTF-8)
printf '%s' "$needle_gbk" > "$work/needle"

elapsed_ms() { local s=$(date +%s%N); "$@" >/dev/null; echo $((($(date +%s%N) - s) / 1000000)); }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

for _ in $(seq "$rounds"); do
    elapsed_ms "$build/app/zhidu-cli" search --main "$work/bank.txt" --check "$work/empty.txt" -- "$needle" >>"$work/ours"
    elapsed_ms grep -c -F -f "$work/needle" "$work/bank.txt" >>"$work/grep"
done
ours=$(median <"$work/ours")
theirs=$(median <"$work/grep")
echo "bank: $lines lines, $(stat -c %s "$work/bank.txt") bytes; substring: $needle"
echo "zhidu-cli search: ${ours} ms (median of $rounds)"
echo "grep -c -F:       ${theirs} ms (median of $rounds)"
awk -v a="$ours" -v b="$theirs" 'BEGIN {printf "ratio: %.1fx grep\n", a / (b > 0 ? b : 1)}'
