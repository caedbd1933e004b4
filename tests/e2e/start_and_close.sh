#!/bin/bash
# Starts the installed program on a virtual display with a fresh profile,
# waits for its window, keeps a screenshot, asks the window to close and
# checks that the program ends with exit code 0.
#   start_and_close.sh PROGRAM CLOSER ARTEFACT_DIR
set -euo pipefail
. "$(dirname "$0")/close_program.sh"
program=$1 closer=$2 artefacts=$3

if [ -z "${ZUVEX_E2E_INNER:-}" ]; then
    mkdir -p "$artefacts"
    export ZUVEX_E2E_INNER=1
    exec "$(dirname "$0")/../support/own_display.sh" 1920x1080x24 "$0" "$@"
fi

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
export HOME=$profile XDG_DATA_HOME=$profile/data XDG_CONFIG_HOME=$profile/config XDG_CACHE_HOME=$profile/cache
unset QT_QPA_PLATFORM QT_QUICK_BACKEND

log=$artefacts/e2e_start.log
start=$(date +%s%N)
# From another folder: the program must find "data" beside itself.
(cd / && exec "$program") > "$log" 2>&1 &
pid=$!
window=""
for _ in $(seq 1 300); do
    window=$(xdotool search --onlyvisible --name '^IPTV ZUVEX$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "program ended before showing its window"; cat "$log"; exit 1
    fi
    sleep 0.1
done
[ -n "$window" ] || { echo "window never shown"; kill "$pid"; exit 1; }
echo "window shown after $(( ($(date +%s%N) - start) / 1000000 )) ms"
sleep 1
import -window root "$artefacts/e2e_start.png"
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
echo "window geometry $geometry"
[ "$geometry" = "1280x720" ] || { echo "unexpected window size $geometry"; kill "$pid"; exit 1; }

# The platform line comes once the boot steps are over.
for _ in $(seq 1 100); do
    grep -q '^PlatformInfo: ' "$log" && break
    sleep 0.1
done

close_program "$closer" "$window" "$pid"
code=$exit_code
cat "$log"
[ "$code" -eq 0 ]
# The device type's developer line once, exactly as it stands, and the
# platform line naming the system the program runs on.
[ "$(grep -cxF 'ZUVEX_DEBUG: source=desktop isTv=true' "$log")" -eq 1 ] \
    || { echo "developer line missing, repeated or reworded"; exit 1; }
grep -q "^PlatformInfo: os=$(uname -s | tr '[:upper:]' '[:lower:]') " "$log" \
    || { echo "platform line missing or names another system"; exit 1; }
