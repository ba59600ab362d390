#!/usr/bin/env bash
# The real program under an Xvfb server of its own: another window shows a question, F3 captures
# the rectangle remembered in the settings, and the question's answer appears in the caption.
#   screen_answer_e2e.sh <zhidu program> <question_window program> <screenshot.png>
set -euo pipefail
program=$1
question_window=$2
shot=$3
source "$(dirname "$0")/xvfb.sh"

# The window appears centred, at 635,368 on this 1920 x 1080 screen; the question just above it.
QT_QPA_PLATFORM=xcb "$question_window" 635 290 '【单选题】天外三峰削不成,下一句是?' >"$work/question.log" 2>&1 &
question_pid=$!
trap 'kill $question_pid 2>/dev/null || true; cleanup' EXIT
mkdir -p "$work/config/zhidu"
printf '[screen]\nregion=@Rect(635 290 560 64)\n' >"$work/config/zhidu/zhidu.conf"
start_zhidu XDG_CONFIG_HOME="$work/config" "$program"
# F3 must not grab the screen before the question is on it.
for _ in $(seq 100); do
    grep -q '^question shown' "$work/question.log" && break
    sleep 0.1
done
xdotool search --sync --onlyvisible --pid "$question_pid" >/dev/null
sleep 0.5 # let both windows paint

window=$(xdotool search --name '知渡' | head -n 1)
xdotool windowfocus --sync "$window"
xdotool key F3
answer='答案:武帝祠前云欲散'
for _ in $(seq 200); do
    [[ $(xdotool getwindowname "$window") == "$answer" ]] && break
    sleep 0.1
done
caption=$(xdotool getwindowname "$window")
[[ $caption == "$answer" ]] || fail "caption '$caption', expected '$answer'"
import -window root -crop 660x440+615+270 +repage "$shot"
echo "F3 read the question on the screen: caption '$caption', screenshot $shot"
