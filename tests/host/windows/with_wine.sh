#!/bin/sh
# Runs a command that starts Windows programs under Wine, headless: on a
# virtual X display unless DISPLAY names one, in a Wine prefix of its own
# unless WINEPREFIX names one (tools/test-windows.sh shares one prefix and
# one display between all the tests, since a new prefix takes ~15 s).
#   with_wine.sh COMMAND [ARGUMENT...]      e.g. with_wine.sh wine test.exe
set -eu
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all WINEARCH=win64
if [ -z "${DISPLAY:-}" ]; then
    exec "$(dirname "$0")/../../support/own_display.sh" 2560x1600x24 "$0" "$@"
fi
if [ -z "${WINEPREFIX:-}" ]; then
    WINEPREFIX=$(mktemp -d)
    export WINEPREFIX
    trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
    # Wine's server and services start here, away from the caller's output
    # pipes (a test runner would wait for them to close), and stay up until
    # the end instead of starting again for every program.
    wineserver -p >/dev/null 2>&1 </dev/null
    wine wineboot --init >/dev/null 2>&1 </dev/null
fi
"$@"
