#!/usr/bin/env bash
# Shows that two builds of `zhidu-cli` print the same bytes: `search` (with and without --dedupe)
# and `match` (one question, and --batch) on the built-in banks and on a generated bank of LINES
# lines (default 1,000,000), for a table of queries: Chinese text, initials of 1 to 6 letters,
# mixed, quoted, lower case, no hit. Prints one line per difference and exits with 1 when there is
# any.
# Usage: bench/search/same_output.sh OLD_CLI NEW_CLI [BUILD_DIR] [LINES]
set -euo pipefail
old=$1
new=$2
build=${3:-build}
lines=${4:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/support/make_bank" "$lines" "$work/bank.txt"
searches=(下一句 菩提 明月 床前明月光 L Z LB MYG LBDS STBWS XYJSSM 明月A A1 MY明 '"下一句"' '下一句=' stbws 'S T' QQQQQQ 鑫鑫鑫)
questions=('床前明月光，下一句是什么？' '12.【单选题】菩提本无树的下一句是？ A.明镜亦非台 B.何处惹尘埃'
    '江枫渔火对悉眠' '一个题库里没有的问题' '春眠不觉晓' '下一句是什么？'
    '3、“落落冷涧滨”的上一句是？Ａ．杳杳寒山道　Ｂ．啾啾常有鸟' $'第三题\n春眠不觉晓\n（A）处处闻啼鸟\n（B）夜来风雨声'
    '“人去西楼雁查”的下一句是？' '维生素c的作用是' '12.（ ）' '明月几时有，把酒问青天的作者是哪位词人？')
differences=0

# Runs the command with both builds and compares standard output, standard error and exit code.
compare() {
    local name=$1
    shift
    local rc_old=0 rc_new=0
    "$old" "$@" >"$work/old.out" 2>"$work/old.err" <"$work/stdin" || rc_old=$?
    "$new" "$@" >"$work/new.out" 2>"$work/new.err" <"$work/stdin" || rc_new=$?
    if ! cmp -s "$work/old.out" "$work/new.out" || ! cmp -s "$work/old.err" "$work/new.err" ||
        [[ $rc_old != "$rc_new" ]]; then
        echo "differs: $name: $*"
        differences=$((differences + 1))
    fi
}

: >"$work/stdin"
for banks in builtin generated; do
    bank_args=()
    [[ $banks == generated ]] && bank_args=(--main "$work/bank.txt")
    for text in "${searches[@]}"; do
        compare "search $banks" search "${bank_args[@]}" -- "$text"
        compare "search --dedupe $banks" search --dedupe "${bank_args[@]}" -- "$text"
    done
    for question in "${questions[@]}"; do
        compare "match $banks" match --top 5 "${bank_args[@]}" -- "$question"
    done
    printf '%s\0' "${questions[@]}" >"$work/stdin"
    compare "match --batch $banks" match --batch "${bank_args[@]}"
    : >"$work/stdin"
done
checked=$(((${#searches[@]} * 2 + ${#questions[@]} + 1) * 2))
echo "$checked commands compared on the built-in banks and a $lines-line bank: $differences differ"
((differences == 0))
