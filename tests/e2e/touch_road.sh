#!/bin/bash
# The touch interface end to end (ZUVEX_TEST_TOUCH=1), driven with taps and
# keys on a virtual display with a fresh profile and the project's fake
# maker's service and provider (e2e_fake_peers, with a generated film):
#   1. manual Xtream login: the credentials screen (opened by its named
#      route, which nothing in the program pushes) filled and submitted
#      against the fake provider; the touch home opens;
#   2. the films tab of the bottom bar, a category, a film's page: the film
#      played a while and closed (its resume position is stored), then
#      starred on its page;
#   3. the home tab: its rails show the resumed film and the starred one;
#   4. a films category hidden by a long press, the eye-off button to the
#      hidden categories' page, the category shown again there;
#   5. the favourites page, by its named route after a restart.
# Resume positions belong to a server account, which only a cloud sign-in
# (absent from this build) chooses: the profile starts with one active.
# Screenshots and logs are kept in ARTEFACT_DIR.
#   touch_road.sh PROGRAM CLOSER ARTEFACT_DIR PEERS
set -euo pipefail
. "$(dirname "$0")/close_program.sh"
. "$(dirname "$0")/fake_peers.sh"
. "$(dirname "$0")/e2e_session.sh"
program=$1 closer=$2 artefacts=$3 peers=$4

e2e_session touch 1280x720 "$@"

command -v ffmpeg > /dev/null || { echo "ffmpeg is not installed: skipped"; exit 0; }
# A minute of a test picture with one keyframe a second: every film.
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=25 -t 60 -c:v mpeg2video -g 25 -q:v 8 \
    -f mpegts "$profile/film.ts"
rate=$(( $(stat -c %s "$profile/film.ts") / 60 ))

start_peers "$peers" "$artefacts/e2e_touch_road_peers.log" "$profile/film.ts" "$rate" "$profile/film.ts"
provider=$(sed -n 's/^provider=//p' "$profile/peers")
log=$artefacts/e2e_touch_road.log
: > "$log"
export ZUVEX_TEST_TOUCH=1
# The server account 101 active, as a cloud sign-in leaves it.
account=101
mkdir -p "$profile/data/ZUVEX/IPTV ZUVEX"
printf '{"values":{"active_account_id":{"t":"i","v":%s}}}\n' "$account" \
    > "$profile/data/ZUVEX/IPTV ZUVEX/preferences.json"

type_text() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool type --delay 60 "$1"
    sleep 0.4
}
# A tap at X Y of the window; the pointer leaves afterwards (hovering takes
# the focus) for the bottom left corner, over the home tab, which has none.
tap() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.3
    xdotool mousemove 4 716
    sleep 1
}
# A finger held on X Y for two seconds (a long press is 0.8 s).
long_press() {
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1
    sleep 2
    xdotool mouseup 1
    sleep 0.3
    xdotool mousemove 4 716
    sleep 1
}
# The landing page scrolled to its end, where the rails are.
scroll_down() {
    xdotool mousemove --window "$window" 640 400
    local _
    for _ in $(seq 12); do
        xdotool click 5
        sleep 0.1
    done
    xdotool mousemove 4 716
    sleep 1.5
}
# The home page, scrolled to its end and back a little (the rails stand
# above the rate and share cards), shows at least N pixels of rail tiles.
rails_show() {
    scroll_down
    xdotool mousemove --window "$window" 640 400 click 4 click 4
    xdotool mousemove 4 716
    sleep 1
    shot rails
    [ "$(pixels rails "$tile_colour")" -ge "$1" ]
}
# The colour of a rail tile without a picture (104 x 156 px).
tile_colour='#0D1322'
shot() { import -window root "$artefacts/e2e_touch_road_$1.png"; }
# Pixels of COLOUR in the screenshot NAME.
pixels() {
    convert "$artefacts/e2e_touch_road_$1.png" -fill black -fuzz 2% +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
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
    await_window || fail "window not visible"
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
scroll_down
shot home
# No rail yet: no favourite, no position.
first_tiles=$(pixels home "$tile_colour")
[ "$first_tiles" -lt 8000 ] || fail "rails on a fresh home: $first_tiles tile pixels"

echo "== 2. a film played, closed and starred"
# The bottom bar's third tab (of five, 1280 px wide): the films section.
tap 640 688
wait_for 15 at_least 1 ctl "/provider-requests?user=alpha" || fail "the films' categories were not asked"
sleep 1.5
shot films
# The favourites folder, "Films Alpha 1", "Films Alpha 2" from the left.
tap 388 240
sleep 1.5
shot film_list
# The second poster: "Film Alpha 2", stream 112.
tap 326 260
sleep 1.5
shot film_page
# The play button across the page.
tap 640 407
wait_for 20 at_least 1 pictures || fail "no film picture"
[ "$(ctl /stream-requests | tail -n1)" = "/movie/alpha/alpha-pw/112.mp4" ] \
    || fail "film streams: $(ctl /stream-requests | tr '\n' ' ')"
# A few seconds of the film, then past the 15 s a position needs by two
# seeks (the arrows seek while the controls are hidden).
sleep 3.5
for _ in 1 2; do
    key Right
    sleep 3.3
done
shot film_playing
key Escape
wait_for 15 position_at_least movie 112 15 || fail "no position stored for the film"
echo "film stored at $(stored_position movie 112) s"
sleep 1.5
shot film_closed
# Back on the film's page: the star, top right.
tap 1247 28
wait_for 10 pref_is "fav_movies_a$account" "['112']" || fail "favourite films stored: $(pref "fav_movies_a$account")"

echo "== 3. the home page's rails"
# The page's back arrow, then the list's, to the films tab; the home tab,
# whose rails were read again when the favourites changed.
tap 32 28
tap 34 33
tap 128 688
# The rails are read again a moment later: a few looks.
for _ in 1 2 3 4 5 6; do
    rails_show 28000 && break
    sleep 1
done
rails_show 28000 || fail "the rails do not show the resumed and the starred film: $(pixels rails "$tile_colour")"
echo "rail tile pixels $(pixels rails "$tile_colour") (on the first home: $first_tiles)"

echo "== 4. a films category hidden by a long press and shown again"
tap 640 688
sleep 1
long_press 388 240
shot hide_sheet
# The sheet's one button, over the bottom bar.
tap 640 688
wait_for 10 pref_is "hidden_movies_cats_a$account" "['101']" \
    || fail "hidden film categories: $(pref "hidden_movies_cats_a$account")"
shot hidden
# The eye-off button, left of the search button, opens the hidden
# categories' page on its live tab; its films tab, then the first row.
tap 1193 33
sleep 1.5
shot hidden_page
tap 640 88
tap 400 211
wait_for 10 pref_is "hidden_movies_cats_a$account" "[]" \
    || fail "hidden film categories after showing: $(pref "hidden_movies_cats_a$account")"
shot shown_again
tap 34 33

sleep 1
shot films_after

echo "== 5. the favourites page"
stop_program
start_program /favorites
shot favorites
stop_program
echo "touch road passed"
