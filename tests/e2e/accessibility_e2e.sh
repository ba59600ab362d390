#!/usr/bin/env bash
# The window as a screen reader meets it: the real program under an Xvfb server and a D-Bus session
# of their own, with the accessibility bus running, read and driven through AT-SPI.
#   accessibility_e2e.sh <zhidu program>
set -euo pipefail
if [[ -z ${ZHIDU_OWN_DBUS_SESSION:-} ]]; then
    exec env ZHIDU_OWN_DBUS_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi
program=$1
here=$(dirname "$0")
source "$here/xvfb.sh"

# Qt 6.4 speaks AT-SPI only when this is set and the accessibility bus is up when it starts.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/a11y-bus.log" 2>&1 &
bus_pid=$!
trap 'kill "$bus_pid" 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true' && break
    sleep 0.1
done
start_zhidu QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program"
/usr/bin/python3 "$here/read_window_atspi.py" || fail "reading the window through AT-SPI"
