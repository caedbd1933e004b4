#!/bin/bash
# Starts the installed program on a virtual display with a fresh profile (its
# own session bus and secret service), waits until it shows its first real
# screen, keeps a screenshot, reports the timings and the idle memory, then
# asks the window to close and checks that the program ends with exit code 0.
#   first_screen.sh pairing PROGRAM CLOSER ARTEFACT_DIR
#   first_screen.sh home PROGRAM CLOSER ARTEFACT_DIR SEEDER
# "pairing": nothing stored, the TV pairing view is expected. "home": a login
# is stored first (SEEDER), the TV home is expected; its provider address
# refuses connections.
set -euo pipefail
. "$(dirname "$0")/close_program.sh"
. "$(dirname "$0")/e2e_session.sh"
mode=$1 program=$2 closer=$3 artefacts=$4 seeder=${5:-}

if [ -z "${ZUVEX_E2E_INNER:-}" ]; then
    mkdir -p "$artefacts"
    export ZUVEX_E2E_INNER=1
    unset DBUS_SESSION_BUS_ADDRESS
    exec "$(dirname "$0")/../support/own_display.sh" 1920x1080x24 dbus-run-session -- "$0" "$@"
fi

case $mode in
    pairing) expected=TVPairingScreen ;;
    home) expected=TvHomeScreen ;;
    *) echo "unknown mode $mode"; exit 2 ;;
esac

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
export HOME=$profile XDG_DATA_HOME=$profile/data XDG_CONFIG_HOME=$profile/config XDG_CACHE_HOME=$profile/cache
unset QT_QPA_PLATFORM QT_QUICK_BACKEND
echo -n e2e | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1

if [ "$mode" = home ]; then
    # Nothing listens on port 9 of the loopback: the login never reaches a network.
    "$seeder" http://127.0.0.1:9 e2e e2e-password
fi

log=$artefacts/e2e_$mode.log
start=$(date +%s%N)
(cd / && exec "$program") > "$log" 2>&1 &
pid=$!
shown=""
for _ in $(seq 1 300); do
    shown=$(grep -m1 -o 'ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=[A-Za-z]*' "$log" || true)
    [ -n "$shown" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "program ended before its first screen"; cat "$log"; exit 1
    fi
    sleep 0.1
done
[ -n "$shown" ] || { echo "no first screen"; cat "$log"; kill "$pid"; exit 1; }
echo "first screen after $(( ($(date +%s%N) - start) / 1000000 )) ms (seen by the script)"
grep -m1 'ZUVEX_PERF: premiere_frame_ms=' "$log" || true
echo "$shown"
screen=${shown##*ecran=}
[ "$screen" = "$expected" ] || { echo "expected $expected, got $screen"; cat "$log"; kill "$pid"; exit 1; }

await_window || { echo "window not visible"; kill "$pid"; exit 1; }
# Idle on the first screen: the memory it holds there, and what it shows.
sleep 1
echo "idle resident memory on $screen: $(awk '/^VmRSS:/ {print $2, $3}' "/proc/$pid/status")"
import -window root "$artefacts/e2e_$mode.png"

close_program "$closer" "$window" "$pid"
code=$exit_code
[ "$code" -eq 0 ] || { cat "$log"; exit 1; }
# Nothing secret reaches the log.
if grep -q 'e2e-password' "$log"; then
    echo "the password reached the log"; exit 1
fi
