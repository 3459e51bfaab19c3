#!/usr/bin/env bash
# Runs a program on a desktop of its own, as a user's workstation shows it:
# a virtual X display (Xvfb) of DESKTOP_SIZE (1366x768 unless given), the
# Openbox window manager on it, and the program on Qt's xcb platform. The
# display's number is one Xvfb found free, so that several runs at once
# (the test command runs tests side by side) never meet. Exits with the
# program's exit code; the display and the window manager go with it.
#
#   bash scripts/on-desktop.sh build/tests/shell_tst_screenfit [arguments]
set -euo pipefail

size=${DESKTOP_SIZE:-1366x768}
for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "on-desktop: '$tool' not found; run: bash scripts/setup.sh" >&2
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvandar-desktop.XXXXXX")
xvfb_pid=""
wm_pid=""
finish() {
    local pid
    for pid in "$wm_pid" "$xvfb_pid"; do
        if [ -n "$pid" ]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap finish EXIT

# Xvfb writes the number of the display it took to descriptor 3 once it
# accepts clients.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "on-desktop: Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
    echo "on-desktop: Xvfb gave no display" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

# The window manager with its shipped settings, never the settings of the
# user running the tests.
XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
# Ready once it names itself on the root window.
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    if ! kill -0 "$wm_pid" 2>/dev/null; then
        echo "on-desktop: the window manager did not start:" >&2
        cat "$work/wm.log" >&2
        exit 1
    fi
    sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
    echo "on-desktop: the window manager did not come up" >&2
    exit 1
fi

export QT_QPA_PLATFORM=xcb
set +e
"$@"
rc=$?
set -e
exit $rc
