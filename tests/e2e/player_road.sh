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
key() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key "$@"
}
shot() { import -window root "$artefacts/e2e_player_$1.png"; }
# The list panel's first row, its focus frame, gone.
list_closed() { ! focus_in 420x80+50+85; }
# The guide's page, its "EPG" pill in the corner.
guide_shown() { [ "$(colour_in 80x40+1160+32 '#A855F7')" -ge 200 ]; }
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

echo "== 1. pairing"
start_program pairing TVPairingScreen
ctl /pair > /dev/null
wait_for 15 at_least 1 service_calls tv-sync.php || fail "the TV home did not open"
stop_program

echo "== 2. a live channel"
start_program live TvHomeScreen
# The pointer off every focus stop: hovering takes the focus.
xdotool mousemove 4 716
wait_for 15 at_least 1 service_calls favorites-set.php || fail "the TV home did not synchronise"
# By keys: the sidebar's live entry, the first category, its first channel.
key Down Return
sleep 0.5
key Right
sleep 0.5
key Right Return
sleep 1.5
key Down
sleep 0.4
key Down
sleep 0.4
key Left
sleep 0.4
key Return
wait_for 20 at_least 1 pictures || fail "no first picture"
grep -o 'ZUVEX_PERF: premiere_image_ms=.*' "$log" | head -n1
# The first picture is logged when decoded; the window shows it a little later.
wait_for 10 screen_lit || true
shot live
level=$(brightness live)
echo "live picture brightness $level"
python3 -c "import sys; sys.exit(0 if float('$level') > 0.15 else 1)" || fail "the live picture is black"
[ "$(streams | tr '\n' ' ')" = "111 " ] || fail "streams asked: $(streams | tr '\n' ' ')"

# The controls hide after 3 s; then the arrows zap, one stream per key.
wait_for 10 controls_hidden || fail "the controls did not hide"
key Up
wait_for 10 at_least 2 pictures || fail "no picture after zapping up"
key Down
wait_for 10 at_least 3 pictures || fail "no picture after zapping down"
[ "$(streams | tr '\n' ' ')" = "111 116 111 " ] || fail "zap streams: $(streams | tr '\n' ' ')"
shot zapped

# OK shows the controls on the play button; the list button is left of it.
key Return Left Return
# The panel opens with the focus on its first row, the channel playing.
wait_for 10 focus_in 420x80+50+85 || fail "the list panel did not open"
shot list
key Down Return
wait_for 10 at_least 4 pictures || fail "no picture from the list panel"
[ "$(streams | tail -n1)" = "112" ] || fail "list panel streams: $(streams | tr '\n' ' ')"
key Escape
wait_for 10 list_closed || fail "the list panel did not close"

# The guide: from the play button, right to the end of the row, then the
# guide button just before the favourite.
key Return Right Right Right Right Right Right Right Left Return
wait_for 10 guide_shown || fail "the guide did not open"
shot guide
# Back closes the guide and only the guide: the next Back closes the player.
key Escape
wait_for 10 eval '! guide_shown && screen_lit' || fail "Back did not return from the guide to the picture"
shot guide_closed
key Escape
wait_for 10 screen_dark || fail "the live player did not close"
shot live_closed
stop_program

echo "== 3. films: a position stored, then resumed"
start_program films TvHomeScreen
xdotool mousemove 4 716
wait_for 15 at_least 1 service_calls favorites-set.php || fail "the TV home did not synchronise"
# Each key waits for what the last one showed. The sidebar's films entry:
# the section shows its categories, the favourites folder first (its amber
# card) with the focus; right of it the first category, whose page opens on
# its back chip.
key Down Down Return
wait_for 20 at_least 4000 colour_in 1100x560+170+140 '#FFBA47' || fail "no film categories"
first_film_page
shot film_page
key Return
wait_for 20 at_least 1 pictures || fail "no film picture"
# Right seeks 10 s while the controls are hidden, and shows them: each seek
# waits for them to hide (3 s) and then for the seek to show them. Three
# seeks and the waits take the film past 35 s and, on a loaded machine, not
# near its end.
# The controls show when the film starts, a moment after its first picture:
# a Right before they show and hide again would move along the buttons.
wait_for 10 controls_shown || fail "the controls did not show when the film started"
for _ in 1 2 3; do
    wait_for 10 controls_hidden || fail "the controls did not hide"
    key Right
    wait_for 10 controls_shown || fail "a seek did not show the controls"
done
shot film_seeked
key Escape
wait_for 15 position_at_least movie 111 35 || fail "first film stored at $(stored_position movie 111) s"
first=$(stored_position movie 111)
echo "first film stored at $first s"
# Back on the film's page, its play button has the focus again.
wait_for 20 focus_in 160x80+450+180 || fail "the film's page did not take the focus back"
shot film_page_after

pushes=$(service_calls progress-set.php)
key Return
wait_for 20 at_least 2 pictures || fail "no picture for the second film"
# The resume question, its default answer "Reprendre" in the accent colour.
wait_for 20 resume_question_shown || fail "no resume question"
shot resume_question
key Return
wait_for 10 resume_question_gone || fail "the resume question stayed"
# The film plays a few seconds from where it was left.
sleep 4
key Escape
wait_for 20 at_least $((pushes + 1)) service_calls progress-set.php || fail "no progress push after closing"
stop_program
second=$(stored_position movie 111)
echo "second film stored at $second s"
[ "$second" -ge $((first + 2)) ] && [ "$second" -le $((first + 10)) ] || fail "resumed film stored at $second s"
echo "player road passed"
