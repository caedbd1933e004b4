#!/bin/bash
# The README's first command as a newcomer runs it: tools/run.sh on a
# virtual display, in a fresh home. The demo pairs by itself and lands on
# the TV home; the live section lists the demo's channels; one plays; once
# the window closes, no process of the demo is left; nor when the script is
# killed with -9. Then tools/run.sh --touch: the playlist form, filled with
# what the script prints, typed with the keyboard; the touch home's live
# tab, a category, a channel plays.
#   demo_run.sh SOURCE_DIR BUILD_DIR CLOSER ARTEFACT_DIR
set -euo pipefail
source_dir=$1 build_dir=$2 closer=$3 artefacts=$4
. "$(dirname "$0")/own_warnings.sh"
. "$(dirname "$0")/screen_waits.sh"

if [ -z "${ZUVEX_E2E_INNER:-}" ]; then
    mkdir -p "$artefacts"
    export ZUVEX_E2E_INNER=1
    unset DBUS_SESSION_BUS_ADDRESS
    exec "$(dirname "$0")/../support/own_display.sh" 1920x1080x24 "$0" "$@"
fi
command -v ffmpeg > /dev/null || { echo "ffmpeg is not installed: skipped"; exit 0; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home
unset QT_QPA_PLATFORM QT_QUICK_BACKEND XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
seen_dir=$home
log=$artefacts/e2e_demo_run.log
fail() {
    echo "FAILED: ${stage_now:+$stage_now: }$*"
    import -window root "$artefacts/e2e_demo_run_failure.png" 2>/dev/null || true
    grep -v premier_ecran_ms "$log" | tail -n 40
    [ -n "${sid:-}" ] && pkill -s "$sid" 2>/dev/null
    exit 1
}
# The run's own session, so that whatever it started can be found after.
# The build tree of this test run stands in for the one the script builds.
start_run() {
    log=$artefacts/$1.log
    shift
    ZUVEX_RUN_BUILD_DIR=$build_dir setsid "$source_dir/tools/run.sh" "$@" > "$log" 2>&1 &
    run_pid=$!
    sid=$run_pid
}
wait_log() {
    for _ in $(seq 1 $(($1 * 10))); do
        grep -q -- "$2" "$log" && return 0
        kill -0 "$run_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
# The program's window, then screenshots of it alone (1280 x 720 wherever it
# stands on the screen), the pointer out of its way.
find_window() {
    window=$(xdotool search --onlyvisible --name '^IPTV ZUVEX$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] || return 1
    grab_window=$window
    xdotool mousemove 4 1070
}
shot() { grab "$1"; keep "$1" "$artefacts/e2e_demo_run_$1.png"; }
# Nothing of the run left: its session's processes, its profile.
# A process that has ended and waits only to be reaped (a zombie: after a
# kill -9 its new parent is the machine's init, which reaps when it will)
# is not left running.
run_gone() {
    [ -z "$(ps -o stat= -s "$sid" | grep -v '^Z' || true)" ] \
        && [ -z "$(ls -d "$build_dir"/demo/profile.* 2>/dev/null)" ]
}
# The window closed as the window manager's button does: the script ends
# with the program, with exit code 0, leaving nothing.
close_run() {
    "$closer" "$window"
    for _ in $(seq 1 100); do
        kill -0 "$run_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$run_pid" 2>/dev/null && fail "tools/run.sh did not end with the program"
    local status=0
    wait "$run_pid" || status=$?
    [ "$status" -eq 0 ] || fail "tools/run.sh ended with exit code $status"
    screen_waits_poll 10 run_gone \
        || fail "the demo left processes ($(pgrep -a -s "$sid" | tr '\n' ' ')) or its profile ($(ls -d "$build_dir"/demo/profile.* 2>/dev/null))"
    own=$(own_warnings "$log")
    [ -z "$own" ] || fail "warnings of our own in the log: $own"
}

# Where the TV interface draws its focus (the theme's gold), in the window.
sidebar_focused() { gold_now 115x400+0+60; }
back_chip_focused() { gold_now 150x50+130+10; }
# The first channel of an open category: its play part (the tile, left) or
# its star part (right).
first_channel_focused() { gold_now 100x110+160+125 300; }
first_star_focused() { gold_now 60x110+660+125 150; }
first_row_focused() { first_channel_focused || first_star_focused; }
pictures() { grep -c 'ZUVEX_PERF: premiere_image_ms=' "$log" || true; }
played() { [ "$(pictures)" -ge "$1" ]; }

start_run e2e_demo_run
wait_log 60 "ecran=TVPairingScreen" || fail "no pairing screen"
wait_log 30 "demo: paired with the demo playlist" || fail "the demo did not pair"
wait_log 30 "Accueil TV: favoris chargés" || fail "the TV home did not open"
find_window || fail "window not visible"
screen_waits_poll 20 sidebar_focused || fail "the TV home's sidebar did not take the focus"
screen_waits_poll 10 focus_still || fail "the focus did not settle on the sidebar"
shot home

# The sidebar's live entry; its OK shows the section and leaves the focus on
# the entry; right of it the favourites folder, then the first category
# (whose focus is not gold: the screen shows the move).
press_focus Down
press_shown Return
screen_waits_poll 20 vivid_now 1100x300+140+110 60000 || fail "the live section shows no categories"
press_focus Right
press_shown Right
press_shown Return
screen_waits_poll 20 back_chip_focused || fail "the category did not open on its back chip"
shot channels
# Down through the filter onto the first row, on the channel itself rather
# than its star.
press_until Down 3 first_row_focused || fail "the first row did not take the focus"
first_star_focused && press_focus Left
first_channel_focused || fail "the first channel did not take the focus"
press_shown Return
screen_waits_poll 20 played 1 || fail "no channel played"
shot playing
press_shown Escape
screen_waits_poll 10 first_channel_focused || fail "Back did not return to the channel"
close_run

# A run killed with -9, which no trap of the script sees: what it started
# ends, its profile goes, and so does the profile of an earlier run whose
# script is gone (the next run's sweep).
stale=$build_dir/demo/profile.e2e-stale
mkdir -p "$stale"
echo 999999999 > "$stale/run.pid"
start_run e2e_demo_run_killed
wait_log 60 "ecran=TVPairingScreen" || fail "no pairing screen in the run to kill"
[ ! -e "$stale" ] || fail "the profile of a run that is gone was kept"
kill -9 "$run_pid"
wait "$run_pid" 2>/dev/null || true
# The watcher ends what the run started and removes its profile; on a loaded
# machine that takes a while.
screen_waits_poll 30 run_gone \
    || fail "the demo killed with -9 left processes ($(pgrep -a -s "$sid" | tr '\n' ' ')) or its profile ($(ls -d "$build_dir"/demo/profile.* 2>/dev/null))"

# The touch demo opens on the playlist form and says what to type in it.
start_run e2e_demo_run_touch --touch
wait_log 60 "ZUVEX_DEBUG: test route=/credentials" || fail "the touch demo did not open the playlist form"
server=$(sed -n 's|^demo: on the playlist form, type the server address \(http://[^ ,]*\), the user demo and the password demo, then Valider$|\1|p' "$log")
[ -n "$server" ] || fail "the touch demo did not say what to type"
find_window || fail "window not visible"
# The form's first field, the playlist's name (which has one), has the
# focus, framed in the accent colour; then come the user, the server and the
# password. Return on the password goes to Valider, which the next presses.
field_focused() { grab now; [ "$(colour_seen now 1200x50+40+189 '#FF5722')" -gt 500 ]; }
screen_waits_poll 20 field_focused || fail "the playlist form's first field has no focus"
screen_waits_poll 10 screen_still || fail "the playlist form did not settle"
press_seen Down
xdotool type --delay 60 demo
press_seen Down
xdotool type --delay 60 "$server"
press_seen Down
xdotool type --delay 60 demo
screen_waits_poll 10 screen_still || fail "the playlist form did not settle once filled"
shot touch_form
press_seen Return
# Valider: the touch home comes, whose cards shine and never hold still.
press_shown Return
wait_log 30 "CredentialsScreen: aucun utilisateur cloud connecté, sauvegarde en ligne ignorée" \
    || fail "the playlist form was not accepted"
# The touch home's section cards (their shine never holds still).
screen_waits_poll 20 vivid_now 1240x400+20+245 150000 || fail "the touch home shows no section cards"
shot touch_home

# A tap at X Y of the window, then a wait for the screen to show it.
tap() {
    grab before
    xdotool mousemove --window "$window" "$1" "$2" click 1
    xdotool mousemove 4 1070
    screen_waits_poll 10 screen_moved_from before || fail "the tap at $1 $2 changed nothing on the screen"
}
# The bottom bar's second tab of five: the live categories, in coloured
# cards; the second card, right of the favourites folder, opens the first
# category: its channels, each logo on black.
tap 384 688
settles 20 vivid_now 1000x150+20+140 60000 || fail "the live tab shows no categories"
tap 392 242
channels_shown() { grab now; [ "$(black_seen now 600x150+20+120)" -ge 15000 ]; }
settles 20 channels_shown || fail "the category shows no channels"
shot touch_channels
tap 101 206
screen_waits_poll 20 played 1 || fail "no channel played on the touch demo"
shot touch_playing
# The window's close goes to Back while a player is open: Back first.
press_seen Escape
screen_waits_poll 20 channels_shown || fail "Back did not leave the touch player"
close_run
echo "demo ran: paired, channels listed, a channel played, nothing left; killed with -9, nothing left;" \
    "touch: the form filled as the script says, a channel played, nothing left"
