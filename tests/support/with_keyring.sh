#!/bin/sh
# Runs a test program with its own session bus and an unlocked secret
# service, in a throw-away home folder.
. "$(dirname "$0")/test_env.sh"
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
HOME=$(mktemp -d)
export HOME
unset DBUS_SESSION_BUS_ADDRESS
# The program starts once the secret service holds its name on the bus and
# its default collection is unlocked: a program that asked earlier had the
# bus start a second service, whose collection is locked ("Cannot create an
# item in a locked collection"). Asking for the name's owner starts nothing.
dbus-run-session -- sh -c '
echo -n test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
for _ in $(seq 1 100); do
    if gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
           --method org.freedesktop.DBus.NameHasOwner org.freedesktop.secrets 2>/dev/null | grep -q true &&
       gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets/aliases/default \
           --method org.freedesktop.DBus.Properties.Get org.freedesktop.Secret.Collection Locked 2>/dev/null |
           grep -q false; then
        break
    fi
    sleep 0.1
done
exec "$@"' keyring "$@"
status=$?
rm -rf "$HOME"
exit $status
