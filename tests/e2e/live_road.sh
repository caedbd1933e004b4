#!/bin/bash
# The live section end to end, on a virtual display with the project's fake
# peers serving a generated stream (ffmpeg), driven by keys only:
#   1. pairing on a fresh profile; the TV home opens;
#   2. the live section from the sidebar, a category opened, the arrows,
#      a channel starred (the service receives it);
#   3. the favourites folder: the arrange menu on a channel, which moves
#      up (the service receives the new order);
#   4. the menu key on a category card and the hide sheet: the card is gone;
#   5. a channel played, zapped, the player closed: the grid is back with
#      the focus on the channel zapped to.
# Screenshots and logs are kept in ARTEFACT_DIR.
#   live_road.sh PROGRAM CLOSER ARTEFACT_DIR PEERS
set -euo pipefail
. "$(dirname "$0")/close_program.sh"
. "$(dirname "$0")/fake_peers.sh"
. "$(dirname "$0")/e2e_session.sh"
program=$1 closer=$2 artefacts=$3 peers=$4

command -v ffmpeg > /dev/null || { echo "ffmpeg is not installed: skipped"; exit 0; }

e2e_session live 1280x720 "$@"

# Colour bars with one keyframe a second, looped as every live channel.
ffmpeg -loglevel error -y -f lavfi -i smptebars=size=320x240:rate=25 -t 10 -c:v mpeg2video -g 25 -q:v 4 \
    -f mpegts "$profile/live.ts"
rate=$(( $(stat -c %s "$profile/live.ts") / 10 ))
start_peers "$peers" "$artefacts/e2e_live_peers.log" "$profile/live.ts" "$rate" "$profile/live.ts"

# The channel ids whose streams were asked, in order, one a line.
streams() { ctl /stream-requests | sed -n 's|.*/\([0-9]*\)\.[a-z0-9]*$|\1|p'; }
list_requests() { ctl "/provider-requests?user=alpha"; }
# The live favourites the service holds for the account, ids in order.
service_favourites() {
    ctl "/favorites?account=101" | python3 -c '
import json, sys
print(" ".join(str(i["stream_id"]) for i in json.load(sys.stdin) if i.get("type") == "live"))'
}
# A right click on a point of the window (the arrange menu's pointer
# path), then a wait for the screen to show it; the pointer goes back off
# every focus stop afterwards.
right_click() {
    grab before
    xdotool mousemove --window "$window" "$1" "$2" click 3
    xdotool mousemove 4 716
    screen_waits_poll 10 screen_moved_from before || fail "the right click at $1 $2 changed nothing on the screen"
}
shot() { import -window root "$artefacts/e2e_live_$1.png"; }
# The mean brightness (0 to 1) of the middle of a screenshot.
brightness() {
    convert "$artefacts/e2e_live_$1.png" -gravity center -crop 40%x40%+0+0 -colorspace Gray \
        -format '%[fx:mean]' info:
}
brighter_than() { python3 -c "import sys; sys.exit(0 if float('$1') > float('$2') else 1)"; }
# The preferences the closed program left, one "key=value" line each: the
# live favourites and the hidden live categories of the account.
inspect() {
    python3 - "$profile" <<'PY'
import json, os, sys
found = {n: os.path.join(d, n) for d, _, names in os.walk(sys.argv[1]) for n in names}
values = json.load(open(found["preferences.json"]))["values"]
print("fav_live=" + " ".join(values.get("fav_live", {}).get("v", [])))
hidden = [v["v"] for k, v in values.items() if k.endswith("hidden_live_cats")]
print("hidden=" + " ".join(hidden[0] if hidden else []))
PY
}

log=$artefacts/e2e_live.log
(cd / && exec "$program") > "$log" 2>&1 &
pid=$!
wait_for 30 in_log "ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=TVPairingScreen" || fail "no pairing screen"
await_window || fail "window not visible"
# The pointer off every focus stop: hovering takes the focus.
xdotool mousemove 4 716

stage "1. pairing"
ctl /pair > /dev/null
wait_for 15 at_least 1 service_calls tv-sync.php || fail "the TV home did not open"
wait_for 15 at_least 6 list_requests || fail "the sections did not load from the provider"
wait_for 15 at_least 1 service_calls favorites-set.php || fail "no favourites synchronisation"
screen_waits_poll 20 sidebar_on 0 || fail "the TV home's sidebar did not take the focus"
shot home

# The mean brightness of the third category card's place in the grid.
third_card() {
    convert "$artefacts/e2e_live_$1.png" -crop 190x180+612+142 -colorspace Gray -format '%[fx:mean]' info:
}
# The categories again, from the first row of an open category: up through
# the filter to the sort chip, left to the back chip, OK.
close_category() {
    press_focus Up Up
    back_chip_focused || press_focus Left
    back_chip_focused || fail "the back chip did not take the focus"
    press_shown Return
    settles 10 eval 'live_categories_shown && ! back_chip_focused' || fail "the category did not close"
}

stage "2. the live section, a category, the arrows, a star"
# Down to the sidebar's live entry, OK, then Right into the section: the
# favourites folder's card, then the first category (whose focus is not
# gold: the screen shows the move).
into_live_section
shot categories
press_shown Right
press_shown Return
wait_for 10 at_least 7 list_requests || fail "the category's channels were not asked"
screen_waits_poll 20 back_chip_focused || fail "the category did not open on its back chip"
# Down through the filter onto the first row, on channel 1 rather than its
# star; down to channel 3, right onto its star.
onto_first_channel
channel_focused 0 0 || fail "channel 1 did not take the focus"
press_focus Down
channel_focused 1 0 || fail "Down did not reach channel 3"
press_focus Right
star_focused 1 0 || fail "Right did not reach channel 3's star"
shot arrows
sets=$(service_calls favorites-set.php)
# The star fills, a few pixels: the service's push shows the key's effect.
key Return
wait_for 15 at_least $((sets + 1)) service_calls favorites-set.php || fail "no favourites push after the star"
[ "$(service_favourites)" = "113" ] || fail "favourites after the star: $(service_favourites)"
# Channel 1 starred too, from its star on the first row.
press_focus Left Up Right
star_focused 0 0 || fail "the keys did not reach channel 1's star"
sets=$(service_calls favorites-set.php)
key Return
wait_for 15 at_least $((sets + 1)) service_calls favorites-set.php || fail "no favourites push after the second star"
[ "$(service_favourites)" = "113 111" ] || fail "favourites after the second star: $(service_favourites)"
shot starred

stage "3. the favourites folder: a channel moved up"
# Left onto channel 1, up to the back chip, OK: the categories again, the
# focus on the category's card; left of it the favourites folder.
press_focus Left
close_category
press_shown Left
press_shown Return
screen_waits_poll 20 back_chip_focused || fail "the favourites folder did not open on its back chip"
# Its two channels, 113 then 111, on the first row, below the folder's hint.
rows_top=163
press_until Down 3 first_row_any_focused || fail "the favourites' first row did not take the focus"
shot favourites
# The second favourite (channel 1): the arrange menu opens on moving up,
# since it is the last; OK moves it. (The long OK that opens it too is
# covered by the view test: under X the held key's repeats race the
# long-press delay.)
press_until Right 3 channel_focused 0 1 || fail "the second favourite did not take the focus"
right_click 900 212
shot arrange_menu
sets=$(service_calls favorites-set.php)
press_shown Return
wait_for 15 at_least $((sets + 1)) service_calls favorites-set.php || fail "no favourites push after the move"
[ "$(service_favourites)" = "111 113" ] || fail "favourites after the move: $(service_favourites)"
screen_waits_poll 10 screen_still || fail "the favourites did not settle after the move"
shot arranged

stage "4. the menu key hides a category"
close_category
unset rows_top
shot before_hide
before=$(third_card before_hide)
sets=$(service_calls hidden-set.php)
# The favourites folder's card has the focus: right to the second category,
# whose menu key opens the hide sheet; right to its button, OK.
press_shown Right
press_shown Right
press_shown Menu
shot hide_sheet
press_shown Right
press_shown Return
wait_for 15 at_least $((sets + 1)) service_calls hidden-set.php || fail "no hidden categories push"
card_gone() {
    grab now
    keep now "$artefacts/e2e_live_hidden.png"
    brighter_than "$before" "$(python3 -c "print(float('$(third_card hidden)') + 0.08)")"
}
wait_for 15 card_gone || fail "the hidden card is still shown"
echo "third card brightness $before, then $(third_card hidden)"

stage "5. a channel played, zapped, closed: the focus is back on it"
# The hidden category was the last: the one before it, the first
# category, has the focus; opened, channel 3, on the second row.
press_shown Return
screen_waits_poll 20 back_chip_focused || fail "the category did not open on its back chip"
onto_first_channel
press_focus Down
channel_focused 1 0 || fail "Down did not reach channel 3"
shot before_play
press_shown Return
wait_for 20 at_least 1 pictures || fail "no first picture"
grep -o 'ZUVEX_PERF: premiere_image_ms=.*' "$log" | head -n1
[ "$(streams | tr '\n' ' ')" = "113 " ] || fail "streams asked: $(streams | tr '\n' ' ')"
wait_for 30 screen_lit || fail "the live picture did not reach the screen"
shot playing
brighter_than "$(brightness playing)" 0.15 || fail "the live picture is black"
# The controls hide after 3 s; then the arrows zap.
controls_settled || fail "the controls did not hide"
key Up
wait_for 10 at_least 2 pictures || fail "no picture after zapping"
[ "$(streams | wc -l)" -eq 2 ] && [ "$(streams | tail -n1)" != "113" ] || fail "zap streams: $(streams | tr '\n' ' ')"
zapped=$(streams | tail -n1)
shot zapped
press_shown Escape
wait_for 10 screen_dark || fail "the player did not close"
# The grid takes the focus back on the channel the player showed last:
# channel 2, zapped to, not channel 3, played first.
wait_for 10 channel_focused 0 1 || fail "the focus was not back on the channel zapped to"
want=$zapped
shot closed
# OK on the focused tile plays that channel again.
press_shown Return
wait_for 20 at_least 3 pictures || fail "no picture after opening again"
[ "$(streams | tail -n1)" = "$want" ] || fail "the focus was not back on the channel: $(streams | tr '\n' ' ')"
# The picture on the screen first: a dark screen then tells that the player
# closed, not that it had not drawn yet.
wait_for 30 screen_lit || fail "the live picture did not reach the screen the second time"
press_shown Escape
wait_for 10 screen_dark || fail "the player did not close the second time"

close_program "$closer" "$window" "$pid"
pid=""
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
if grep -q -e 'alpha-pw' "$log"; then fail "a password reached the log"; fi
state=$(inspect)
echo "$state"
grep -qx 'fav_live=111 113' <<< "$state" || fail "stored favourites: $state"
grep -qx 'hidden=.*102.*' <<< "$state" || fail "stored hidden categories: $state"
echo "live road passed"
