#!/usr/bin/env bash
# zhidu answers --help and --version without a display, so without its window; zhidu-cli reports
# the same version.
#   info_options.sh <zhidu> <zhidu-cli> <version>
set -euo pipefail
zhidu=$1
cli=$2
version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
# No display of any kind: a program that opened its window would fail here.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$@"; }

for args in "--version" "-style fusion --version"; do
    # shellcheck disable=SC2086
    out=$(run "$zhidu" $args) || fail "zhidu $args exited with $?"
    [[ $out == "zhidu $version" ]] || fail "zhidu $args printed '$out'"
done
out=$(run "$cli" --version) || fail "zhidu-cli --version exited with $?"
[[ $out == "zhidu-cli $version" ]] || fail "zhidu-cli --version printed '$out'"

# The build tree's program folder is writable, so the help names it as the record folder.
folder=$(cd "$(dirname "$zhidu")" && pwd)
for option in --help -h; do
    out=$(run "$zhidu" "$option") || fail "zhidu $option exited with $?"
    # shellcheck disable=SC2088 # the help text names the folder literally
    for expected in "Usage:" "zhidu --help | --version" "~/.local/share/zhidu/" "zhidu-cli --help"; do
        grep -qF -- "$expected" <<<"$out" || fail "zhidu $option does not say '$expected':"$'\n'"$out"
    done
    grep -qxF -- "  $folder" <<<"$out" || fail "zhidu $option does not name the record folder $folder:"$'\n'"$out"
done
# The user's guide the help names is there, in the build tree as when installed.
guide=$(run "$zhidu" --help | grep -A1 -F "user's guide" | tail -n 1 | sed 's/^  //')
[[ -f $guide && $guide == */share/doc/zhidu/docs/使用说明.md ]] || fail "zhidu --help names the guide '$guide', which is not there"
echo "zhidu --version, --help and zhidu-cli --version answered without a display"
