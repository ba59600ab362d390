#!/usr/bin/env bash
# The import of 10,000 questions from a Word document and from a spreadsheet by zhidu-cli: each must
# take under 2 s of processor time (user and system; the wall time is shown too, but on a loaded
# machine it measures the load), and the memory the import takes must stay under 10 times the
# file's unpacked text (the sum of its zip entries). That memory is the peak above the same
# program's peak on the small file of the same kind in tests/ (the Qt, QuaZip and Poppler libraries
# and the built-in banks, some 20 MB, whatever the file). Needs Debian's python3-docx and
# python3-openpyxl to write the files, and GNU time.
#   bench/commands/import_speed.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../../build}/app/zhidu-cli
small=$here/../../tests/commands/question_files
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/make_import_files.py" "$work"
# Prints "wall cpu peak_kb" of an import of $1.
measure() {
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$cli" import "$1" "$work/out.txt" 2>"$work/summary"
    awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time"
}
status=0
for kind in docx xlsx; do
    file=$work/questions.$kind
    unpacked=$(/usr/bin/python3 -c 'import sys, zipfile; print(sum(i.file_size for i in zipfile.ZipFile(sys.argv[1]).infolist()))' "$file")
    read -r _ _ base < <(measure "$small/layouts.$kind")
    read -r wall cpu peak < <(measure "$file")
    stored=$(grep -c $'\r' "$work/out.txt" || true)
    ratio=$(awk -v p="$peak" -v b="$base" -v u="$unpacked" 'BEGIN { printf "%.1f", (p - b) * 1024 / u }')
    printf '%s: %s questions stored, %s s processor time (%s s wall), peak %s KB (%s KB on the small file), unpacked text %s KB: %sx\n' \
        "questions.$kind" "$stored" "$cpu" "$wall" "$peak" "$base" "$((unpacked / 1024))" "$ratio"
    awk -v s="$cpu" 'BEGIN { exit !(s < 2) }' || { echo "  more than 2 s"; status=1; }
    awk -v r="$ratio" 'BEGIN { exit !(r < 10) }' || { echo "  more than 10 times the unpacked text"; status=1; }
done
exit $status
