#!/bin/sh
# Runs a test program with its own session bus and an unlocked secret
# service, in a throw-away home folder.
HOME=$(mktemp -d)
export HOME
unset DBUS_SESSION_BUS_ADDRESS
exec dbus-run-session -- sh -c 'echo -n test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$@"' keyring "$@"
