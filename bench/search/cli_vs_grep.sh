#!/usr/bin/env bash
# Whole-process comparison: `zhidu-cli search` on a generated bank of LINES lines (default
# 1,000,000) against `LC_ALL=C grep -c -F` of a Chinese substring on the same file. For each query
# (a two-character Chinese text and pinyin initials of 2, 4 and 6 letters unless QUERIES says
# otherwise) the two commands run alternately ROUNDS times; the script prints the CPU time (user +
# system, from the shell's `times` of each child) of each as median and min-max, the ratio of the
# medians, and the machine's load before and after.
# Usage: bench/search/cli_vs_grep.sh [BUILD_DIR] [LINES] [ROUNDS] [QUERY...]
set -euo pipefail
build=${1:-build}
lines=${2:-1000000}
rounds=${3:-9}
shift $(($# < 3 ? $# : 3))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/support/make_bank" "$lines" "$work/bank.txt"
: >"$work/empty.txt"
# A two-character substring of the middle line's question, in UTF-8 for the terminal and GBK for grep.
needle_gbk=$(sed -n "$((lines / 2))p" "$work/bank.txt" | head -c 8 | tail -c 4)
needle=$(printf '%s' "$needle_gbk" | iconv -f GBK -t UTF-8)
printf '%s' "$needle_gbk" >"$work/needle"
if (($# > 0)); then queries=("$@"); else queries=("$needle" LB LBDS XYJSSM); fi

# CPU milliseconds (user + system) of one run of the command. Its output goes to a file, not to
# /dev/null: GNU grep notices an output of /dev/null and stops at the first matching line, as -q
# does, so it would not read the whole file.
cpu_ms() {
    local out
    out=$( (
        "$@" >"$work/out"
        times
    ) | tail -1)
    awk -v t="$out" 'BEGIN {
        split(t, f, /[ ms]+/); # "0m0.071s 0m0.009s"
        printf "%d\n", ((f[1] * 60 + f[2]) + (f[3] * 60 + f[4])) * 1000 + 0.5 }'
}
stats() { sort -n | awk '{a[NR] = $1} END {printf "%d ms (min %d, max %d)", a[int((NR + 1) / 2)], a[1], a[NR]}'; }
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

echo "bank: $lines lines, $(stat -c %s "$work/bank.txt") bytes; $rounds rounds each, alternating"
echo "load before: $(uptime | sed 's/.*load average: //')"
for query in "${queries[@]}"; do
    : >"$work/ours"
    : >"$work/grep"
    for _ in $(seq "$rounds"); do
        cpu_ms "$build/app/zhidu-cli" search --main "$work/bank.txt" --check "$work/empty.txt" -- "$query" >>"$work/ours"
        cpu_ms env LC_ALL=C grep -c -F -f "$work/needle" "$work/bank.txt" >>"$work/grep"
    done
    ours=$(median <"$work/ours")
    theirs=$(median <"$work/grep")
    echo "query $query: zhidu-cli search $(stats <"$work/ours"); grep -c -F $needle $(stats <"$work/grep");" \
        "ratio $(awk -v a="$ours" -v b="$theirs" 'BEGIN {printf "%.1fx", a / (b > 0 ? b : 1)}')"
done
echo "load after: $(uptime | sed 's/.*load average: //')"
