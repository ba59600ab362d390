#!/usr/bin/env bash
# Generates data/gbk_table.txt, the program's GBK <-> Unicode table, from Qt's GBK converter (ICU,
# Debian 12's qt6-base-dev and libicu72). Run: tools/gen_gbk_table.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -fPIC "$here/gbk_table/gen_gbk_table.cpp" -o "$work/gen_gbk_table" $(pkg-config --cflags --libs Qt6Core)
"$work/gen_gbk_table" >"$here/../data/gbk_table.txt"
echo "wrote data/gbk_table.txt: $(wc -l <"$here/../data/gbk_table.txt") characters"
