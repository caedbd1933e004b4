#!/bin/bash
# The films and series sections end to end, driven with the remote's keys on
# a virtual display against the project's fake peers (generated streams):
#   1. pairing on a fresh profile; the TV home opens;
#   2. films: the section, a category, a film's page, play; the film is taken
#      past 30 s by seeks and closed; its position is stored and, back on the
#      category's grid, its poster shows the watched bar; the film's cast row
#      opens a cast member's page, which asks the maker's service for titles;
#   3. series: the section, a category, a series' page, the second season,
#      its episode, play, close.
# Screenshots and logs are kept in ARTEFACT_DIR.
#   films_road.sh PROGRAM CLOSER ARTEFACT_DIR PEERS
set -euo pipefail
. "$(dirname "$0")/close_program.sh"
. "$(dirname "$0")/fake_peers.sh"
. "$(dirname "$0")/e2e_session.sh"
program=$1 closer=$2 artefacts=$3 peers=$4

command -v ffmpeg > /dev/null || { echo "ffmpeg is not installed: skipped"; exit 0; }

e2e_session films 1280x720 "$@"

# Two minutes of a test picture with one keyframe a second: every film and
# episode. The live channels are not visited here.
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=25 -t 120 -c:v mpeg2video -g 25 -q:v 8 \
    -f mpegts "$profile/film.ts"
rate=$(( $(stat -c %s "$profile/film.ts") / 120 ))

start_peers "$peers" "$artefacts/e2e_films_peers.log" "$profile/film.ts" "$rate" "$profile/film.ts"
streams() { ctl /stream-requests; }
shot() { import -window root "$artefacts/e2e_films_$1.png"; }
# Pixels of the accent colour (focus glow, watched bar) in the last screenshot.
accent_pixels() {
    convert "$artefacts/e2e_films_$1.png" -fill black -fuzz 6% +opaque '#FF5722' -fill white -opaque '#FF5722' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

log=$artefacts/e2e_films.log
(cd / && exec "$program") > "$log" 2>&1 &
pid=$!
wait_for 30 in_log "ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=TVPairingScreen" || fail "no pairing screen"
await_window || fail "window not visible"
# The pointer out of the way: a tile under it takes the focus.
xdotool mousemove 4 716

# From a films or series section's categories: the first category, which
# opens on its back chip; down through the search field onto the first row,
# left poster by poster to its first.
first_poster() {
    screen_waits_poll 10 focus_still || fail "the focus did not settle on the categories"
    if in_sidebar; then press_focus Right; fi
    press_shown Right
    press_shown Return
    screen_waits_poll 20 back_chip_focused || fail "the category did not open on its back chip"
    press_until Down 3 poster_focused || fail "the first row did not take the focus"
    press_until Left 6 first_poster_focused || fail "the first poster did not take the focus"
}
first_poster_focused() { gold_now 200x380+165+130; }
# The sidebar's entry N (2 films, 3 series), then its OK: the section's
# categories; Right enters them at the favourites folder.
open_section() {
    screen_waits_poll 20 sidebar_on 0 || fail "the TV home's sidebar did not take the focus"
    press_until Down "$1" sidebar_on "$1" || fail "the sidebar's entry $1 did not take the focus"
    press_shown Return
    press_focus Right
    screen_waits_poll 20 catalogue_categories_shown || fail "no categories in the section"
}
# A series' second season shown, its chip lit.
second_season_shown() { [ "$(colour_in 150x30+200+330 '#EB387B')" -ge 1000 ]; }
accent_more_than() {
    shot "$1"
    [ "$(accent_pixels "$1")" -gt "$2" ]
}

stage "1. pairing"
ctl /pair > /dev/null
wait_for 20 at_least 1 service_calls tv-sync.php || fail "the TV home did not open"
screen_waits_poll 20 sidebar_on 0 || fail "the TV home's sidebar did not take the focus"
shot home

stage "2. films"
open_section 2
shot films_categories
# The first poster, then right to the second film ("Film Alpha 2", stream
# 112).
first_poster
press_focus Right
poster_focused && ! first_poster_focused || fail "Right did not reach the second poster"
shot films_before
before=$(accent_pixels films_before)
press_shown Return
screen_waits_poll 20 play_button_focused || fail "the film's page did not open on Play"
shot film_page
press_shown Return
wait_for 20 at_least 1 pictures || fail "no film picture"
[ "$(streams | tail -n1)" = "/movie/alpha/alpha-pw/112.mp4" ] || fail "film streams: $(streams | tr '\n' ' ')"
# Right seeks 10 s while the controls are hidden, and shows them: each seek
# waits for them to hide and then for the seek to show them. The controls
# show when the film starts, a moment after its first picture.
for _ in 1 2 3 4; do
    seek_key Right
done
wait_for 10 screen_lit || fail "no film picture on the screen"
shot film_playing
key Escape
wait_for 15 position_at_least movie 112 30 || fail "no position stored for the film"
echo "film stored at $(stored_position movie 112) s"
wait_for 20 play_button_focused || fail "the film's page did not take the focus back"
shot film_page_after
# Up from the play button onto the page's back chip, OK: the grid again,
# the poster with its watched bar.
press_focus Up
back_chip_focused || fail "Up did not reach the film page's back chip"
press_shown Return
wait_for 20 poster_focused || fail "Back from the film's page did not return to its poster"
wait_for 10 accent_more_than films_after "$before" || fail "no watched bar on the poster"
echo "accent pixels before $before, after $(accent_pixels films_after)"

stage "2b. a cast member"
# The film's page again; down from its play button onto the cast row's
# entry, whose page lists the person's films found in the catalogue.
press_shown Return
screen_waits_poll 20 play_button_focused || fail "the film's page did not open on Play"
press_focus Down
press_shown Return
wait_for 10 at_least 1 service_calls acteur.php || fail "the cast member's page asked for no titles"
screen_waits_poll 20 cast_title_focused || fail "the cast member's page did not open on a title"
shot actor

stage "3. series"
# The program starts again, on the TV home of the paired TV, with the
# sidebar's first entry focused (the road back by the Back key is
# remote_road.sh's).
close_program "$closer" "$window" "$pid"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
(cd / && exec "$program") >> "$log" 2>&1 &
pid=$!
wait_for 30 in_log "ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=TvHomeScreen" || fail "no TV home after the restart"
await_window || fail "window not visible after the restart"
xdotool mousemove 4 716
open_section 3
shot series_categories
first_poster
press_shown Return
screen_waits_poll 20 series_page_shown || fail "the series' page did not open"
shot series_page
# The page opens with the focus on its star, whose frame does not show,
# the first season's chip framed as the season shown: the first Down takes
# the focus there and shows nothing new, unless the first season had it
# already. The second season's chip then; OK shows its episodes, right
# onto the first of them, OK plays it.
screen_waits_poll 10 focus_still || fail "the focus did not settle on the series' page"
key Down
screen_waits_poll 5 season_focused 2 || press_focus Down
season_focused 2 || fail "the second season did not take the focus"
press_shown Return
wait_for 10 second_season_shown || fail "the second season is not shown"
shot series_season
press_focus Right
episode_focused || fail "Right did not reach the first episode"
press_shown Return
wait_for 20 at_least 2 pictures || fail "no episode picture"
[ "$(streams | tail -n1)" = "/series/alpha/alpha-pw/10021.mp4" ] || fail "episode streams: $(streams | tr '\n' ' ')"
wait_for 10 screen_lit || fail "no episode picture on the screen"
shot episode_playing
key Escape
wait_for 15 screen_dark || fail "the episode's player did not close"
wait_for 10 episode_focused || fail "the series' page did not take the focus back on the episode"
shot series_after

close_program "$closer" "$window" "$pid"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
if grep -q -e 'alpha-pw' "$log"; then fail "a password reached the log"; fi
pid=""
echo "films road passed"
