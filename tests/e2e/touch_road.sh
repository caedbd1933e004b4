#!/bin/bash
# The touch interface end to end (ZUVEX_TEST_TOUCH=1), driven with keys on a
# virtual display with a fresh profile and the project's fake maker's service
# and provider (e2e_fake_peers):
#   1. manual Xtream login: the credentials screen (opened by its named
#      route, which nothing in the program pushes) filled and submitted
#      against the fake provider; the touch home opens;
#   2. the favourites page, by its named route after a restart.
# Screenshots and logs are kept in ARTEFACT_DIR.
#   touch_road.sh PROGRAM CLOSER ARTEFACT_DIR PEERS
set -euo pipefail
. "$(dirname "$0")/close_program.sh"
. "$(dirname "$0")/fake_peers.sh"
. "$(dirname "$0")/e2e_session.sh"
program=$1 closer=$2 artefacts=$3 peers=$4

e2e_session touch 1280x720 "$@"

start_peers "$peers" "$artefacts/e2e_touch_road_peers.log"
provider=$(sed -n 's/^provider=//p' "$profile/peers")
log=$artefacts/e2e_touch_road.log
: > "$log"
export ZUVEX_TEST_TOUCH=1

# A preference of the running program, Python's literal of it ("" when absent).
pref() {
    python3 - "$profile" "$1" <<'PY'
import json, os, sys
profile, key = sys.argv[1], sys.argv[2]
found = [os.path.join(d, "preferences.json") for d, _, names in os.walk(profile) if "preferences.json" in names]
values = json.load(open(found[0]))["values"] if found else {}
print(values[key]["v"] if key in values else "")
PY
}
pref_is() { [ "$(pref "$1")" = "$2" ]; }
key() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    local k
    for k in "$@"; do
        xdotool key "$k"
        sleep 0.6
    done
}
type_text() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool type --delay 60 "$1"
    sleep 0.4
}
shot() { import -window root "$artefacts/e2e_touch_road_$1.png"; }
# Starts the program on the touch interface with ROUTE opened over the
# landing page ("" for none).
start_program() {
    local starts
    starts=$(log_count 'ZUVEX_DEBUG: source=desktop isTv=false')
    (cd / && ZUVEX_TEST_ROUTE=$1 exec "$program") >> "$log" 2>&1 &
    pid=$!
    wait_for 30 at_least $((starts + 1)) log_count 'ZUVEX_DEBUG: source=desktop isTv=false' \
        || fail "no touch interface"
    wait_for 30 in_log "ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=LandingScreen" || fail "no landing page"
    window=$(xdotool search --onlyvisible --name '^IPTV ZUVEX$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] || fail "window not visible"
    # The pointer off every focus stop: hovering takes the focus.
    xdotool mousemove 4 716
    if [ -n "$1" ]; then
        wait_for 10 in_log "ZUVEX_DEBUG: test route=$1" || fail "route $1 not opened"
    fi
    sleep 1.5
}
stop_program() {
    close_program "$closer" "$window" "$pid"
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
    pid=""
    if grep -q -e 'alpha-pw' "$log"; then fail "a password reached the log"; fi
}

echo "== 1. manual Xtream login"
ctl "/seed-favorite?account=101&id=111" > /dev/null
start_program /credentials
shot credentials
# The first field has the focus (its name prefilled, typed after):
# playlist name, user, server, password;
# Return moves from the password to the submit button, which it presses.
type_text "Alpha"
key Down
type_text "alpha"
key Down
type_text "$provider"
key Down
type_text "alpha-pw"
shot credentials_filled
key Return
sleep 0.5
key Return
wait_for 20 in_log "CredentialsScreen: aucun utilisateur cloud connecté, sauvegarde en ligne ignorée" \
    || fail "the login was not submitted"
wait_for 20 pref_is login_mode xtream || fail "no login stored"
sleep 3
shot home
stop_program

echo "== 2. the favourites page"
start_program /favorites
shot favorites
stop_program
echo "touch road passed"
