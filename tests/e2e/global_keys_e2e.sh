#!/usr/bin/env bash
# The global keys under an Xvfb server and a D-Bus session of their own, while another window has
# the keyboard focus. With Ctrl+Shift+F3 held by another program the status label says so and
# Ctrl+Shift+F2 still frames a question. Started again with that key free and Ctrl+Alt+F2 (the
# text-console switch) chosen for framing, the status label calls Ctrl+Alt+F2 unusable, and
# Ctrl+Shift+F3 with NumLock on reads the remembered rectangle: the answer appears in the caption.
# Switched off in the menu, the keys are free for another program.
#   global_keys_e2e.sh <zhidu program> <question_window program> <key_holder program>
set -euo pipefail
if [[ -z ${ZHIDU_OWN_DBUS_SESSION:-} ]]; then
    exec env ZHIDU_OWN_DBUS_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi
program=$1
question_window=$2
key_holder=$3
here=$(dirname "$0")
source "$here/xvfb.sh"

helpers=()
trap 'kill "${helpers[@]}" 2>/dev/null || true; cleanup' EXIT

# Qt 6.4 speaks AT-SPI only when this is set and the accessibility bus is up when it starts.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/a11y-bus.log" 2>&1 &
helpers+=($!)
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true' && break
    sleep 0.1
done

# Shows a question in another window at 635,290 (its earlier one closed) and gives it the focus.
show_question() {
    [[ -n ${question_pid:-} ]] && kill "$question_pid" 2>/dev/null || true
    QT_QPA_PLATFORM=xcb "$question_window" 635 290 "$1" >"$work/question.log" 2>&1 &
    question_pid=$!
    helpers+=($question_pid)
    local window
    window=$(xdotool search --sync --onlyvisible --pid "$question_pid" | head -n 1)
    xdotool windowfocus --sync "$window"
}
wait_for_caption() {
    local window
    window=$(xdotool search --name '知渡' | head -n 1)
    for _ in $(seq 200); do
        [[ $(xdotool getwindowname "$window") == "$1" ]] && return 0
        sleep 0.1
    done
    fail "caption '$(xdotool getwindowname "$window")', expected '$1'"
}
# F2's still screen: a window of the program over the whole screen.
wait_for_overlay() {
    for _ in $(seq 100); do
        for window in $(xdotool search --onlyvisible --pid "$zhidu_pid" 2>/dev/null); do
            xdotool getwindowgeometry "$window" | grep -q 'Geometry: 1920x1080' && return 0
        done
        sleep 0.1
    done
    fail "no still screen after Ctrl+Shift+F2"
}
start_zhidu_read_by_atspi() {
    start_zhidu QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_CONFIG_HOME="$work/config" "$program"
}
expect_status() {
    /usr/bin/python3 "$here/read_status_atspi.py" "$1" || fail "status label"
}

mkdir -p "$work/config/zhidu"
config="$work/config/zhidu/zhidu.conf"
printf '[globalKeys]\non=true\n' >"$config"

"$key_holder" ffc0 5 >"$work/holder.log" 2>&1 &
holder_pid=$!
helpers+=($holder_pid)
for _ in $(seq 100); do
    grep -q grabbed "$work/holder.log" && break
    kill -0 "$holder_pid" 2>/dev/null || fail "the key holder ended: $(cat "$work/holder.log")"
    sleep 0.1
done
start_zhidu_read_by_atspi
expect_status '快捷键Ctrl+Shift+F3已被其他程序占用'
show_question '【单选题】天外三峰削不成,下一句是?'
xdotool key ctrl+shift+F2
wait_for_overlay
xdotool mousemove 635 290 mousedown 1 mousemove 900 320 mousemove 1195 354 mouseup 1
wait_for_caption '答案:武帝祠前云欲散'
echo "Ctrl+Shift+F2 framed the question from another window while Ctrl+Shift+F3 was taken"

kill "$holder_pid" "$zhidu_pid"
wait "$zhidu_pid" 2>/dev/null || true
sed -i 's/^on=true$/on=true\nchooseRegion=Ctrl+Alt+F2/' "$config"
start_zhidu_read_by_atspi
expect_status '快捷键Ctrl+Alt+F2无法使用'
show_question '【单选题】维扬忆旧游,下一句是?'
xdotool key Num_Lock # the key works in NumLock's other state too
xdotool key ctrl+shift+F3
wait_for_caption '答案:还将两行泪'
echo "Ctrl+Shift+F3 read the remembered rectangle again from another window"

# Switched off in the list's menu (its last entry but three), the keys are given back at once:
# another program can take them.
windows=$(xdotool search --onlyvisible --pid "$zhidu_pid" | wc -l)
xdotool mousemove 700 500 click 3 # on the list, at 0,32 in the window placed at 634,367
for _ in $(seq 100); do
    (($(xdotool search --onlyvisible --pid "$zhidu_pid" | wc -l) > windows)) && break
    sleep 0.1
done
xdotool key Up Up Up Up Return
for _ in $(seq 50); do
    "$key_holder" ffc0 5 >"$work/holder.log" 2>&1 &
    holder_pid=$!
    helpers+=($holder_pid)
    for _ in $(seq 20); do
        grep -q grabbed "$work/holder.log" && break 2
        kill -0 "$holder_pid" 2>/dev/null || break
        sleep 0.1
    done
done
grep -q grabbed "$work/holder.log" || fail "Ctrl+Shift+F3 still held after the option went off"
echo "switched off, Ctrl+Shift+F3 was free for another program"
