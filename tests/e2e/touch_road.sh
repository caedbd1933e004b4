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

# Text typed into the focused field, then a wait for the field to show it.
type_text() {
    grab before
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool type --delay 60 "$1"
    screen_waits_poll 10 eval '[ "$(grab now; pixels_changed before now)" -gt 20 ]' \
        || fail "the field did not show the typed $1"
}
# A tap at X Y of the window, then a wait for the screen to show it; the
# pointer leaves afterwards (hovering takes the focus) for the bottom left
# corner, over the home tab, which has none.
tap() {
    grab before
    xdotool mousemove --window "$window" "$1" "$2" click 1
    xdotool mousemove 4 716
    screen_waits_poll 10 screen_moved_from before || fail "the tap at $1 $2 changed nothing on the screen"
}
# A tap whose effect the script waits for itself (a small icon lit).
tap_only() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    xdotool mousemove 4 716
}
# A finger held on X Y until the screen answers (a long press is 0.8 s),
# then lifted.
long_press() {
    grab before
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1
    screen_waits_poll 10 screen_moved_from before || { xdotool mouseup 1; fail "the long press at $1 $2 changed nothing"; }
    xdotool mouseup 1
    xdotool mousemove 4 716
    screen_waits_poll 10 screen_still || fail "the screen did not settle after the long press at $1 $2"
}
# The page scrolled by the wheel COUNT notches (5 down, 4 up), then still.
wheel() {
    xdotool mousemove --window "$window" 640 400
    xdotool click --repeat "$2" --delay 80 "$1"
    xdotool mousemove 4 716
    screen_waits_poll 10 screen_still || fail "the page did not settle after scrolling"
}
# The landing page scrolled to its end, where the rails are.
scroll_down() { wheel 5 12; }
# The home page, scrolled to its end and back a little (the rails stand
# above the rate and share cards), shows at least N pixels of rail tiles.
rails_show() {
    scroll_down
    wheel 4 2
    shot rails
    [ "$(pixels rails "$tile_colour")" -ge "$1" ]
}
# The page holds still, the last tap's page in place.
settled() { screen_waits_poll 20 screen_still || fail "the page did not settle: $1"; }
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
    settled "the first page"
}
stop_program() {
    close_program "$closer" "$window" "$pid"
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
    pid=""
    if grep -q -e 'alpha-pw' "$log"; then fail "a password reached the log"; fi
}

# The credentials' first field, framed in the accent colour.
field_focused() { grab now; [ "$(colour_seen now 1200x50+40+189 '#FF5722')" -gt 500 ]; }
# The films tab's category cards (at least the favourites folder and the
# two categories) in place.
films_cards() {
    shot "$1"
    [ "$(cards_shown "$1" 170 69 317 565)" = "$2" ]
}

stage "1. manual Xtream login"
start_program /credentials
screen_waits_poll 10 field_focused || fail "the credentials' first field has no focus"
shot credentials
# The first field has the focus (its name prefilled, typed after):
# playlist name, user, server, password;
# Return moves from the password to the submit button, which it presses.
type_text "Alpha"
press_seen Down
type_text "alpha"
press_seen Down
type_text "$provider"
press_seen Down
type_text "alpha-pw"
shot credentials_filled
press_seen Return
press_shown Return
wait_for 20 in_log "CredentialsScreen: aucun utilisateur cloud connecté, sauvegarde en ligne ignorée" \
    || fail "the login was not submitted"
wait_for 20 pref_is login_mode xtream || fail "no login stored"
settled "the touch home"
scroll_down
shot home
# No rail yet: no favourite, no position.
first_tiles=$(pixels home "$tile_colour")
[ "$first_tiles" -lt 8000 ] || fail "rails on a fresh home: $first_tiles tile pixels"

stage "2. a film played, closed and starred"
# The bottom bar's third tab (of five, 1280 px wide): the films section.
tap 640 688
wait_for 15 at_least 1 ctl "/provider-requests?user=alpha" || fail "the films' categories were not asked"
wait_for 15 films_cards films 111 || fail "the films tab shows no categories"
# The favourites folder, "Films Alpha 1", "Films Alpha 2" from the left.
tap 388 240
settled "the film list"
shot film_list
# The second poster: "Film Alpha 2", stream 112.
tap 326 260
settled "the film's page"
shot film_page
# The play button across the page.
tap 640 407
wait_for 20 at_least 1 pictures || fail "no film picture"
[ "$(ctl /stream-requests | tail -n1)" = "/movie/alpha/alpha-pw/112.mp4" ] \
    || fail "film streams: $(ctl /stream-requests | tr '\n' ' ')"
# Past the 15 s a position needs by two seeks: the arrows seek while the
# controls are hidden, and show them.
for _ in 1 2; do
    controls_settled || fail "the controls did not hide"
    key Right
    wait_for 10 controls_shown || fail "a seek did not show the controls"
done
shot film_playing
key Escape
wait_for 15 position_at_least movie 112 15 || fail "no position stored for the film"
echo "film stored at $(stored_position movie 112) s"
wait_for 10 screen_dark || fail "the player did not close"
settled "the film's page after the player"
shot film_closed
# Back on the film's page: the star, top right.
tap_only 1247 28
wait_for 10 pref_is "fav_movies_a$account" "['112']" || fail "favourite films stored: $(pref "fav_movies_a$account")"

stage "3. the home page's rails"
# The page's back arrow, then the list's, to the films tab; the home tab,
# whose rails were read again when the favourites changed (a moment later).
tap 32 28
settled "the film list again"
tap 34 33
wait_for 15 films_cards films_again 111 || fail "the list's back arrow did not return to the films tab"
tap 128 688
screen_waits_poll 40 rails_show 28000 || fail "the rails do not show the resumed and the starred film: $(pixels rails "$tile_colour")"
echo "rail tile pixels $(pixels rails "$tile_colour") (on the first home: $first_tiles)"

stage "4. a films category hidden by a long press and shown again"
tap 640 688
wait_for 15 films_cards films_before_hide 111 || fail "the films tab shows no categories"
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
settled "the hidden categories' page"
shot hidden_page
tap 640 88
settled "the hidden categories' films tab"
tap_only 400 211
wait_for 10 pref_is "hidden_movies_cats_a$account" "[]" \
    || fail "hidden film categories after showing: $(pref "hidden_movies_cats_a$account")"
shot shown_again
tap 34 33
wait_for 15 films_cards films_after 111 || fail "the category shown again is not on the films tab"
# Hidden again, to be found hidden after the restart.
long_press 388 240
tap 640 688
wait_for 10 pref_is "hidden_movies_cats_a$account" "['101']" \
    || fail "hidden film categories, hidden again: $(pref "hidden_movies_cats_a$account")"

stage "5. a restart: rails, hidden category, favourites page, star"
stop_program
start_program ""
screen_waits_poll 40 rails_show 28000 || fail "no rails after the restart: $(pixels rails "$tile_colour")"
# The home's films tab, by its named route.
stop_program
start_program /movies
# The favourites folder and "Films Alpha 2" only: the third card's place
# stays empty.
wait_for 10 films_cards films_restarted 110 \
    || fail "film category cards after the restart: $(cards_shown films_restarted 170 69 317 565) (want the third one left out)"
stop_program
start_program /favorites
shot favorites
# The starred film's poster, first of the films row; its page's star lit.
tap 77 310
star_lit() {
    shot film_page_restarted
    [ "$(pixels film_page_restarted '#F59E0B' 80x56+1200+0)" -ge 80 ]
}
wait_for 10 star_lit \
    || fail "the starred film's star is not lit after the restart: $(pixels film_page_restarted '#F59E0B' 80x56+1200+0) amber pixels"
stop_program

stage "6. the same stored files on the TV interface"
unset ZUVEX_TEST_TOUCH
tv_favourites=$(log_count 'Favoris TV: favoris chargés (chaînes 0, films 1, séries 0)')
(cd / && exec "$program") >> "$log" 2>&1 &
pid=$!
wait_for 30 in_log "ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=TvHomeScreen" || fail "no TV home on the stored login"
await_window || fail "window not visible"
xdotool mousemove 4 716
wait_for 15 at_least $((tv_favourites + 1)) log_count 'Favoris TV: favoris chargés (chaînes 0, films 1, séries 0)' \
    || fail "the TV favourites tab did not load the starred film"
# The sidebar: Home, Live, Films; OK shows the categories, the favourites
# folder first.
screen_waits_poll 20 sidebar_on 0 || fail "the TV home's sidebar did not take the focus"
press_until Down 2 sidebar_on 2 || fail "the sidebar's films entry did not take the focus"
press_shown Return
screen_waits_poll 20 catalogue_categories_shown || fail "no film categories on the TV"
screen_waits_poll 10 focus_still || fail "the focus did not settle on the TV film categories"
if in_sidebar; then press_focus Right; fi
shot tv_films
cards=$(cards_shown tv_films 180 215 425 640)
[ "$cards" = "110" ] || fail "TV film category cards: $cards (want the hidden one left out)"
# The favourites folder: the starred film's poster with its watched bar.
press_shown Return
bar_shown() {
    shot tv_favourite_films
    [ "$(pixels tv_favourite_films '#FF5722' 200x12+182+434)" -ge 150 ]
}
wait_for 10 bar_shown || fail "no watched bar on the TV favourite film: $(pixels tv_favourite_films '#FF5722' 200x12+182+434) accent pixels"
echo "TV: watched bar $(pixels tv_favourite_films '#FF5722' 200x12+182+434) accent pixels"
stop_program
echo "touch road passed"
