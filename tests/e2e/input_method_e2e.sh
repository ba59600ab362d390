#!/usr/bin/env bash
# Chinese typed through a real input method: fcitx5 with its pinyin engine, configured in a home of
# the test's own, on a D-Bus session bus of the test's own and an Xvfb server; the program reaches it
# through Qt's fcitx plugin. Pinyin typed into the search box must arrive as Chinese characters, so
# that the search finds the one line that holds them and its answer goes into the caption.
#   input_method_e2e.sh <zhidu program>
set -euo pipefail
here=$(dirname "$0")
if [[ -z ${ZHIDU_OWN_DBUS_SESSION:-} ]]; then
    exec env ZHIDU_OWN_DBUS_SESSION=1 dbus-run-session --config-file="$here/private_bus.conf" -- bash "$0" "$@"
fi
program=$1
source "$here/xvfb.sh"

# English keys first, pinyin second, as a user sets them up: switching the input method on moves to pinyin.
mkdir -p "$work/home" "$work/config/fcitx5"
cat >"$work/config/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
PROFILE
# Only the addons that typing needs: no panel, tray or notifications, which want a desktop.
HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    fcitx5 --keep --disable all --enable keyboard,dbus,dbusfrontend,xcb,pinyin,punctuation \
    >"$work/fcitx5.log" 2>&1 &
fcitx5_pid=$!
# fcitx5 saves its settings as it ends: let it finish before the work folder goes.
trap 'kill "$fcitx5_pid" 2>/dev/null && wait "$fcitx5_pid" 2>/dev/null || true; cleanup' EXIT
fail_ime() { cat "$work/fcitx5.log" >&2; fail "$@"; }

# fcitx5-remote prints 0 while no input box has the focus, 1 once one has it, 2 when the input
# method is on in it.
wait_for_state() {
    for _ in $(seq 200); do
        [[ $(fcitx5-remote 2>/dev/null) == "$1" ]] && return 0
        kill -0 "$fcitx5_pid" 2>/dev/null || fail_ime "fcitx5 ended"
        sleep 0.1
    done
    fail_ime "fcitx5 state $(fcitx5-remote 2>&1), expected $1 ($2)"
}
wait_for_state 0 "fcitx5 on the bus"

start_zhidu QT_IM_MODULE=fcitx XDG_CONFIG_HOME="$work/config" "$program"
window=$(xdotool search --name '知渡' | head -n 1)
xdotool windowfocus --sync "$window"
wait_for_state 1 "the search box known to fcitx5"
xdotool key ctrl+space # fcitx5's trigger key, as a user switches it on
wait_for_state 2 "pinyin on"

# Space takes the first candidate; Enter searches, Down selects the first hit.
xdotool type puti
xdotool key space Return Down
answer='答案:菩提本无树'
for _ in $(seq 200); do
    [[ $(xdotool getwindowname "$window") == "$answer" ]] && break
    sleep 0.1
done
caption=$(xdotool getwindowname "$window")
[[ $caption == "$answer" ]] || fail_ime "caption '$caption', expected '$answer'"
echo "puti typed through fcitx5 pinyin found the line of 菩提: caption '$caption'"
