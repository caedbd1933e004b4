#!/bin/bash
# Every road out of the player leaves the program closable. On a virtual
# display with the project's fake peers serving generated streams, after
# pairing, each road is taken ROUNDS times (3 unless given):
#   - a live channel opened and left by Back;
#   - a channel zapped to the next one and back, then Back;
#   - the guide opened by a click on its button and left by a click on its
#     back arrow, then a click on the star (the stored favourites and the
#     star agree), then a click on the dark barrier around the player;
#   - the guide opened, then the window's close button twice: the first
#     closes the guide, the second the player, and the program stays;
#   - "Liste" clicked on the bar, which opens the list panel, then clicked
#     again at the same place, over the panel, in a category of 34 channels
#     whose rows fill the panel: the click closes the panel at once, no
#     stream is asked, the same channel plays on (once, after the rounds);
#   - a short film played to its end, then Back.
# Then the window's close button ends the program with exit code 0 within
# five seconds, and the film's position and the starred channel are stored.
# Screenshots and logs are kept in ARTEFACT_DIR.
#   player_close.sh PROGRAM CLOSER ARTEFACT_DIR PEERS
set -euo pipefail
. "$(dirname "$0")/close_program.sh"
. "$(dirname "$0")/fake_peers.sh"
. "$(dirname "$0")/e2e_session.sh"
program=$1 closer=$2 artefacts=$3 peers=$4
rounds=${ZUVEX_E2E_ROUNDS:-3}

command -v ffmpeg > /dev/null || { echo "ffmpeg is not installed: skipped"; exit 0; }

e2e_session player_close 1280x720 "$@"

# Colour bars looped as every live channel; a film of 24 s, one keyframe a
# second.
ffmpeg -loglevel error -y -f lavfi -i smptebars=size=320x240:rate=25 -t 10 -c:v mpeg2video -g 25 -q:v 4 \
    -f mpegts "$profile/live.ts"
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=25 -t 24 -c:v mpeg2video -g 25 -q:v 8 \
    -f mpegts "$profile/film.ts"
live_rate=$(( $(stat -c %s "$profile/live.ts") / 10 ))
start_peers "$peers" "$artefacts/e2e_player_close_peers.log" "$profile/live.ts" "$live_rate" "$profile/film.ts"

shot() { import -window root "$artefacts/e2e_player_close_$1.png"; }
# A click at X Y of the window; the pointer goes back off every focus stop
# afterwards (hovering takes the focus).
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    xdotool mousemove 4 716
}
# The player is on screen: its picture lights the middle of the screen,
# where the pages beneath are dark.
player_shown() { screen_lit; }
player_gone() { screen_dark; }
# The guide's page, its "EPG" pill in the corner.
guide_shown() { [ "$(colour_in 80x40+1160+32 '#A855F7')" -ge 200 ]; }
guide_gone() { ! guide_shown; }
# The player's star (inside its focus frame, which is gold too), gold when
# the channel is a favourite, white when not; looked at with the bar shown
# (a pointer move over the picture shows it).
star_gold_pixels() {
    xdotool mousemove --window "$window" 640 $((300 + RANDOM % 40))
    bar_shown || { echo -1; return; }
    colour_in 24x24+680+631 '#D4AF37'
}
star_gold() { [ "$(star_gold_pixels)" -ge 30 ]; }
star_hollow() { local n; n=$(star_gold_pixels); [ "$n" -ge 0 ] && [ "$n" -le 3 ]; }
fav_live() { pref fav_live; }
# Waits for the program to show the player with a new first picture.
await_player() {
    local before=$1
    wait_for 20 at_least $((before + 1)) pictures || fail "$2: no picture"
    wait_for 10 player_shown || fail "$2: no player on screen"
}
# The bar drawn over a live channel's colour bars: its list button and
# caption in the corner (about 300 bright pixels; none when hidden).
bar_shown() { [ "$(controls_light)" -gt 250 ]; }
# A click on a control of the player's bar at X Y: the pointer over the
# player wakes the bar, whose hidden controls take no click.
click_control() {
    xdotool mousemove --window "$window" "$1" "$2"
    wait_for 10 bar_shown || fail "the controls did not show under the pointer"
    xdotool click 1
    xdotool mousemove 4 716
}
# The film's picture stands still: the middle of two screenshots in a row
# is the same (the test picture moves on every frame while it plays).
picture_still() {
    local shot
    for shot in a b; do
        import -window root "$profile/still.png"
        convert "$profile/still.png" -crop 400x300+440+200 +repage "$profile/still_$shot.png"
    done
    [ "$(compare -metric AE "$profile/still_a.png" "$profile/still_b.png" null: 2>&1)" = 0 ]
}
# The list panel along the player's left edge: its header's orange list
# icon in the player's top left corner.
list_shown() { [ "$(colour_in 50x50+50+35 '#FF5722')" -ge 30 ]; }
list_gone() { [ "$(colour_in 50x50+50+35 '#FF5722')" -le 3 ]; }
# list_gone, with the moment the look began in `looked` (microseconds).
list_gone_at_look() {
    looked=${EPOCHREALTIME/./}
    list_gone
}
# The stream addresses the provider was asked for, one a line.
streams_asked() { ctl /stream-requests; }
# The player has logged the hiding of its controls once more than their
# showing since `hidden` and `shown_before` were counted (they show as the
# player opens, without a line).
hidden_as_often_as_shown() {
    [ $(($(log_count 'TvPlayer: controls hidden') - hidden)) -gt \
      $(($(log_count 'TvPlayer: controls shown') - shown_before)) ]
}
# Waits for the player to leave the screen.
await_closed() {
    wait_for 10 player_gone || fail "$1: the player did not close"
}

log=$artefacts/e2e_player_close.log
(cd / && exec "$program") > "$log" 2>&1 &
pid=$!
wait_for 30 in_log "ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=TVPairingScreen" || fail "no pairing screen"
await_window || fail "window not visible"
xdotool mousemove 4 716

echo "== pairing"
# Categories long enough to fill the player's list panel with rows.
ctl "/live-channels?n=34" > /dev/null
ctl /pair > /dev/null
wait_for 20 at_least 1 service_calls favorites-set.php || fail "the TV home did not synchronise"

starred=""
echo "== the live section's first category, its first channel"
# Each key once the screen shows what the last one was for: the sidebar's
# live entry, the section's first category opened on its back chip, its
# first channel.
screen_waits_poll 20 sidebar_on 0 || fail "the TV home's sidebar did not take the focus"
into_live_section
press_shown Right
press_shown Return
screen_waits_poll 20 back_chip_focused || fail "the category did not open on its back chip"
onto_first_channel
wait_for 10 focus_in 470x100+175+135 || fail "the first channel did not take the focus"
shot live_grid

for round in $(seq 1 "$rounds"); do
    echo "== round $round: Back"
    n=$(pictures)
    key Return
    await_player "$n" "round $round, Back"
    key Escape
    await_closed "round $round, Back"

    echo "== round $round: a zap, then Back"
    n=$(pictures)
    key Return
    await_player "$n" "round $round, zap"
    wait_for 10 controls_hidden || fail "round $round: the controls did not hide"
    # To the next channel and back, so that the grid takes its focus back on
    # the first one.
    key Down
    wait_for 20 at_least $((n + 2)) pictures || fail "round $round: no picture after the zap"
    key Up
    wait_for 20 at_least $((n + 3)) pictures || fail "round $round: no picture after the zap back"
    key Escape
    await_closed "round $round, zap"
    wait_for 10 focus_in 470x100+175+135 || fail "round $round: the first channel did not take the focus back"

    echo "== round $round: the guide's back arrow, the star, the barrier"
    n=$(pictures)
    key Return
    await_player "$n" "round $round, guide"
    wait_for 10 controls_hidden || fail "round $round: the controls did not hide"
    click_control 634 643
    wait_for 10 guide_shown || fail "round $round: the guide did not open"
    click 48 52
    wait_for 10 eval 'guide_gone && player_shown' || fail "round $round: the guide's back arrow did not return to the picture"
    # The star: the stored favourites, the star and its message agree.
    if [ "$(fav_live)" = "['111']" ]; then want="[]"; else want="['111']"; fi
    click_control 692 643
    wait_for 10 pref_is fav_live "$want" || fail "round $round: favourites stored $(fav_live), want $want"
    if [ "$want" = "[]" ]; then star=star_hollow; else star=star_gold; fi
    wait_for 5 "$star" || fail "round $round: the star does not show the stored favourites ($want)"
    starred=$want
    shot "star_$round"
    # The dark barrier around the player's box.
    click 20 360
    await_closed "round $round, barrier"
    wait_for 10 focus_in 470x100+175+135 || fail "round $round: the first channel did not take the focus back"

    echo "== round $round: the window's close button over the guide, then over the player"
    n=$(pictures)
    key Return
    await_player "$n" "round $round, close"
    wait_for 10 controls_hidden || fail "round $round: the controls did not hide"
    click_control 634 643
    wait_for 10 guide_shown || fail "round $round: the guide did not open"
    "$closer" "$window"
    wait_for 10 eval 'guide_gone && player_shown' || fail "round $round: the close did not return from the guide to the picture"
    "$closer" "$window"
    await_closed "round $round, close"
    wait_for 10 focus_in 470x100+175+135 || fail "round $round: the first channel did not take the focus back"
done

stage "Liste clicked twice at the same place: the list opens, then closes, no stream is asked"
n=$(pictures)
key Return
await_player "$n" "list"
wait_for 10 controls_hidden || fail "list: the controls did not hide"
asked=$(streams_asked)
click_control 100 643
wait_for 10 list_shown || fail "list: the click on Liste did not open the list panel"
shot list_open
# Where "Liste" was drawn the panel lies now, its rows above it: the click
# closes the panel, well before the 5 s without activity that close it by
# themselves: a look that began within 4 s of the click found it gone.
clicked=${EPOCHREALTIME/./}
click 100 643
until list_gone_at_look; do
    [ $((looked - clicked)) -lt 4000000 ] || fail "list: the second click on Liste did not close the list panel"
    sleep 0.1
done
shot list_closed
[ "$(streams_asked)" = "$asked" ] \
    || fail "list: streams asked after the clicks on Liste: $(diff <(echo "$asked") <(streams_asked) | tr '\n' ' ')"
[ "$(pictures)" -eq $((n + 1)) ] || fail "list: $(( $(pictures) - n - 1 )) new pictures after the clicks on Liste"
player_shown || fail "list: the picture did not play on"
key Escape
await_closed "list"
wait_for 10 focus_in 470x100+175+135 || fail "list: the first channel did not take the focus back"

stage "a film played to its end, then Back"
# The pointer over the sidebar's films entry takes the focus, OK opens it:
# the categories; Right enters them at the favourites folder (amber).
xdotool mousemove --window "$window" 67 207
wait_for 10 focus_in 140x50+0+182 || fail "the sidebar's films entry did not take the focus"
xdotool mousemove 4 716
key Return
press_focus Right
wait_for 20 at_least 4000 colour_in 1100x560+170+140 '#FFBA47' || fail "no film categories"
first_film_page
for round in $(seq 1 "$rounds"); do
    n=$(pictures)
    hidden=$(log_count 'TvPlayer: controls hidden')
    shown_before=$(log_count 'TvPlayer: controls shown')
    key Return
    await_player "$n" "film $round"
    # Right seeks 10 s while the controls are hidden: two seeks take the
    # film of 24 s to its end, where its picture stands still.
    # The program logs each time its controls show and hide: a look at the
    # screen can fall between two frames on a loaded machine, where the bar
    # shows for a moment only, or before the player has drawn its bar at
    # all (a Right then moves along the bar instead of seeking). A machine
    # that slow may also play the film to its end while the bar hides, and a
    # seek there shows nothing: the picture then stands still.
    for _ in 1 2; do
        wait_for 10 hidden_as_often_as_shown || fail "film $round: the controls did not hide"
        wait_for 10 controls_hidden || fail "film $round: the controls did not hide"
        shown=$(log_count 'TvPlayer: controls shown')
        key Right
        wait_for 10 at_least $((shown + 1)) log_count 'TvPlayer: controls shown' || picture_still \
            || fail "film $round: a seek did not show the controls"
    done
    wait_for 40 picture_still || fail "film $round: the film did not end"
    shot "film_end_$round"
    key Escape
    await_closed "film $round"
    wait_for 20 focus_in 160x80+450+180 || fail "film $round: the film's page did not take the focus back"
done
position=$(stored_position movie 111)
echo "film stored at $position s"
[ "$position" -ge 15 ] || fail "film stored at $position s"

stage "the window's close button"
started=$(date +%s%N)
close_program "$closer" "$window" "$pid"
took=$(( ($(date +%s%N) - started) / 1000000 ))
echo "closed in $took ms"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
[ "$took" -le 5000 ] || fail "the program took $took ms to end"
pid=""
[ "$(fav_live)" = "$starred" ] || fail "favourites stored after the close: $(fav_live), want $starred"
[ "$(stored_position movie 111)" = "$position" ] || fail "film stored after the close: $(stored_position movie 111) s"
echo "player close passed"
