#!/bin/sh
# Runs a program (with its arguments) on a virtual X server of its own (Xvfb,
# with XTest and RECORD), so that tests can press keys and switch windows
# without touching the user's display. Used by CTest for the X11 suite:
#   tests/run-with-xvfb.sh build/tests/tests_x11 [gtest options]
set -eu

if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run-with-xvfb: xvfb-run is missing (scripts/install-deps installs it)" >&2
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
exec xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 640x480x24 -nolisten tcp -noreset" "$@"
