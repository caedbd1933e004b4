#!/bin/bash
# The main road end to end, on a virtual display with a fresh profile and the
# project's fake maker's service and provider (e2e_fake_peers):
#   1. pairing: the code and a QR code that decodes to the code's page; the
#      phone pairs; the TV home opens and the sections load from the provider;
#   2. restart: the TV home opens at once and the catalogue comes from the
#      disk cache, without a single provider list request;
#   3. the phone sends another playlist: the sections reload on the new
#      account, the old account's cache is gone, its favourites stay behind;
#   4. the service down, slow (beyond the time-out) and answering a web page:
#      the home works from its cache, one log line each, nothing lost.
# Screenshots and logs are kept in ARTEFACT_DIR.
#   pairing_road.sh PROGRAM CLOSER ARTEFACT_DIR PEERS
set -euo pipefail
. "$(dirname "$0")/close_program.sh"
. "$(dirname "$0")/fake_peers.sh"
. "$(dirname "$0")/e2e_session.sh"
program=$1 closer=$2 artefacts=$3 peers=$4

e2e_session road 1920x1080 "$@"

start_peers "$peers" "$artefacts/e2e_road_peers.log"
list_requests() { ctl "/provider-requests?user=$1"; }

start_program() {
    log=$artefacts/e2e_road_$1.log
    (cd / && exec "$program") > "$log" 2>&1 &
    pid=$!
    wait_for 30 in_log "ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=$2" || fail "$1: no $2"
    grep -m1 -o 'ZUVEX_PERF: premier_ecran_ms=[0-9]*' "$log"
    await_window || fail "$1: window not visible"
}
stop_program() {
    close_program "$closer" "$window" "$pid"
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
    if grep -q -e 'alpha-pw' -e 'beta-pw' "$log"; then fail "a password reached the log"; fi
    pid=""
}
# Every catalogue section served its categories and complete list from the cache.
served_from_cache() { [ "$(log_count 'servi du cache')" -ge 6 ]; }
# What the closed program left on disk, in one look: "key=value" lines for
# the preferences asked and "rows<account>=<count>" for the cached lists.
#   inspect KEY... -- ACCOUNT...
inspect() {
    python3 - "$profile" "$@" <<'PY'
import json, os, sqlite3, sys
profile, args = sys.argv[1], sys.argv[2:]
keys, accounts = args[:args.index("--")], args[args.index("--") + 1:]
found = {name: os.path.join(d, name) for d, _, names in os.walk(profile) for name in names}
values = json.load(open(found["preferences.json"]))["values"]
for key in keys:
    print(f"{key}={values.get(key, {}).get('v', '')}")
db = sqlite3.connect(found["zuvex_catalogue.db"])
for account in accounts:
    count = db.execute("select count(*) from catalogue where account_id = ?", (int(account),)).fetchone()[0]
    print(f"rows{account}={count}")
PY
}
expect() { grep -qx -- "$1" <<< "$state" || fail "expected $1 in: $(tr '\n' ' ' <<< "$state")"; }
expect_not() { ! grep -q -- "$1" <<< "$state" || fail "unexpected $1 in: $(tr '\n' ' ' <<< "$state")"; }

stage "1. pairing on a fresh profile"
start_program pairing TVPairingScreen
wait_for 10 at_least 1 service_calls generate-code.php || fail "no code asked"
wait_for 20 pairing_qr_shown || fail "the QR code does not read $service/configurer-tv.php?code=E2E7K4"
keep now "$artefacts/e2e_road_pairing.png"
ctl "/seed-favorite?account=101&id=111" > /dev/null
ctl /pair > /dev/null
wait_for 15 at_least 1 service_calls tv-sync.php || fail "the TV home did not open"
wait_for 15 at_least 6 list_requests alpha || fail "the sections did not load from the provider"
wait_for 15 at_least 1 service_calls favorites-set.php || fail "no favourites synchronisation"
# The live section, through the sidebar (the window alone looked at).
grab_window=$window
screen_waits_poll 20 sidebar_on 0 || fail "the TV home's sidebar did not take the focus"
press_focus Down
press_shown Return
screen_waits_poll 20 live_categories_shown || fail "the live section shows no categories"
keep now "$artefacts/e2e_road_home_live.png"
grab_window=""
stop_program
state=$(inspect login_mode tv_account_id fav_live -- 101)
expect login_mode=xtream
expect tv_account_id=101
expect "fav_live=\['111'\]"
expect rows101=6

stage "2. restart: the home from the disk cache"
before=$(list_requests alpha)
syncs=$(service_calls tv-sync.php)
start_program restart TvHomeScreen
wait_for 15 served_from_cache || fail "catalogue not served from the cache"
wait_for 15 at_least $((syncs + 1)) service_calls tv-sync.php || fail "no device synchronisation"
# Served from the cache and synchronised, the home asks for nothing more:
# still nothing a second later.
settles 5 eval '[ "$(list_requests alpha)" -eq "$before" ]' || fail "the provider was asked for lists again"
stop_program

stage "3. the phone sends another playlist"
ctl /switch > /dev/null
sets=$(service_calls favorites-set.php)
start_program switch TvHomeScreen
wait_for 15 in_log 'tv-sync: compte 102 appliqué, listes rechargées' || fail "new account not applied"
wait_for 15 at_least 6 list_requests beta || fail "the sections did not reload on the new account"
wait_for 15 at_least $((sets + 1)) service_calls favorites-set.php || fail "no favourites synchronisation"
import -window root "$artefacts/e2e_road_switch.png"
stop_program
state=$(inspect tv_account_id fav_live -- 101 102)
expect tv_account_id=102
expect rows101=0
expect rows102=6
expect_not 111
favourites=$(ctl "/favorites?account=102")
echo "favourites of account 102: $favourites"
case $favourites in *111*) fail "account 101's favourite leaked into account 102" ;; esac

stage "4. the service down, slow and answering a web page"
for mode in down:NetworkException slow:TimeoutException html:FormatException; do
    name=${mode%%:*} error=${mode##*:}
    ctl "/mode?m=$name" > /dev/null
    start_program "$name" TvHomeScreen
    wait_for 15 served_from_cache || fail "$name: catalogue not served"
    wait_for 20 in_log "tv-sync: échec ($error)" || fail "$name: no failure line"
    # One line, and no synchronisation of the user's data, still a second
    # after the failure.
    settles 5 eval '[ "$(log_count "tv-sync:")" -eq 1 ] && [ "$(log_count "sync favorites")" -eq 0 ]' \
        || fail "$name: $(log_count 'tv-sync:') tv-sync lines, $(log_count 'sync favorites') synchronisations"
    stop_program
    ctl /mode?m=normal > /dev/null
done
state=$(inspect login_mode tv_account_id -- 102)
expect login_mode=xtream
expect tv_account_id=102
expect rows102=6
echo "main road passed"
