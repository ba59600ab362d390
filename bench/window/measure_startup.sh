#!/usr/bin/env bash
# Measures the window program's start-up against a minimal Qt window (a line edit and a list view,
# built in bench/window) under one Xvfb server of its own, the two launched alternately so that
# both see the same load. For each: the CPU time (user + system, all threads) that the process had
# used when its window first painted, which it prints itself from getrusage with its "zhidu: shown"
# line; the wall time from launch to that line; and the peak resident memory of a run that starts,
# idles a few seconds with its timer ticking and is closed before any web search (GNU time's maximum
# resident set size). On a busy machine the wall time grows with the load; the CPU time hardly does.
#   measure_startup.sh [program] [runs] [peer]
#   (defaults: build/app/zhidu, 11 runs, build/bench/window/minimal_window)
# IDLE_SECONDS (default 3) sets the idle time of each run.
set -euo pipefail
program=${1:-build/app/zhidu}
runs=${2:-11}
peer=${3:-build/bench/window/minimal_window}
idle_seconds=${IDLE_SECONDS:-3}
for binary in "$program" "$peer"; do
    [[ -x $binary ]] || { echo "measure_startup.sh: $binary is not a program" >&2; exit 2; }
done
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

declare -A cpu_us shown_ms peak_kb
# Runs one launch of $2 and appends its figures under the name $1.
measure() {
    local name=$1 binary=$2 log=$work/$1.log times=$work/$1.time
    : >"$log"
    local start time_pid line
    start=$(date +%s%N)
    /usr/bin/time -v -o "$times" "$binary" >"$log" 2>&1 &
    time_pid=$!
    until line=$(grep -m1 '^zhidu: shown' "$log"); do
        kill -0 "$time_pid" 2>/dev/null || { echo "$binary ended before showing its window:" >&2; cat "$log" >&2; exit 1; }
        sleep 0.005
    done
    sleep "$idle_seconds"
    kill "$(pgrep -P "$time_pid")"
    wait "$time_pid" || true
    # "zhidu: shown <wall clock ns> cpu_us <CPU microseconds>"
    local shown cpu peak
    shown=$(awk '{print $3}' <<<"$line")
    cpu=$(awk '$4 == "cpu_us" {print $5}' <<<"$line")
    [[ -n $cpu ]] || { echo "$binary prints no CPU time with its shown marker: $line" >&2; exit 1; }
    peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$times")
    cpu_us[$name]+="$cpu "
    shown_ms[$name]+="$(((shown - start) / 1000000)) "
    peak_kb[$name]+="$peak "
    printf '  %-8s %6.1f ms of CPU, shown after %4d ms, peak memory %3d MB\n' \
        "$name" "$(awk -v c="$cpu" 'BEGIN {print c / 1000}')" "$(((shown - start) / 1000000))" "$((peak / 1024))"
}

median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
lowest() { tr ' ' '\n' <<<"$1" | grep . | sort -n | head -1; }
highest() { tr ' ' '\n' <<<"$1" | grep . | sort -n | tail -1; }

echo "load before: $(uptime)"
for run in $(seq "$runs"); do
    echo "run $run:"
    # Alternate which goes first, so that neither always follows the other's exit.
    if ((run % 2)); then
        measure program "$program"
        measure peer "$peer"
    else
        measure peer "$peer"
        measure program "$program"
    fi
done
echo "load after: $(uptime)"

for name in program peer; do
    printf '%-8s CPU to shown: median %.1f ms (min %.1f, max %.1f); shown after median %d ms; peak memory median %d MB\n' \
        "$name" "$(awk -v c="$(median "${cpu_us[$name]}")" 'BEGIN {print c / 1000}')" \
        "$(awk -v c="$(lowest "${cpu_us[$name]}")" 'BEGIN {print c / 1000}')" \
        "$(awk -v c="$(highest "${cpu_us[$name]}")" 'BEGIN {print c / 1000}')" \
        "$(median "${shown_ms[$name]}")" "$(($(median "${peak_kb[$name]}") / 1024))"
done
echo "program goals: shown after under 300 ms, peak memory under 120 MB"
echo "ratio of the medians, program / peer (CPU to shown): $(awk -v p="$(median "${cpu_us[program]}")" \
    -v q="$(median "${cpu_us[peer]}")" 'BEGIN {printf "%.2f", p / q}') (goal <= 1.3)"
