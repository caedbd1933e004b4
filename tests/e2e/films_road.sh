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

echo "== 1. pairing"
ctl /pair > /dev/null
wait_for 20 at_least 1 service_calls tv-sync.php || fail "the TV home did not open"
sleep 2
shot home

echo "== 2. films"
# The sidebar has the focus on its first entry; OK on "Films" hands the
# focus to the section's favourites folder, the first category is right of it.
key Down Down Return
# Under load the section's categories arrive late: the focus moves into it
# only then.
sleep 4
shot films_categories
key Right Return
sleep 1
# From the back chip down through the search field onto the first row,
# to its first poster, then right to the second film ("Film Alpha 2",
# stream 112).
key Down Down Left Left Left Left Right
shot films_before
before=$(accent_pixels films_before)
key Return
sleep 1.5
shot film_page
# The play button has the focus.
key Return
wait_for 20 at_least 1 pictures || fail "no film picture"
[ "$(streams | tail -n1)" = "/movie/alpha/alpha-pw/112.mp4" ] || fail "film streams: $(streams | tr '\n' ' ')"
sleep 3.5
for _ in 1 2 3 4; do
    key Right
    sleep 3.3
done
shot film_playing
screen_dark && fail "no film picture on the screen"
key Escape
wait_for 15 position_at_least movie 112 30 || fail "no position stored for the film"
echo "film stored at $(stored_position movie 112) s"
sleep 1
shot film_page_after
# Up from the play button onto the page's back chip.
key Up Return
sleep 1.5
shot films_after
after=$(accent_pixels films_after)
echo "accent pixels before $before, after $after"
[ "$after" -gt "$before" ] || fail "no watched bar on the poster"

echo "== 2b. a cast member"
# The film's page again; down from its play button onto the cast row's
# entry, whose page lists the person's films found in the catalogue.
key Return
sleep 1.5
key Down Return
wait_for 10 at_least 1 service_calls acteur.php || fail "the cast member's page asked for no titles"
sleep 1.5
shot actor

echo "== 3. series"
# The program starts again, on the TV home of the paired TV, with the
# sidebar's first entry focused (the road back by the Back key is
# remote_road.sh's).
close_program "$closer" "$window" "$pid"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
(cd / && exec "$program") >> "$log" 2>&1 &
pid=$!
wait_for 30 in_log "ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=TvHomeScreen" || fail "no TV home after the restart"
await_window || fail "window not visible after the restart"
sleep 2
key Down Down Down Return
sleep 4
shot series_categories
key Right Return
sleep 1
key Down Down Left Left Return
sleep 2
shot series_page
# Down from the favourite button onto the first season, then the second;
# OK shows its episodes, right onto the first of them, OK plays it.
key Down Down Return
sleep 1
shot series_season
key Right Return
wait_for 20 at_least 2 pictures || fail "no episode picture"
[ "$(streams | tail -n1)" = "/series/alpha/alpha-pw/10021.mp4" ] || fail "episode streams: $(streams | tr '\n' ' ')"
sleep 2
shot episode_playing
key Escape
wait_for 15 screen_dark || fail "the episode's player did not close"
sleep 1.5
shot series_after

close_program "$closer" "$window" "$pid"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
if grep -q -e 'alpha-pw' "$log"; then fail "a password reached the log"; fi
pid=""
echo "films road passed"
