#!/usr/bin/env bash
# The real program under an Xvfb server of its own, following the question: with 跟随题目 on in the
# settings, a question window that appears in the remembered rectangle is read and answered
# without a key, and the next question that replaces it too.
#   follow_question_e2e.sh <zhidu program> <question_window program>
set -euo pipefail
program=$1
question_window=$2
source "$(dirname "$0")/xvfb.sh"

# The window appears centred, at 635,368 on this 1920 x 1080 screen; the rectangle just above it.
mkdir -p "$work/config/zhidu"
printf '[screen]\nregion=@Rect(635 290 560 64)\nfollow=true\n' >"$work/config/zhidu/zhidu.conf"
start_zhidu XDG_CONFIG_HOME="$work/config" "$program"
window=$(xdotool search --name '知渡' | head -n 1)

question_pid=""
trap 'kill $question_pid 2>/dev/null || true; cleanup' EXIT
# Shows `question` in the rectangle (in place of the last one) and waits for `answer` in the caption.
answered() {
    local question=$1 answer=$2 old=$question_pid
    QT_QPA_PLATFORM=xcb "$question_window" 635 290 "$question" >>"$work/question.log" 2>&1 &
    question_pid=$!
    sleep 0.3 # the new window over the old one before the old one goes
    [[ -n $old ]] && kill "$old"
    for _ in $(seq 200); do
        [[ $(xdotool getwindowname "$window") == "$answer" ]] && return 0
        sleep 0.1
    done
    fail "caption '$(xdotool getwindowname "$window")', expected '$answer'"
}
answered '天外三峰削不成,下一句是?' '答案:武帝祠前云欲散'
answered '维扬忆旧游,下一句是?' '答案:还将两行泪'
echo "followed two questions without a key"
