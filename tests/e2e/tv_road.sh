#!/bin/bash
# The whole TV road, driven with the remote's keys, on a virtual display with
# a fresh profile and the project's fake maker's service and provider
# (e2e_fake_peers):
#   1. pairing: the phone pairs; the TV home opens on the welcome section,
#      whose channels row shows the favourite synchronised from the account;
#   2. a channel starred in the live section joins the welcome row and the
#      favourites tab;
#   3. the favourites tab shows both channels;
#   4. a live category hidden and shown again on the hidden categories page;
#   5. the language changed to Arabic and back: the home is rebuilt each
#      time on its settings, right to left, then left to right again;
#   6. sign-out: the pairing screen again, nothing of the user left behind
#      but the device id.
# Between steps the program starts again, on the paired TV's home, where a
# section is reached from the sidebar (the road back by the Back key is
# remote_road.sh's).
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
: > "$log"

# Lines of a favourites load of the welcome section ("Accueil TV") or of
# the favourites tab ("Favoris TV") that saw N channels.
loads() { log_count "$1: favoris chargés (chaînes $2, films 0, séries 0)"; }
shot() { import -window root "$artefacts/e2e_tv_road_$1.png"; }
start_program() {
    (cd / && exec "$program") >> "$log" 2>&1 &
    pid=$!
    wait_for 30 in_log "ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=$1" || fail "no $1"
    await_window || fail "window not visible"
    # The screen waits look at the window alone, 1280 x 720 wherever it
    # stands.
    grab_window=$window
    # The pointer off every focus stop: hovering takes the focus.
    xdotool mousemove 4 1076
}
stop_program() {
    close_program "$closer" "$window" "$pid"
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
    pid=""
    if grep -q -e 'alpha-pw' "$log"; then fail "a password reached the log"; fi
}
# A restart on the paired TV: its home again, the sidebar's first entry
# focused, once the favourites tab has loaded its N channels.
restart_on_home() {
    local homes tabs
    homes=$(log_count 'ecran=TvHomeScreen')
    tabs=$(loads "Favoris TV" "$1")
    stop_program
    (cd / && exec "$program") >> "$log" 2>&1 &
    pid=$!
    # The first-screen line is written once per process.
    wait_for 30 at_least $((homes + 1)) log_count 'ecran=TvHomeScreen' || fail "no TV home after the restart"
    await_window || fail "window not visible after the restart"
    grab_window=$window
    xdotool mousemove 4 1076
    wait_for 15 at_least $((tabs + 1)) loads "Favoris TV" "$1" || fail "the favourites tab did not load after the restart"
    screen_waits_poll 20 sidebar_on 0 || fail "the TV home's sidebar did not take the focus after the restart"
}
# The program window alone; the sidebar's gold name ("ZUVEX IPTV") on the
# LEFT or RIGHT edge of it, in gold pixels of its top strip.
window_shot() { import -window "$window" "$artefacts/e2e_tv_road_$1.png"; }
gold_on() {
    local file=$artefacts/e2e_tv_road_$1.png gravity=West
    [ "$2" = right ] && gravity=East
    convert "$file" -crop 0x90+0+0 +repage -gravity "$gravity" -crop 150x90+0+0 +repage \
        -fill black -fuzz 12% +opaque '#D4AF37' -fill white -opaque '#D4AF37' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
# The sidebar is on SIDE (left or right) of the window: its gold name shows
# there and not on the other edge.
sidebar_side() {
    local near far
    near=$(gold_on "$1" "$2")
    if [ "$2" = left ]; then far=$(gold_on "$1" right); else far=$(gold_on "$1" left); fi
    echo "$1: gold pixels $near on the $2, $far on the other edge"
    [ "$near" -gt 40 ] && [ "$far" -lt 10 ]
}


stage "1. pairing, the welcome section"
ctl "/seed-favorite?account=101&id=111" > /dev/null
start_program TVPairingScreen
wait_for 10 at_least 1 service_calls generate-code.php || fail "no code asked"
ctl /pair > /dev/null
# The favourite of the account arrives with the first synchronisation.
wait_for 30 at_least 1 loads "Accueil TV" 1 || fail "the welcome row did not show the account's favourite"
wait_for 10 at_least 1 loads "Favoris TV" 1 || fail "the favourites tab did not load"
screen_waits_poll 20 sidebar_on 0 || fail "the TV home's sidebar did not take the focus"
shot welcome

stage "2. a channel starred in the live section"
# Sidebar: Home, Live; into the section, past the favourites folder onto
# the first category, opened.
into_live_section
press_shown Right
press_shown Return
wait_for 10 at_least 7 ctl "/provider-requests?user=alpha" || fail "the category's channels were not asked"
screen_waits_poll 20 back_chip_focused || fail "the category did not open on its back chip"
# Down through the search field onto the first row, its first tile, then
# right over that tile's star and the second tile onto the second channel's
# star ("FR| Alpha 2", stream 112).
onto_first_channel
press_focus Right Right Right
star_focused 0 1 || fail "the keys did not reach the second channel's star"
shot live_channels
# The star fills, a few pixels: the loads that follow show the key's effect.
key Return
wait_for 15 at_least 1 loads "Accueil TV" 2 || fail "the starred channel did not reach the welcome row"
wait_for 15 at_least 1 loads "Favoris TV" 2 || fail "the starred channel did not reach the favourites tab"
wait_for 15 pref_is fav_live "['111', '112']" || fail "favourites stored: $(pref fav_live)"

stage "3. the favourites tab"
restart_on_home 2
press_until Down 4 sidebar_on 4 || fail "the sidebar's favourites entry did not take the focus"
press_shown Return
settles 10 favourites_tab_shows 2 || fail "the favourites tab does not show two channels"
shot favorites

stage "4. a live category hidden and shown again"
restart_on_home 2
# Sidebar down to the settings, into the section: the sign-out tile; the
# hidden categories' tile is next.
press_until Down 5 sidebar_on 5 || fail "the sidebar's settings entry did not take the focus"
press_shown Return
# OK on the entry leaves the focus there or hands it to the first tile.
press_until Right 1 settings_tile_focused 0 || fail "the settings' sign-out tile did not take the focus"
shot settings
press_focus Down
settings_tile_focused 1 || fail "Down did not reach the hidden categories' tile"
press_shown Return
screen_waits_poll 20 page_back_chip_focused || fail "the hidden categories' page did not open on its back chip"
# Down from the page's back chip onto its tabs, then onto the first live
# category's row ("Chaînes Alpha 1", 101); OK hides it, OK again shows it.
press_focus Down Down
press_shown Return
wait_for 10 pref_is hidden_live_cats "['101']" || fail "hidden live categories: $(pref hidden_live_cats)"
shot hidden
press_shown Return
wait_for 10 pref_is hidden_live_cats "[]" || fail "hidden live categories after showing: $(pref hidden_live_cats)"
# Up to the back chip: the settings, on the hidden categories' tile.
press_until Up 4 page_back_chip_focused || fail "the hidden categories' back chip did not take the focus"
press_shown Return
screen_waits_poll 20 settings_tile_focused 1 || fail "Back did not return to the hidden categories' tile"

stage "5. Arabic and back"
homes=$(loads "Accueil TV" 2)
# The language tile, below; its page: the back chip, French, English,
# Arabic.
press_until Down 2 settings_tile_focused 3 || fail "the language tile did not take the focus"
press_shown Return
screen_waits_poll 20 page_back_chip_focused || fail "the language page did not open on its back chip"
press_focus Down Down Down
key Return
wait_for 10 pref_is lang ar || fail "language stored: $(pref lang)"
wait_for 15 at_least $((homes + 1)) loads "Accueil TV" 2 || fail "no new home in Arabic"
# The new home opens on the settings, the language tile focused.
wait_for 20 eval 'window_shot arabic; sidebar_side arabic right > /dev/null' || fail "the home in Arabic is not laid out right to left"
sidebar_side arabic right
# Its page: the back chip, French.
screen_waits_poll 10 focus_still || fail "the focus did not settle on the home in Arabic"
press_shown Return
screen_waits_poll 20 page_back_chip_right_focused || fail "the language page in Arabic did not open on its back chip"
press_focus Down
key Return
wait_for 10 pref_is lang fr || fail "language stored: $(pref lang)"
wait_for 15 at_least $((homes + 2)) loads "Accueil TV" 2 || fail "no new home in French"
wait_for 20 eval 'window_shot french; sidebar_side french left > /dev/null' || fail "the home in French is not laid out left to right"
sidebar_side french left

stage "6. sign-out"
device=$(pref tv_device_id)
[ -n "$device" ] || fail "no device id"
codes=$(service_calls generate-code.php)
# Up from the language tile to the sign-out tile; OK asks, right from
# Cancel to the confirmation.
screen_waits_poll 10 settings_tile_focused 3 || fail "the home in French is not on the language tile"
press_until Up 3 settings_tile_focused 0 || fail "the sign-out tile did not take the focus"
press_shown Return
press_shown Right
shot sign_out_dialog
press_shown Return
wait_for 20 at_least $((codes + 1)) service_calls generate-code.php || fail "no new pairing code asked"
wait_for 20 pairing_qr_shown || fail "the pairing screen did not show its code"
shot signed_out
stop_program
left=$(python3 - "$profile" <<'PY'
import json, os, sqlite3, sys
found = {n: os.path.join(d, n) for d, _, names in os.walk(sys.argv[1]) for n in names}
print("keys=" + " ".join(sorted(json.load(open(found["preferences.json"]))["values"])))
for db, table in (("zuvex_catalogue.db", "catalogue"), ("zuvex_progression.db", "progression")):
    rows = sqlite3.connect(found[db]).execute(f"select count(*) from {table}").fetchone()[0] if db in found else 0
    print(f"{table}={rows}")
PY
)
echo "$left"
keys=$(sed -n 's/^keys=//p' <<< "$left")
for gone in login_mode m3u_creds tv_account_id playlist_signature sync_tv_uid sync_tv_account_id fav_live \
        fav_live_ref fav_meta hidden_live_cats hidden_live_cats_ref hidden_meta; do
    if grep -qw -- "$gone" <<< "$keys"; then fail "$gone kept after the sign-out"; fi
done
grep -qx 'catalogue=0' <<< "$left" || fail "catalogue rows kept after the sign-out"
grep -qx 'progression=0' <<< "$left" || fail "resume positions kept after the sign-out"
[ "$(pref tv_device_id)" = "$device" ] || fail "the device id changed: $(pref tv_device_id)"
# Items of the program's secret store, counted without reading them.
secrets=$(secret-tool search --all xdg:schema tv.zuvex.iptv.SecureStorage 2>&1 | grep -c 'attribute.key' || true)
[ "$secrets" -eq 0 ] || fail "$secrets secret items kept after the sign-out"
echo "tv road passed"
