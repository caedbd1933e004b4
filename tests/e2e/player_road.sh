#!/bin/bash
# The player end to end, on a virtual display with the project's fake peers
# serving generated streams (ffmpeg):
#   1. pairing on a fresh profile, so that the restart syncs as a paired TV;
#   2. restart: by keys, the live section's first category and its first
#      channel: it shows frames, zaps up and down (one stream per key),
#      opens the list panel and plays a row from it, opens the guide, closes;
#   3. restart: by keys, the films section's first category and its first
#      film: it is taken past 30 s by seeks and closed: its position is
#      stored; played again from its page, it asks the resume question,
#      resumes, plays a few seconds and closes: the stored position is the
#      one reached and a progress push follows.
# Screenshots and logs are kept in ARTEFACT_DIR.
#   player_road.sh PROGRAM CLOSER ARTEFACT_DIR PEERS
set -euo pipefail
. "$(dirname "$0")/close_program.sh"
. "$(dirname "$0")/fake_peers.sh"
. "$(dirname "$0")/e2e_session.sh"
program=$1 closer=$2 artefacts=$3 peers=$4

command -v ffmpeg > /dev/null || { echo "ffmpeg is not installed: skipped"; exit 0; }

e2e_session player 1280x720 "$@"

make_streams
start_peers "$peers" "$artefacts/e2e_player_peers.log" "$profile/live.ts" "$live_rate" "$profile/film.ts"
# The channel ids whose streams were asked, in order, one a line.
streams() { ctl /stream-requests | sed -n 's|.*/\([0-9]*\)\.[a-z0-9]*$|\1|p'; }
shot() { import -window root "$artefacts/e2e_player_$1.png"; }
# The resume question's default answer, "Reprendre", in the accent colour.
resume_question_shown() { [ "$(colour_in 300x60+490+375 '#FF5722')" -ge 20 ]; }
resume_question_gone() { ! resume_question_shown; }
# The mean brightness (0 to 1) of the middle of the last screenshot.
brightness() {
    convert "$artefacts/e2e_player_$1.png" -gravity center -crop 40%x40%+0+0 -colorspace Gray \
        -format '%[fx:mean]' info:
}

start_program() {
    log=$artefacts/e2e_player_$1.log
    (cd / && exec "$program") > "$log" 2>&1 &
    pid=$!
    wait_for 30 in_log "ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=$2" || fail "$1: no $2"
    await_window || fail "$1: window not visible"
}
stop_program() {
    close_program "$closer" "$window" "$pid"
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
    if grep -q -e 'alpha-pw' "$log"; then fail "a password reached the log"; fi
    pid=""
}


stage "1. pairing"
start_program pairing TVPairingScreen
ctl /pair > /dev/null
wait_for 15 at_least 1 service_calls tv-sync.php || fail "the TV home did not open"
stop_program

stage "2. a live channel"
start_program live TvHomeScreen
# The pointer off every focus stop: hovering takes the focus.
xdotool mousemove 4 716
wait_for 15 at_least 1 service_calls favorites-set.php || fail "the TV home did not synchronise"
# By keys: the sidebar's live entry, whose OK shows the section; right of
# it the favourites folder, then the first category (whose focus is not
# gold: the screen shows the move), opened on its back chip; its first
# channel.
screen_waits_poll 20 sidebar_on 0 || fail "the TV home's sidebar did not take the focus"
into_live_section
press_shown Right
press_shown Return
screen_waits_poll 20 back_chip_focused || fail "the category did not open on its back chip"
onto_first_channel
press_shown Return
wait_for 20 at_least 1 pictures || fail "no first picture"
grep -o 'ZUVEX_PERF: premiere_image_ms=.*' "$log" | head -n1
# The first picture is logged when decoded; the window shows it later, on a
# loaded machine seconds later.
started=$SECONDS
wait_for 30 screen_lit || fail "the live picture did not reach the screen"
echo "the picture on the screen $((SECONDS - started)) s after its first frame was logged"
shot live
level=$(brightness live)
echo "live picture brightness $level"
python3 -c "import sys; sys.exit(0 if float('$level') > 0.15 else 1)" || fail "the live picture is black"
[ "$(streams | tr '\n' ' ')" = "111 " ] || fail "streams asked: $(streams | tr '\n' ' ')"

# The controls hide after 3 s; then the arrows zap, one stream per key.
controls_settled || fail "the controls did not hide"
key Up
wait_for 10 at_least 2 pictures || fail "no picture after zapping up"
key Down
wait_for 10 at_least 3 pictures || fail "no picture after zapping down"
[ "$(streams | tr '\n' ' ')" = "111 116 111 " ] || fail "zap streams: $(streams | tr '\n' ' ')"
shot zapped

# The list panel: OK shows the controls on the play button, the list
# button is left of it (walked to by the program's log); OK opens the
# panel on its first row, the channel playing; Down, OK plays the second
# row. Whether the panel took the last two keys is not proven: under load
# the log shows the focus back on the player's own stop after the list
# button's OK, and a Down there zaps to the same channel.
play_from_list() {
    local n
    bar_walk Left tvList
    key Return
    shot list
    n=$(pictures)
    key Down Return
    wait_for 10 at_least $((n + 1)) pictures || fail "no picture from the list panel"
}
play_from_list
[ "$(streams | tail -n1)" = "112" ] || fail "list panel streams: $(streams | tr '\n' ' ')"
press_shown Escape
# Back closes the panel and only the panel: the picture alone again, still
# playing (the guide below opens over it).
settles 10 screen_lit || fail "Back did not return from the list panel to the picture"

# The guide, by the controls' guide button.
open_guide
wait_for 10 guide_shown || fail "the guide did not open"
shot guide
# Back closes the guide and only the guide: the next Back closes the player.
press_shown Escape
wait_for 10 eval '! guide_shown && screen_lit' || fail "Back did not return from the guide to the picture"
shot guide_closed
press_shown Escape
wait_for 10 screen_dark || fail "the live player did not close"
# The grid takes the focus back on the channel the player showed last: the
# list panel's 112, beside the first one opened.
wait_for 10 channel_focused 0 1 || fail "Back from the player did not return to the channel shown last"
shot live_closed
stop_program

stage "3. films: a position stored, then resumed"
start_program films TvHomeScreen
xdotool mousemove 4 716
wait_for 15 at_least 1 service_calls favorites-set.php || fail "the TV home did not synchronise"
# Each key waits for what the last one showed. The sidebar's films entry:
# the section shows its categories; Right enters them at the favourites
# folder (its amber card); right of it the first category, whose page opens
# on its back chip.
screen_waits_poll 20 sidebar_on 0 || fail "the TV home's sidebar did not take the focus"
press_focus Down Down
sidebar_on 2 || fail "the sidebar's films entry did not take the focus"
press_shown Return
press_focus Right
screen_waits_poll 20 catalogue_categories_shown || fail "no film categories"
first_film_page
shot film_page
press_shown Return
wait_for 20 at_least 1 pictures || fail "no film picture"
# Right seeks 10 s while the controls are hidden, and shows them: each seek
# waits for them to be gone (they show when the film starts, and a Right
# while they show would move along the buttons), then for the seek to show
# them. Three seeks and the waits take the film past 35 s and, on a loaded
# machine, not near its end.
for _ in 1 2 3; do
    seek_key Right
done
shot film_seeked
key Escape
wait_for 15 position_at_least movie 111 35 || fail "first film stored at $(stored_position movie 111) s"
first=$(stored_position movie 111)
echo "first film stored at $first s"
# Back on the film's page, its play button has the focus again.
wait_for 20 play_button_focused || fail "the film's page did not take the focus back"
shot film_page_after

pushes=$(service_calls progress-set.php)
press_shown Return
wait_for 20 at_least 2 pictures || fail "no picture for the second film"
# The resume question, its default answer "Reprendre" in the accent colour.
wait_for 20 resume_question_shown || fail "no resume question"
shot resume_question
press_shown Return
wait_for 10 resume_question_gone || fail "the resume question stayed"
# The film plays a few seconds from where it was left: its picture on the
# screen four seconds in a row.
settle_us=4000000 settles 30 screen_lit || fail "the resumed film's picture did not stay on the screen"
key Escape
# Back on the film's page: a close request while the player is still open
# would only close the player.
wait_for 20 play_button_focused || fail "Back did not close the resumed film"
wait_for 20 at_least $((pushes + 1)) service_calls progress-set.php || fail "no progress push after closing"
stop_program
second=$(stored_position movie 111)
echo "second film stored at $second s"
# Resumed, not started again: a little past the first position (the
# waits above take longer on a loaded machine, never half a minute).
[ "$second" -ge $((first + 2)) ] && [ "$second" -le $((first + 30)) ] || fail "resumed film stored at $second s"
echo "player road passed"
