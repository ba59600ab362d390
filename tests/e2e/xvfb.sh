# Sourced by the end-to-end scripts: a work folder, an Xvfb server of their own on a free display
# (DISPLAY set), the program's process id in zhidu_pid, and everything cleaned up on exit.
work=$(mktemp -d)
xvfb_pid=""
zhidu_pid=""
cleanup() {
    [[ -n $zhidu_pid ]] && kill "$zhidu_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/zhidu.log" >&2 2>/dev/null || true; exit 1; }

# Xvfb picks a free display and writes its number to the given descriptor.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$displayfd" display || fail "Xvfb did not start"
export DISPLAY=":$display"

# Starts the program (with any environment assignments before it) and waits for its window. With
# run_as set to a user name, the program runs as that user.
start_zhidu() {
    local runner=()
    [[ -n ${run_as:-} ]] && runner=(runuser -u "$run_as" --)
    "${runner[@]}" env ZHIDU_SHOWN_MARKER=1 QT_QPA_PLATFORM=xcb "$@" >"$work/zhidu.log" 2>&1 &
    zhidu_pid=$!
    for _ in $(seq 300); do
        grep -q '^zhidu: shown' "$work/zhidu.log" && return 0
        kill -0 "$zhidu_pid" 2>/dev/null || fail "the program ended before showing its window"
        sleep 0.1
    done
    fail "no window within 30 s"
}
