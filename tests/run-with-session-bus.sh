#!/bin/sh
# Runs a program (with its arguments) on a session bus of its own, with a
# temporary home and XDG folders, so that nothing reaches the user's own bus,
# desktop or files. The bus starts no services on demand: a notification
# daemon installed on the machine does not answer unless asked for.
#   tests/run-with-session-bus.sh build/tests/tests_notifications [gtest options]
# With --notification-daemon, a real notification daemon (dunst) serves the
# bus, on a throwaway Xvfb display (it needs one); the tests read what reaches
# it with dbus-monitor:
#   tests/run-with-session-bus.sh --notification-daemon build/tests/tests_notifications
# With --tray-host, a system tray (trayer) runs beside dunst on that display,
# and the program draws there through Qt's X11 platform:
#   tests/run-with-session-bus.sh --tray-host build/tests/tests_notifications
set -eu

daemon=
tray=
while :; do
    case "${1:-}" in
    --notification-daemon) daemon=1 ;;
    --tray-host) daemon=1 tray=1 ;;
    *) break ;;
    esac
    shift
done

need="dbus-run-session dbus-daemon"
[ -n "$daemon" ] && need="$need dbus-send dbus-monitor xvfb-run dunst"
[ -n "$tray" ] && need="$need trayer"
for tool in $need; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "run-with-session-bus: $tool is missing (scripts/install-deps installs it)" >&2
        exit 1
    fi
done

root=$(mktemp -d "${TMPDIR:-/tmp}/brenvix-bus.XXXXXX")
trap 'rm -rf "$root"' EXIT
trap 'exit 1' INT TERM
mkdir -p "$root/home" "$root/data" "$root/config" "$root/cache" "$root/state" "$root/run" "$root/bus"
chmod 700 "$root/run" "$root/bus"

export HOME="$root/home"
export XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache"
export XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/run"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

# A session bus like the desktop's, without its service folders.
cat >"$root/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$root/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF

if [ -z "$daemon" ]; then
    # The tests act only when this names the bus they run on.
    dbus-run-session --config-file="$root/session.conf" -- sh -c '
        BRENVIX_SESSION_BUS_TEST="$DBUS_SESSION_BUS_ADDRESS" exec "$@"' sh "$@"
    exit 0
fi

# dunst with settings of its own, not the machine's.
cat >"$root/dunstrc" <<EOF
[global]
    font = Monospace 8
EOF
export BRENVIX_BUS_ROOT="$root"
# The tray is the X11 one (XEmbed): the test bus has no watcher of D-Bus tray
# items, so Qt looks for it on the display.
if [ -n "$tray" ]; then
    export QT_QPA_PLATFORM=xcb BRENVIX_TRAY_HOST_TEST=1
fi

# -a looks for a free display number from one that depends on this process
# (see run-with-xvfb.sh).
xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 640x480x24 -nolisten tcp -noreset" \
    dbus-run-session --config-file="$root/session.conf" -- sh -c '
        dunst -config "$BRENVIX_BUS_ROOT/dunstrc" >"$BRENVIX_BUS_ROOT/dunst.log" 2>&1 &
        dunst_pid=$!
        tries=0
        until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
                grep -q "boolean true"; do
            tries=$((tries + 1))
            if [ "$tries" -gt 100 ] || ! kill -0 "$dunst_pid" 2>/dev/null; then
                echo "run-with-session-bus: dunst did not take the notification service" >&2
                cat "$BRENVIX_BUS_ROOT/dunst.log" >&2
                kill "$dunst_pid" 2>/dev/null || true
                exit 1
            fi
            sleep 0.1
        done
        trayer_pid=
        if [ -n "${BRENVIX_TRAY_HOST_TEST:-}" ]; then
            trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
            trayer_pid=$!
        fi
        status=0
        BRENVIX_SESSION_BUS_TEST="$DBUS_SESSION_BUS_ADDRESS" BRENVIX_NOTIFICATION_DAEMON=dunst "$@" || status=$?
        kill "$dunst_pid" $trayer_pid 2>/dev/null || true
        wait "$dunst_pid" $trayer_pid 2>/dev/null || true
        exit "$status"' sh "$@"
