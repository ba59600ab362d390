#!/usr/bin/env bash
# The real program under an Xvfb server of its own: a search that finds nothing, Yes to the web
# search, and the browser box shows a page (the offline error page here) in the same window, which
# keeps its window id, while the program lives on. The page renders in the engine's sandbox, even
# when the environment asks for none, so the program runs as a normal user; started as root, the
# test first checks that root is refused, then runs the program as an unprivileged user it creates.
#   web_search_e2e.sh <zhidu program> <screenshot.png>
set -euo pipefail
program=$1
shot=$2
source "$(dirname "$0")/xvfb.sh"
user=zhidu-e2e

# Searches for what no bank holds and answers Yes to the web-search offer.
search_and_accept() {
    window=$(xdotool search --name '知渡' | head -n 1)
    xdotool windowfocus --sync "$window"
    xdotool mousemove --window "$window" 200 15 click --repeat 2 1 # a double click empties the box
    xdotool type --delay 10 'QQQQZZZZ'
    xdotool key Return
    wait_for_window '未找到答案' || fail "no web-search offer"
    xdotool key y
}
wait_for_window() {
    for _ in $(seq 100); do
        xdotool search --name "$1" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
# The program itself (runuser starts it as its child) and the engine processes it started.
program_pid() { pgrep -P "$zhidu_pid" -x zhidu || echo "$zhidu_pid"; }
engine_processes() { pgrep -P "$(program_pid)" -f QtWebEngineProcess || true; }
# True when an engine process runs in a process namespace other than the program's: the sandbox
# puts the page processes into one of their own.
sandboxed_engine_runs() {
    local own_namespace pid
    own_namespace=$(readlink "/proc/$(program_pid)/ns/pid") || return 1
    for pid in $(engine_processes); do
        [[ $(readlink "/proc/$pid/ns/pid" 2>/dev/null) != "$own_namespace" ]] && return 0
    done
    return 1
}
# True once two pictures of the window 0.2 s apart are the same: the page has been drawn.
last_picture=""
window_settled() {
    local picture
    picture=$(import -window "$window_before" rgb:- 2>/dev/null | md5sum)
    [[ $picture == "$last_picture" ]] && return 0
    last_picture=$picture
    sleep 0.1
    return 1
}
# Polls a condition every 0.1 s for at most 30 s; stops early when the program has ended.
wait_until() {
    for _ in $(seq 300); do
        "$@" && return 0
        kill -0 "$zhidu_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

if [[ $(id -u) -eq 0 ]]; then
    start_zhidu "$program"
    search_and_accept
    wait_for_window '无法使用网页搜索' || fail "as root, Yes was not refused with a message box"
    sleep 1
    [[ -z $(engine_processes) ]] || fail "as root, the web engine started"
    kill "$zhidu_pid"
    wait "$zhidu_pid" 2>/dev/null || true
    echo "as root: the web search is refused, no engine started"

    id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
    run_as=$user
fi
home=$(mktemp -d)
trap 'cleanup; rm -rf "$home"' EXIT
if [[ -n ${run_as:-} ]] && ! runuser -u "$run_as" -- test -x "$program"; then
    # A folder above the program is closed to others (a checkout in a private temporary folder):
    # the user runs a copy of the program and the modules beside it.
    mkdir "$home/program"
    cp "$program" "$(dirname "$program")"/*.so "$home/program/"
    chmod 755 "$home" "$home/program"
    program=$home/program/$(basename "$program")
fi
[[ -n ${run_as:-} ]] && chown "$run_as" "$home"

# The web engine reaches nothing but a closed local port. The environment asks for no sandbox, in
# both of the engine's ways; the program ignores both and says so.
start_zhidu HOME="$home" XDG_RUNTIME_DIR="$home" QTWEBENGINE_DISABLE_SANDBOX=1 \
    QTWEBENGINE_CHROMIUM_FLAGS="--proxy-server=http://127.0.0.1:9 --no-sandbox" "$program"
grep -q "sandbox stays on; ignored: --no-sandbox" "$work/zhidu.log" || fail "--no-sandbox was not named as ignored"
window_before=$(xdotool search --name '知渡' | head -n 1)
search_and_accept
sandboxed=0
wait_until sandboxed_engine_runs && sandboxed=1
kill -0 "$zhidu_pid" 2>/dev/null || fail "the program died after Yes"
[[ -n $(engine_processes) ]] || fail "no web engine process"
(( sandboxed )) || fail "no engine process runs in the sandbox"
wait_until window_settled || fail "the page was never drawn still"
windows_after=$(xdotool search --name '知渡' | tr '\n' ' ')
[[ $windows_after == "$window_before " ]] ||
    fail "the window changed from $window_before to $windows_after on the first web search"
import -window root "$shot"
colours=$(identify -format '%k' "$shot")
echo "alive after the web search in the same window $window_before, sandboxed, screenshot $shot with $colours colours"
