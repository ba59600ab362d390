#!/usr/bin/env bash
# Measures the window program under an Xvfb server of its own: the time from launch until the
# window first paints (the program's ZHIDU_SHOWN_MARKER line), and the peak resident memory of a
# run that starts, idles a few seconds with its timer ticking, and is closed before any web search
# (GNU time's maximum resident set size). On a busy machine the wall-clock figure grows with the
# load; the CPU time the program had used when it showed its window does not.
#   measure_startup.sh [program] [runs]     (defaults: build/app/zhidu, 5 runs)
set -euo pipefail
program=${1:-build/app/zhidu}
runs=${2:-5}
idle_seconds=3
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$displayfd" display
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb ZHIDU_SHOWN_MARKER=1

shown_ms=()
cpu_ms=()
peak_kb=()
tick_ms=$(( 1000 / $(getconf CLK_TCK) ))
for run in $(seq "$runs"); do
    log=$work/run$run.log
    : >"$log"
    start=$(date +%s%N)
    /usr/bin/time -v -o "$work/time$run.txt" "$program" >"$log" 2>&1 &
    time_pid=$!
    until grep -q '^zhidu: shown' "$log"; do sleep 0.005; done
    zhidu_pid=$(pgrep -P "$time_pid")
    # utime and stime, fields 14 and 15 of /proc/PID/stat, in clock ticks.
    cpu_ms+=("$(awk -v t="$tick_ms" '{print ($14 + $15) * t}' "/proc/$zhidu_pid/stat")")
    shown=$(awk '/^zhidu: shown/ {print $3; exit}' "$log")
    sleep "$idle_seconds"
    kill "$zhidu_pid"
    wait "$time_pid" || true
    shown_ms+=("$(( (shown - start) / 1000000 ))")
    peak_kb+=("$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time$run.txt")")
    echo "run $run: shown after ${shown_ms[-1]} ms (${cpu_ms[-1]} ms of CPU), peak memory $(( peak_kb[-1] / 1024 )) MB"
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
echo "median: shown after $(median "${shown_ms[@]}") ms (goal < 300 ms), $(median "${cpu_ms[@]}") ms of CPU," \
     "peak memory $(( $(median "${peak_kb[@]}") / 1024 )) MB (goal < 120 MB)"
