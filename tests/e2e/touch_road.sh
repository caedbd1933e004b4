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
#      hidden categories' page, the category shown again there, then hidden
#      again;
#   5. a restart with the favourite, the resume position and the hidden
#      category stored together: the home's rails, the films tab without
#      the hidden category, the favourites page (by its named route) and
#      the film's page with its star lit;
#   6. the same stored files on the TV interface: the favourites tab, the
#      films section without the hidden category, the watched bar on the
#      favourite film's poster.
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

# The keys paced by the clock, as this road's taps are: its pages never
# hold still (the landing page's cards shine), so the screen waits do not
# serve here yet.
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
# Pixels brighter than the pages' dark backgrounds in the region GEOMETRY
# of the screenshot NAME.
bright_in() {
    convert "$artefacts/e2e_touch_road_$1.png" -crop "$2" +repage -colorspace Gray -threshold 25% \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
# For the places X... of a row of category cards at height Y (each 150 px
# square looked at), 1 when a card stands there, 0 when the page shows.
cards_shown() {
    local name=$1 y=$2 x out=""
    shift 2
    for x in "$@"; do
        if [ "$(bright_in "$name" "150x150+$x+$y")" -gt 5000 ]; then out="${out}1"; else out="${out}0"; fi
    done
    echo "$out"
}
# Pixels of COLOUR in the screenshot NAME, or in its region GEOMETRY
# (WxH+X+Y).
pixels() {
    convert "$artefacts/e2e_touch_road_$1.png" -crop "${3:-100%x100%+0+0}" +repage \
        -fill black -fuzz 2% +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h+0.5)]' info:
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
# Hidden again, to be found hidden after the restart.
long_press 388 240
tap 640 688
wait_for 10 pref_is "hidden_movies_cats_a$account" "['101']" \
    || fail "hidden film categories, hidden again: $(pref "hidden_movies_cats_a$account")"

echo "== 5. a restart: rails, hidden category, favourites page, star"
stop_program
start_program ""
for _ in 1 2 3 4 5 6; do
    rails_show 28000 && break
    sleep 1
done
rails_show 28000 || fail "no rails after the restart: $(pixels rails "$tile_colour")"
# The home's films tab, by its named route.
stop_program
start_program /movies
sleep 1
shot films_restarted
# The favourites folder and "Films Alpha 2" only: the third card's place
# stays empty.
cards=$(cards_shown films_restarted 170 69 317 565)
[ "$cards" = "110" ] || fail "film category cards after the restart: $cards (want the third one left out)"
stop_program
start_program /favorites
shot favorites
# The starred film's poster, first of the films row; its page's star lit.
tap 77 310
sleep 1.5
shot film_page_restarted
star=$(pixels film_page_restarted '#F59E0B' 80x56+1200+0)
[ "$star" -ge 80 ] || fail "the starred film's star is not lit after the restart: $star amber pixels"
stop_program

echo "== 6. the same stored files on the TV interface"
unset ZUVEX_TEST_TOUCH
tv_favourites=$(log_count 'Favoris TV: favoris chargés (chaînes 0, films 1, séries 0)')
(cd / && exec "$program") >> "$log" 2>&1 &
pid=$!
wait_for 30 in_log "ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=TvHomeScreen" || fail "no TV home on the stored login"
await_window || fail "window not visible"
xdotool mousemove 4 716
wait_for 15 at_least $((tv_favourites + 1)) log_count 'Favoris TV: favoris chargés (chaînes 0, films 1, séries 0)' \
    || fail "the TV favourites tab did not load the starred film"
sleep 1
# The sidebar: Home, Live, Films; OK gives the focus to the favourites folder.
key Down Down Return
sleep 4
shot tv_films
cards=$(cards_shown tv_films 180 215 425 640)
[ "$cards" = "110" ] || fail "TV film category cards: $cards (want the hidden one left out)"
# The favourites folder: the starred film's poster with its watched bar.
key Return
sleep 2
shot tv_favourite_films
bar=$(pixels tv_favourite_films '#FF5722' 200x12+182+434)
[ "$bar" -ge 150 ] || fail "no watched bar on the TV favourite film: $bar accent pixels"
echo "TV: watched bar $bar accent pixels"
stop_program
echo "touch road passed"
