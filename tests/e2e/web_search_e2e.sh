#!/usr/bin/env bash
# The real program under an Xvfb server of its own: a search that finds nothing, Yes to the web
# search, and the browser box shows a page (the offline error page here) while the program lives on.
#   web_search_e2e.sh <zhidu program> <screenshot.png>
set -euo pipefail
program=$1
shot=$2
source "$(dirname "$0")/xvfb.sh"
# The web engine reaches nothing but a closed local port.
start_zhidu QTWEBENGINE_CHROMIUM_FLAGS="--proxy-server=http://127.0.0.1:9" "$program"

window=$(xdotool search --name '知渡' | head -n 1)
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 200 15 click --repeat 2 1 # a double click empties the box
xdotool type --delay 10 'QQQQZZZZ'
xdotool key Return
for _ in $(seq 100); do
    xdotool search --name '未找到答案' >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool search --name '未找到答案' >/dev/null || fail "no web-search offer"
xdotool key y
sleep 5
kill -0 "$zhidu_pid" 2>/dev/null || fail "the program died after Yes"
import -window root "$shot"
colours=$(identify -format '%k' "$shot")
echo "alive after the web search, screenshot $shot with $colours colours"
