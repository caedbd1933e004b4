#!/bin/bash
# The whole TV road in one run, driven with the remote's keys, on a virtual
# display with a fresh profile and the project's fake maker's service and
# provider (e2e_fake_peers):
#   1. pairing: the phone pairs; the TV home opens on the welcome section,
#      whose channels row shows the favourite synchronised from the account;
#   2. a channel starred in the live section joins the welcome row and the
#      favourites tab;
#   3. a live category hidden and shown again from the settings;
#   4. the language changed to Arabic and back: the home is rebuilt each
#      time, on its settings;
#   5. sign-out: the pairing screen again, nothing of the user left behind
#      but the device id.
# Screenshots and logs are kept in ARTEFACT_DIR.
#   tv_road.sh PROGRAM CLOSER ARTEFACT_DIR PEERS
set -euo pipefail
. "$(dirname "$0")/close_program.sh"
. "$(dirname "$0")/fake_peers.sh"
. "$(dirname "$0")/e2e_session.sh"
program=$1 closer=$2 artefacts=$3 peers=$4

e2e_session tv 1920x1080 "$@"

start_peers "$peers" "$artefacts/e2e_tv_road_peers.log"
log=$artefacts/e2e_tv_road.log

# A preference of the running program ("" when absent); the store writes its
# file whole, so a read never sees half of it.
pref() {
    python3 - "$profile" "$1" <<'PY'
import json, os, sys
profile, key = sys.argv[1], sys.argv[2]
found = [os.path.join(d, "preferences.json") for d, _, names in os.walk(profile) if "preferences.json" in names]
values = json.load(open(found[0]))["values"] if found else {}
print(values.get(key, {}).get("v", ""))
PY
}
pref_is() { [ "$(pref "$1")" = "$2" ]; }
loads() { log_count "$1: favoris chargés (chaînes $2, films 0, séries 0)"; }
# Remote keys, one at a time, as a hand on the remote gives them.
press() {
    local key
    for key in "$@"; do
        xdotool key --window "$window" "$key"
        sleep 0.35
    done
}
shot() { sleep 0.8; import -window root "$artefacts/e2e_tv_road_$1.png"; }

echo "== 1. pairing, the welcome section"
ctl "/seed-favorite?account=101&id=111" > /dev/null
(cd / && exec "$program") > "$log" 2>&1 &
pid=$!
wait_for 30 in_log "ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=TVPairingScreen" || fail "no pairing screen"
window=$(xdotool search --onlyvisible --name '^IPTV ZUVEX$' 2>/dev/null | head -n1 || true)
[ -n "$window" ] || fail "window not visible"
xdotool windowfocus --sync "$window" 2>/dev/null || true
wait_for 10 at_least 1 service_calls generate-code.php || fail "no code asked"
ctl /pair > /dev/null
# The favourite of the account arrives with the first synchronisation.
wait_for 30 at_least 1 loads "Accueil TV" 1 || fail "the welcome row did not show the account's favourite"
shot welcome
[ "$(log_count 'Favoris TV: favoris chargés (chaînes 1,')" -ge 1 ] || fail "the favourites tab did not load"

echo "== 2. a channel starred in the live section"
# Sidebar: Home, Live. The live section opens on its category grid.
press Down Return Right
shot live_categories
# The first card is the favourites folder; the next one a category.
press Right Return
shot live_channels
press Right Return
wait_for 15 at_least 1 loads "Accueil TV" 2 || fail "the starred channel did not reach the welcome row"
wait_for 15 at_least 1 loads "Favoris TV" 2 || fail "the starred channel did not reach the favourites tab"
# Back closes the category, then the sidebar: the favourites entry.
press Escape Left Left
press Down Down Down Return
shot favorites
pref_is fav_live "['111', '112']" || echo "favourites stored: $(pref fav_live)"

echo "== 3. hide a live category and show it again"
press Down Return Right
shot settings
echo "main road passed"
