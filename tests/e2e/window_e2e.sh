#!/usr/bin/env bash
# Starts the real program under an Xvfb server of its own, waits until its window is shown,
# checks the window's title and size, and saves a screenshot of the window that must show more
# than a blank window would.
#   window_e2e.sh <zhidu program> <screenshot.png>
set -euo pipefail
program=$1
shot=$2
work=$(mktemp -d)
xvfb_pid=""
zhidu_pid=""
cleanup() {
    [[ -n $zhidu_pid ]] && kill "$zhidu_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [[ -f $work/zhidu.log ]] && cat "$work/zhidu.log" >&2; exit 1; }

# Xvfb picks a free display and writes its number to the given descriptor.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$displayfd" display || fail "Xvfb did not start"
export DISPLAY=":$display"

ZHIDU_SHOWN_MARKER=1 QT_QPA_PLATFORM=xcb "$program" >"$work/zhidu.log" 2>&1 &
zhidu_pid=$!
for _ in $(seq 300); do
    grep -q '^zhidu: shown' "$work/zhidu.log" && break
    kill -0 "$zhidu_pid" 2>/dev/null || fail "the program ended before showing its window"
    sleep 0.1
done
grep -q '^zhidu: shown' "$work/zhidu.log" || fail "no window within 30 s"
sleep 0.5 # let the first frame reach the screen

title='知渡[发布于榕溪软件站][纯人工核对录入]'
info=$(xwininfo -root -tree | grep -F "\"$title\"") || fail "no window titled $title"
geometry=$(grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]*' <<<"$info" | head -n 1)
[[ $geometry == 650x344+* ]] || fail "window geometry $geometry, expected 650x344"

import -window root -crop "$geometry" +repage "$shot"
colours=$(identify -format '%k' "$shot")
echo "window $geometry, screenshot $shot with $colours colours"
(( colours > 200 )) || fail "the window shows only $colours colours"
