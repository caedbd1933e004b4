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
#   7. a live category opened while its channels' logos are still looked
#      up (their hosts' names take a minute to resolve): the window's close
#      ends the program at once.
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
# Two minutes of a test picture with one keyframe a second: every film (a
# position past 95 % of it is a film seen, off the resume rail).
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=25 -t 120 -c:v mpeg2video -g 25 -q:v 8 \
    -f mpegts "$profile/film.ts"
rate=$(( $(stat -c %s "$profile/film.ts") / 120 ))

start_peers "$peers" "$artefacts/e2e_touch_road_peers.log" "$profile/film.ts" "$rate" "$profile/film.ts"
provider=$(sed -n 's/^provider=//p' "$profile/peers")
# Every channel's logo on a host under "slow.invalid": a program started
# with slow_host_lookup preloaded (step 7) waits a minute for each name.
ctl "/logo-host?host=slow.invalid" > /dev/null
log=$artefacts/e2e_touch_road.log
: > "$log"
export ZUVEX_TEST_TOUCH=1
# The server account 101 active, as a cloud sign-in leaves it.
account=101
mkdir -p "$profile/data/ZUVEX/IPTV ZUVEX"
printf '{"values":{"active_account_id":{"t":"i","v":%s}}}\n' "$account" \
    > "$profile/data/ZUVEX/IPTV ZUVEX/preferences.json"

# Each tap or key below is sent once the screen shows the page or the stop
# it is meant for, looked at in regions that hold still (the landing
# page's cards shine without end).
#
# type_into FIELD TEXT: TEXT typed into the credentials form's FIELD (0 the
# playlist's name, 1 the user, 2 the server, 3 the password), which has the
# focus; done when the field shows more text than before.
type_into() {
    local before
    before=$(field_text "$1")
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool type --delay 60 "$2"
    wait_for 10 eval '[ "$(field_text '"$1"')" -gt $((before + 50)) ]' || key_failed "the field $1 does not show $2"
}
# A tap at X Y of the window; the pointer leaves afterwards (hovering takes
# the focus) for the bottom left corner, over the home tab, which has none.
tap() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    xdotool mousemove 4 716
}
# A finger held on X Y for two seconds (a long press is 0.8 s).
long_press() {
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1
    sleep 2
    xdotool mouseup 1
    xdotool mousemove 4 716
}
# The landing page scrolled to its end, where the rails are: a flick of the
# wheel, done when the sign-in button at the page's foot holds still there.
scroll_down() {
    xdotool mousemove --window "$window" 640 400
    xdotool click --repeat 12 --delay 100 5
    xdotool mousemove 4 716
    settles 20 sign_in_at_foot || key_failed "the home page did not scroll to its end"
}
# (above the bottom bar, or at the window's foot when the landing page
# stands alone).
sign_in_at_foot() { shot now; [ "$(pixels now "$orange" 1240x125+20+590)" -ge 2000 ]; }
# The home page, scrolled to its end and back a little (the rails stand
# above the rate and share cards), shows at least N pixels of rail tiles;
# the rails are read again a moment after a change, so a few looks.
rails_show() {
    local _
    for _ in 1 2 3 4 5 6; do
        scroll_down
        xdotool mousemove --window "$window" 640 400 click 4 click 4
        xdotool mousemove 4 716
        settles 5 rail_tiles_at_least "$1" && return 0
    done
    return 1
}
rail_tiles_at_least() { shot rails; [ "$(pixels rails "$tile_colour")" -ge "$1" ]; }
# The colour of a rail tile without a picture (104 x 156 px).
tile_colour='#0D1322'
orange='#FF5722'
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
# What the touch pages show now, each looked at in a screenshot NAME kept
# with the artefacts.
#   the credentials form's field N focused (its orange frame), the bright
#   text in it, the submit button focused (a white frame over its orange);
field_focused() { shot now; [ "$(pixels now "$orange" "1204x56+38+$((186 + 92 * $1))")" -ge 3000 ]; }
field_text() { shot now; bright_in now "1100x30+50+$((198 + 92 * $1))"; }
submit_focused() {
    shot now
    [ "$(convert "$artefacts/e2e_touch_road_now.png" -crop 1204x56+38+538 +repage -colorspace Gray -threshold 60% \
        -format '%[fx:int(mean*w*h+0.5)]' info:)" -ge 2000 ]
}
#   the landing page's top: its name, in white, over "IPTV" in orange;
landing_top_shown() {
    shot now
    [ "$(pixels now '#FB711A' 80x24+600+110)" -ge 300 ] \
        && [ "$(convert "$artefacts/e2e_touch_road_now.png" -crop 170x40+555+70 +repage -colorspace Gray -threshold 60% \
            -format '%[fx:int(mean*w*h+0.5)]' info:)" -ge 300 ]
}
#   the bottom bar's tab N (0 home ... 2 films) chosen: its orange name;
tab_chosen() { shot now; [ "$(pixels now "$orange" "100x40+$((78 + 256 * $1))+668")" -ge 150 ]; }
#   the film categories' cards at the places of the first three, as
#   cards_shown gives them (NAME the screenshot kept);
film_cards_are() { shot "$2"; [ "$(cards_shown "$2" 170 69 317 565)" = "$1" ]; }
#   a category's film list: its second poster's tile; a film's page: its
#   blue play button; its star lit (amber);
film_list_shown() { shot film_list; [ "$(pixels film_list '#0F1B33' 190x270+230+125)" -ge 40000 ]; }
film_page_shown() { shot film_page; [ "$(pixels film_page '#3B82F6' 1200x40+30+390)" -ge 40000 ]; }
film_star_lit() { shot "$1"; [ "$(pixels "$1" '#F59E0B' 80x56+1200+0)" -ge 80 ]; }
#   the category's hide sheet, its one button framed in gold; the eye-off
#   button that opens the hidden categories;
hide_sheet_shown() { shot hide_sheet; [ "$(pixels hide_sheet '#D4AF37' 620x40+330+668)" -ge 2000 ]; }
eye_off_shown() {
    shot hidden
    [ "$(convert "$artefacts/e2e_touch_road_hidden.png" -crop 30x30+1178+18 +repage -colorspace Gray -threshold 60% \
        -format '%[fx:int(mean*w*h+0.5)]' info:)" -ge 100 ]
}
#   the hidden categories' page on its tab N (0 live, 1 films): the orange
#   line under it; the green eyes of the categories shown there;
hidden_tab_on() { shot hidden_page; [ "$(pixels hidden_page "$orange" "380x6+$((30 + 420 * $1))+106")" -ge 800 ]; }
shown_eyes() { shot "$1"; pixels "$1" '#22C55E' 30x140+44+200; }
#   the favourites page: its films count (orange) and the starred film's
#   poster.
favourites_page_with_film() {
    shot favorites
    [ "$(pixels favorites '#F97316' 400x70+434+66)" -ge 60 ] \
        && [ "$(pixels favorites '#0F1B33' 120x200+17+205)" -ge 15000 ]
}
# Starts the program on the touch interface with ROUTE opened over the
# landing page ("" for none).
start_program() {
    local starts
    starts=$(log_count 'ZUVEX_DEBUG: source=desktop isTv=false')
    (cd / && ZUVEX_TEST_ROUTE=$1 LD_PRELOAD=${program_preload:-} exec "$program") >> "$log" 2>&1 &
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
}
stop_program() {
    close_program "$closer" "$window" "$pid"
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
    pid=""
    if grep -q -e 'alpha-pw' "$log"; then fail "a password reached the log"; fi
}

stage "1. manual Xtream login"
start_program /credentials
# The first field has the focus (its name prefilled, typed after):
# playlist name, user, server, password;
# Return moves from the password to the submit button, which it presses.
wait_for 15 field_focused 0 || fail "the credentials form did not open on its first field"
shot credentials
type_into 0 "Alpha"
for field in 1 2 3; do
    key Down
    wait_for 10 field_focused "$field" || key_failed "Down did not reach the field $field"
    case $field in 1) type_into 1 "alpha" ;; 2) type_into 2 "$provider" ;; 3) type_into 3 "alpha-pw" ;; esac
done
shot credentials_filled
key Return
wait_for 10 submit_focused || key_failed "Return on the password did not reach the submit button"
key Return
wait_for 20 in_log "CredentialsScreen: aucun utilisateur cloud connecté, sauvegarde en ligne ignorée" \
    || key_failed "Return on the submit button did not submit the login"
wait_for 20 pref_is login_mode xtream || fail "no login stored"
wait_for 20 tab_chosen 0 || fail "the touch home did not open after the login"
scroll_down
shot home
# No rail yet: no favourite, no position.
first_tiles=$(pixels home "$tile_colour")
[ "$first_tiles" -lt 8000 ] || fail "rails on a fresh home: $first_tiles tile pixels"

stage "2. a film played, closed and starred"
# The bottom bar's third tab (of five, 1280 px wide): the films section.
tap 640 688
wait_for 15 at_least 1 ctl "/provider-requests?user=alpha" || fail "the films' categories were not asked"
# The favourites folder, "Films Alpha 1", "Films Alpha 2" from the left.
settles 30 film_cards_are 111 films || key_failed "the films tab does not show its three category cards"
tap 388 240
settles 30 film_list_shown || key_failed "a tap on the first category did not open its films"
# The second poster: "Film Alpha 2", stream 112.
tap 326 260
settles 30 film_page_shown || key_failed "a tap on the second poster did not open the film's page"
# The play button across the page.
tap 640 407
wait_for 20 at_least 1 pictures || key_failed "a tap on the play button played no film"
[ "$(ctl /stream-requests | tail -n1)" = "/movie/alpha/alpha-pw/112.mp4" ] \
    || fail "film streams: $(ctl /stream-requests | tr '\n' ' ')"
# Past the 30 s a film needs on the resume rail by three seeks of ten
# seconds (the arrows seek while the controls are hidden, and show them).
seek_key Right
seek_key Right
seek_key Right
shot film_playing
key Escape
wait_for 15 position_at_least movie 112 30 || key_failed "Escape stored no position past 30 s for the film"
echo "film stored at $(stored_position movie 112) s"
settles 30 film_page_shown || key_failed "Escape did not bring the film's page back"
shot film_closed
# The star, top right.
tap 1247 28
wait_for 10 pref_is "fav_movies_a$account" "['112']" || key_failed "favourite films stored: $(pref "fav_movies_a$account")"
wait_for 10 film_star_lit film_starred || key_failed "the star tapped is not lit"

stage "3. the home page's rails"
# The page's back arrow, then the list's, to the films tab; the home tab,
# whose rails were read again when the favourites changed.
tap 32 28
settles 30 film_list_shown || key_failed "the film page's back arrow did not go back to the list"
tap 34 33
settles 30 film_cards_are 111 films || key_failed "the list's back arrow did not go back to the categories"
tap 128 688
wait_for 15 tab_chosen 0 || key_failed "a tap on the home tab did not open it"
rails_show 28000 || fail "the rails do not show the resumed and the starred film: $(pixels rails "$tile_colour")"
echo "rail tile pixels $(pixels rails "$tile_colour") (on the first home: $first_tiles)"

stage "4. a films category hidden by a long press and shown again"
tap 640 688
settles 30 film_cards_are 111 films || key_failed "a tap on the films tab did not show its three category cards"
long_press 388 240
settles 20 hide_sheet_shown || key_failed "a long press on the first category did not open its sheet"
# The sheet's one button, over the bottom bar.
tap 640 688
wait_for 10 pref_is "hidden_movies_cats_a$account" "['101']" \
    || key_failed "hidden film categories: $(pref "hidden_movies_cats_a$account")"
settles 20 film_cards_are 110 films_hidden || fail "the hidden category's card is still shown"
wait_for 10 eye_off_shown || fail "no eye-off button with a category hidden"
# The eye-off button, left of the search button, opens the hidden
# categories' page on its live tab; its films tab, whose first row (the
# hidden one) shows its category again: one green eye, then two.
tap 1193 33
settles 20 hidden_tab_on 0 || key_failed "the eye-off button did not open the hidden categories on their live tab"
tap 640 88
settles 20 eval 'hidden_tab_on 1 && [ "$(shown_eyes hidden_films)" -ge 40 ] && [ "$(shown_eyes hidden_films)" -lt 80 ]' \
    || key_failed "the films tab does not show one category shown and one hidden: $(shown_eyes hidden_films) green eye pixels"
tap 400 211
wait_for 10 pref_is "hidden_movies_cats_a$account" "[]" \
    || key_failed "hidden film categories after showing: $(pref "hidden_movies_cats_a$account")"
wait_for 10 eval '[ "$(shown_eyes shown_again)" -ge 90 ]' \
    || fail "the category shown again has no green eye: $(shown_eyes shown_again) green eye pixels"
tap 34 33
settles 30 film_cards_are 111 films_after || key_failed "the back arrow did not go back to the three category cards"
# Hidden again, to be found hidden after the restart.
long_press 388 240
settles 20 hide_sheet_shown || key_failed "a long press on the first category did not open its sheet again"
tap 640 688
wait_for 10 pref_is "hidden_movies_cats_a$account" "['101']" \
    || key_failed "hidden film categories, hidden again: $(pref "hidden_movies_cats_a$account")"

stage "5. a restart: rails, hidden category, favourites page, star"
stop_program
start_program ""
wait_for 20 landing_top_shown || fail "the landing page did not open after the restart"
rails_show 28000 || fail "no rails after the restart: $(pixels rails "$tile_colour")"
# The home's films tab, by its named route.
stop_program
start_program /movies
# The favourites folder and "Films Alpha 2" only: the third card's place
# stays empty.
settles 30 film_cards_are 110 films_restarted \
    || fail "film category cards after the restart: $(cards_shown films_restarted 170 69 317 565) (want the third one left out)"
stop_program
start_program /favorites
settles 30 favourites_page_with_film || fail "the favourites page does not show the starred film"
# The starred film's poster, first of the films row; its page's star lit.
tap 77 310
wait_for 20 film_star_lit film_page_restarted \
    || key_failed "the starred film's star is not lit after the restart: $(pixels film_page_restarted '#F59E0B' 80x56+1200+0) amber pixels"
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
# The sidebar: Home, Live, Films; OK shows the films, Right enters them at
# the favourites folder.
wait_for 15 sidebar_on 0 || fail "the TV home did not open on the sidebar"
press_focus Down
sidebar_on 1 || key_failed "Down did not reach the sidebar's live entry"
press_focus Down
sidebar_on 2 || key_failed "Down did not reach the sidebar's films entry"
press_shown Return
settles 30 eval 'shot tv_films; [ "$(cards_shown tv_films 180 215 425 640)" = 110 ]' \
    || fail "TV film category cards: $(cards_shown tv_films 180 215 425 640) (want the hidden one left out)"
press_focus Right
wait_for 10 gold_now 240x240+175+145 2000 || key_failed "Right from the films entry did not focus the favourites folder"
# The favourites folder: the starred film's poster with its watched bar.
key Return
wait_for 20 eval 'shot tv_favourite_films; [ "$(pixels tv_favourite_films "#FF5722" 200x12+182+458)" -ge 150 ]' \
    || key_failed "no watched bar on the TV favourite film: $(pixels tv_favourite_films '#FF5722' 200x12+182+458) accent pixels"
echo "TV: watched bar $(pixels tv_favourite_films '#FF5722' 200x12+182+458) accent pixels"
stop_program

stage "7. a window close while a live category's logos are looked up"
export ZUVEX_TEST_TOUCH=1
program_preload=$(dirname "$closer")/libslow_host_lookup.so
[ -f "$program_preload" ] || fail "no $program_preload"
start_program /live
program_preload=""
# The live tab's cards: the favourites folder, "Chaînes Alpha 1" and 2;
# the first category's channels, whose logos are asked for at once (the
# cards' previews may have asked already).
settles 30 eval 'shot live_cards; [ "$(cards_shown live_cards 170 69 317 565)" = 111 ]' \
    || fail "live category cards: $(cards_shown live_cards 170 69 317 565)"
tap 388 240
wait_for 20 at_least 1 log_count 'slow_host_lookup: logo-' || key_failed "no channel logo asked for"
shot live_logos_pending
started=$(date +%s%N)
"$closer" "$window"
until ! kill -0 "$pid" 2>/dev/null; do
    took=$(( ($(date +%s%N) - started) / 1000000 ))
    [ "$took" -le 5000 ] || fail "the close waited $took ms on the logos' host names"
    sleep 0.05
done
exit_code=0
wait "$pid" || exit_code=$?
echo "closed in $(( ($(date +%s%N) - started) / 1000000 )) ms with the logos' hosts unresolved"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
pid=""
[ -z "$(own_warnings "$log")" ] || fail "warnings of our own: $(own_warnings "$log")"
echo "touch road passed"
