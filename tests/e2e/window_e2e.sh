#!/usr/bin/env bash
# Starts the real program under an Xvfb server of its own, waits until its window is shown,
# checks the window's title and size, and saves a screenshot of the window that must show more
# than a blank window would, and that no OpenGL library was loaded for it (OpenGL is what made
# start-up slow and large; the window draws without it). With a SCALE of 2 the screen has twice the usual pixel density: the
# window and everything in it must come out twice as large.
#   window_e2e.sh <zhidu program> <screenshot.png> [SCALE]
set -euo pipefail
program=$1
shot=$2
scale=${3:-1}
source "$(dirname "$0")/xvfb.sh"
start_zhidu QT_SCALE_FACTOR="$scale" "$program"
sleep 0.5 # let the first frame reach the screen

title='知渡[发布于榕溪软件站][纯人工核对录入]'
info=$(xwininfo -root -tree | grep -F "\"$title\"") || fail "no window titled $title"
geometry=$(grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]*' <<<"$info" | head -n 1)
expected="$((650 * scale))x$((344 * scale))"
[[ $geometry == "$expected"+* ]] || fail "window geometry $geometry, expected $expected"

import -window root -crop "$geometry" +repage "$shot"
colours=$(identify -format '%k' "$shot")
echo "window $geometry, screenshot $shot with $colours colours"
(( colours > 200 * scale )) || fail "the window shows only $colours colours"

opengl=$(grep -oE '[^/ ]*(libGLX_mesa|swrast_dri|libLLVM|libgallium)[^ ]*' "/proc/$zhidu_pid/maps" | sort -u | tr '\n' ' ') || true
[[ -z $opengl ]] || fail "OpenGL was loaded at start-up: $opengl"
