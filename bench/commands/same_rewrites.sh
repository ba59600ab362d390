#!/usr/bin/env bash
# Shows that two builds of `zhidu-cli` write the same files: `normalize`, `dedupe` and `stats` on the
# built-in banks' sources, on a generated bank of LINES lines (default 1,000,000) and on awkward
# banks (lone CR and LF bytes, NUL and 0x1A end marks, invalid GBK, a lone lead byte before CR LF,
# a quoted pair, UTF-8 and UTF-16, empty, no final line end, long lines). Compares the written
# files, standard error (with the file names made alike) and the exit code. Prints one line per
# difference and exits with 1 when there is any.
# Usage: bench/commands/same_rewrites.sh OLD_CLI NEW_CLI [BUILD_DIR] [LINES]
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
build=${3:-build}
lines=${4:-1000000}
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
banks=$work/banks
mkdir -p "$banks"

"$build/bench/support/make_bank" "$lines" "$banks/generated.txt"
cp "$here/data/default_bank.txt" "$banks/default.txt"
cp "$here/data/second_bank.txt" "$banks/second.txt"
gbk() { printf '%s' "$1" | iconv -f UTF-8 -t GBK; }
{
    gbk '床前明月光【疑是地上霜】'; printf '\r\n'
    gbk '床前明月光'; printf '\r'; gbk '疑是【地上霜】'; printf '\r\n'
    gbk '春眠'; printf '\n'; gbk '不觉晓【处处闻啼鸟】'; printf '\r\n'
    printf '\r \n\r\n\r\r\n\n\n'
    gbk '床前明月光【疑是地上霜】'; printf '\r\n'
    printf '\xb4\r\n\xb4\r\n'
    gbk '“问”＝“答”'; printf '\r\n'
    printf '\x81\x30\xff\xfe\x80\r\n'
    gbk 'ＡＢ１，。？：《》　a b'; printf '\r\n'
    gbk '床前明月光'
} >"$banks/odd.txt"
{ cat "$banks/odd.txt"; printf '\r\n'; gbk '春眠不觉晓'; printf '\0'; gbk '后面的字'; } >"$banks/nul.txt"
{ gbk '春眠不觉晓【处处闻啼鸟】'; printf '\r\n\x1a'; gbk '床前明月光'; printf '\r\n'; } >"$banks/eof_mark.txt"
printf '\xb4\xb2\x1a\r\n' >"$banks/lead_before_mark.txt"
: >"$banks/empty.txt"
printf '\r\n' >"$banks/one_line_end.txt"
printf '%s\n' '床前明月光【疑是地上霜】' '春眠不觉晓【处处闻啼鸟】' '床前明月光【疑是地上霜】' >"$banks/utf8.txt"
printf '\xef\xbb\xbf%s\r\n' '床前明月光【疑是地上霜】' >"$banks/utf8_bom.txt"
{ printf '\xff\xfe'; printf '床前明月光【疑是地上霜】\r\n春眠不觉晓\r\n' | iconv -f UTF-8 -t UTF-16LE; } >"$banks/utf16.txt"
{ printf '\xfe\xff'; printf '床前明月光\r\n春眠不觉晓\r\n' | iconv -f UTF-8 -t UTF-16BE; } >"$banks/utf16be.txt"
printf 'abc【def】\r\nABC\r\nplain ascii\r\n' >"$banks/ascii.txt"
{ for _ in $(seq 1 2000); do gbk '长长的一行里有很多字'; done; printf '\r\n'
  for _ in $(seq 1 2000); do gbk '长长的一行里有很多字'; done; printf '\r\n'; } >"$banks/long.txt"
cat "$banks/default.txt" "$banks/default.txt" >"$banks/default_twice.txt"

differences=0
checked=0
# Runs one command with both builds, each writing into a folder of its own, and compares.
compare() {
    local name=$1 bank=$2
    shift 2
    local rc_old=0 rc_new=0
    rm -rf "$work/old" "$work/new"
    mkdir -p "$work/old" "$work/new"
    (cd "$work/old" && "$old" "$@" >out 2>err) || rc_old=$?
    (cd "$work/new" && "$new" "$@" >out 2>err) || rc_new=$?
    checked=$((checked + 1))
    if ! diff -r "$work/old" "$work/new" >/dev/null || [[ $rc_old != "$rc_new" ]]; then
        echo "differs: $name $bank (exit $rc_old, $rc_new)"
        differences=$((differences + 1))
    fi
}

for bank in "$banks"/*; do
    b=$(basename "$bank")
    compare normalize "$b" normalize "$bank" normalized.txt
    compare dedupe "$b" dedupe "$bank" deduped.txt
    compare stats "$b" stats "$bank" .
done
echo "$checked commands compared: $differences differ"
((differences == 0))
