#!/bin/sh
# Runs a program (with its arguments) on a virtual X server of its own (Xvfb,
# with XTest and RECORD), so that tests can press keys and switch windows
# without touching the user's display. Used by CTest for the X11 suite:
#   tests/run-with-xvfb.sh build/tests/tests_x11 [gtest options]
# With --tray-host, a system tray (trayer) runs on the display and the program
# uses it through Qt's X11 platform:
#   tests/run-with-xvfb.sh --tray-host build/tests/tests_tray --gtest_filter=TrayHost.*
# With --window-manager, a window manager (openbox) runs on the display from
# before the program starts:
#   tests/run-with-xvfb.sh --window-manager build/tests/tests_x11 --gtest_filter=QuickAddPanelX11.*
# With --session-bus, the program runs in a session bus of its own
# (dbus-run-session), where the accessibility bus is started on demand:
#   tests/run-with-xvfb.sh --session-bus build/tests/tests_x11 --gtest_filter=AccessibilityX11.*
set -eu

session=
if [ "${1:-}" = "--session-bus" ]; then
    session=1
    shift
fi

tray=
if [ "${1:-}" = "--tray-host" ]; then
    tray=1
    shift
fi
manager=
if [ "${1:-}" = "--window-manager" ]; then
    manager=1
    shift
fi

if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run-with-xvfb: xvfb-run is missing (scripts/install-deps installs it)" >&2
    exit 1
fi
if [ -n "$manager" ] && ! command -v openbox >/dev/null 2>&1; then
    echo "run-with-xvfb: openbox is missing (scripts/install-deps installs it)" >&2
    exit 1
fi
if [ -n "$tray" ] && ! command -v trayer >/dev/null 2>&1; then
    echo "run-with-xvfb: trayer is missing (scripts/install-deps installs it)" >&2
    exit 1
fi

unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Tells the tests that the display they see is a throwaway one.
export BRENVIX_XVFB_TEST=1

# -a looks for a free server number from the one given; starting from one
# that depends on this process keeps runs that start together (parallel CTest
# runs of several build folders) from picking the same number.
# -noreset: the server would otherwise reset, refusing connections for a
# moment, each time its last client leaves (between two tests).
server="-screen 0 640x480x24 -nolisten tcp -noreset"
if [ -n "$manager" ]; then
    # The manager says it runs (on the root window) before the program starts.
    exec xvfb-run -a -n $((100 + $$ % 800)) -s "$server" sh -c '
        openbox --sm-disable >/dev/null 2>&1 &
        manager_pid=$!
        tries=0
        until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || [ $tries -ge 50 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        status=0
        "$@" || status=$?
        kill "$manager_pid" 2>/dev/null || true
        wait "$manager_pid" 2>/dev/null || true
        exit "$status"' sh "$@"
fi
if [ -n "$session" ]; then
    if ! command -v dbus-run-session >/dev/null 2>&1; then
        echo "run-with-xvfb: dbus-run-session is missing (scripts/install-deps installs it)" >&2
        exit 1
    fi
    exec xvfb-run -a -n $((100 + $$ % 800)) -s "$server" dbus-run-session -- "$@"
fi
if [ -z "$tray" ]; then
    exec xvfb-run -a -n $((100 + $$ % 800)) -s "$server" "$@"
fi

# The tray is the X11 one (XEmbed): without a session bus Qt looks for no
# tray there.
unset DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb BRENVIX_TRAY_HOST_TEST=1
exec xvfb-run -a -n $((100 + $$ % 800)) -s "$server" sh -c '
    trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
    trayer_pid=$!
    status=0
    "$@" || status=$?
    kill "$trayer_pid" 2>/dev/null || true
    wait "$trayer_pid" 2>/dev/null || true
    exit "$status"' sh "$@"
