#!/usr/bin/env bash
# Time and peak memory of zhidu-cli on inputs that once made it slow, each at MB and twice MB
# megabytes (default 100), to show that both grow linearly:
#   - one long line and then NUL bytes (the text ends at the first NUL);
#   - a long run of double-byte characters whose A3 BD pairs all straddle character boundaries;
# and, with BANK_LINES set (20000000 gives a bank of about 1 GB), dedupe, stats and the empty search
# on a generated bank of that many lines and of half as many, and dedupe of the same bank with a
# lone CR in the middle of every line.
# Usage: bench/search/hostile_inputs.sh [BUILD_DIR] [MB]
set -euo pipefail
build=${1:-build}
mb=${2:-100}
cli="$build/app/zhidu-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/empty.txt"

measure() { # label, command...
    /usr/bin/time -f "%e %M" -o "$work/time" "${@:2}" >/dev/null 2>"$work/err" || true
    read -r seconds kb <"$work/time"
    printf '%-44s %8s s %8s MB\n' "$1" "$seconds" "$((kb / 1024))"
}

for size in "$mb" $((2 * mb)); do
    python3 - "$work/long.txt" "$work/run.txt" "$size" <<'PY'
import sys
long_path, run_path, mb = sys.argv[1], sys.argv[2], int(sys.argv[3])
n = mb << 20
with open(long_path, 'wb') as f:
    f.write('李白'.encode('gbk') + b'x' * (n // 2) + b'\0' * (n // 2))
with open(run_path, 'wb') as f:
    f.write(b'\xb0' + b'\xa3\xbd' * (n // 2) + b'\xa1')
PY
    measure "long line then NULs, $size MB" "$cli" search --main "$work/long.txt" --check "$work/empty.txt" -- 李白
    measure "double-byte run, $size MB" "$cli" search --main "$work/run.txt" --check "$work/empty.txt" -- 李白
done

if [[ -n "${BANK_LINES:-}" ]]; then
    for lines in $((BANK_LINES / 2)) "$BANK_LINES"; do
        "$build/bench/support/make_bank" "$lines" "$work/bank.txt"
        size=$(( $(stat -c %s "$work/bank.txt") >> 20 ))
        measure "empty search, $lines lines ($size MB)" "$cli" search --main "$work/bank.txt" -- ""
        measure "stats, $lines lines ($size MB)" "$cli" stats "$work/bank.txt" "$work"
        measure "dedupe, $lines lines ($size MB)" "$cli" dedupe "$work/bank.txt" "$work/out.txt"
        python3 - "$work/bank.txt" <<'PY'
import sys
path = sys.argv[1]
with open(path, 'rb') as f:
    lines = f.read().split(b'\r\n')
with open(path, 'wb') as f:
    f.write(b'\r\n'.join(l[:len(l) // 4 * 2] + b'\r' + l[len(l) // 4 * 2:] if l else l for l in lines))
PY
        measure "dedupe, a CR in every line, $lines lines" "$cli" dedupe "$work/bank.txt" "$work/out.txt"
        rm -f "$work/bank.txt" "$work/out.txt"
    done
fi
