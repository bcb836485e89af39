#!/bin/sh
# Runs a program (with its arguments) against a real Secret Service: its own
# session bus, a GNOME Keyring unlocked with a throwaway password, and a
# temporary home and XDG folders, so that nothing reads or changes the user's
# own keyring or files. Used by CTest for the keyring suite:
#   tests/run-with-keyring.sh build/tests/tests_keyring [gtest options]
set -eu

for tool in dbus-run-session gnome-keyring-daemon; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "run-with-keyring: $tool is missing (scripts/install-deps installs it)" >&2
        exit 1
    fi
done

root=$(mktemp -d "${TMPDIR:-/tmp}/brenvix-keyring.XXXXXX")
trap 'rm -rf "$root"' EXIT
trap 'exit 1' INT TERM
mkdir -p "$root/home" "$root/data" "$root/config" "$root/cache" "$root/state" "$root/run"
chmod 700 "$root/run"

export HOME="$root/home"
export XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache"
export XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/run"
# No display: an unlock prompt fails at once instead of waiting for a user.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Lets a test start a run of its own in a fresh keyring.
BRENVIX_KEYRING_SCRIPT=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
export BRENVIX_KEYRING_SCRIPT

dbus-run-session -- sh -c '
    printf %s brenvix-test-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    # The tests act only when this names the bus they run on.
    BRENVIX_KEYRING_TEST_BUS="$DBUS_SESSION_BUS_ADDRESS" exec "$@"' sh "$@"
