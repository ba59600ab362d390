#!/usr/bin/env bash
# The import of 10,000 questions from a Word document and from a spreadsheet: each must take under
# 2 s, and the program's peak memory must stay under 10 times the file's unpacked text (the sum of
# its zip entries). Needs Debian's python3-docx and python3-openpyxl to write the files, and GNU time.
#   bench/commands/import_speed.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../../build}/app/zhidu-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/make_import_files.py" "$work"
status=0
for file in questions.docx questions.xlsx; do
    unpacked=$(/usr/bin/python3 -c 'import sys, zipfile; print(sum(i.file_size for i in zipfile.ZipFile(sys.argv[1]).infolist()))' "$work/$file")
    /usr/bin/time -f '%e %M' -o "$work/time" "$cli" import "$work/$file" "$work/out.txt" 2>"$work/summary"
    read -r seconds kilobytes <"$work/time"
    stored=$(grep -c $'\r' "$work/out.txt" || true)
    ratio=$(awk -v m="$kilobytes" -v u="$unpacked" 'BEGIN { printf "%.1f", m * 1024 / u }')
    printf '%s: %s questions stored in %s s, peak memory %s KB, unpacked text %s KB (%sx)\n' \
        "$file" "$stored" "$seconds" "$kilobytes" "$((unpacked / 1024))" "$ratio"
    awk -v s="$seconds" 'BEGIN { exit !(s < 2) }' || { echo "  slower than 2 s"; status=1; }
    awk -v r="$ratio" 'BEGIN { exit !(r < 10) }' || { echo "  more than 10 times the unpacked text"; status=1; }
done
exit $status
