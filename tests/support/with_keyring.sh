#!/bin/sh
# Runs a test program with its own session bus and an unlocked secret
# service, in a throw-away home folder.
. "$(dirname "$0")/test_env.sh"
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
HOME=$(mktemp -d)
export HOME
unset DBUS_SESSION_BUS_ADDRESS
exec dbus-run-session -- sh -c 'echo -n test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$@"' keyring "$@"
