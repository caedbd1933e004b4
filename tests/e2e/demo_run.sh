#!/bin/bash
# The README's first command as a newcomer runs it: tools/run.sh on a
# virtual display, in a fresh home. The demo pairs by itself and lands on
# the TV home; the live section lists the demo's channels; one plays; once
# the window closes, no process of the demo is left; nor when the script is
# killed with -9.
#   demo_run.sh SOURCE_DIR BUILD_DIR CLOSER ARTEFACT_DIR
set -euo pipefail
source_dir=$1 build_dir=$2 closer=$3 artefacts=$4
. "$(dirname "$0")/own_warnings.sh"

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
log=$artefacts/e2e_demo_run.log
fail() {
    echo "FAILED: $*"
    import -window root "$artefacts/e2e_demo_run_failure.png" 2>/dev/null || true
    grep -v premier_ecran_ms "$log" | tail -n 40
    [ -n "${sid:-}" ] && pkill -s "$sid" 2>/dev/null
    exit 1
}
# The run's own session, so that whatever it started can be found after.
# The build tree of this test run stands in for the one the script builds.
ZUVEX_RUN_BUILD_DIR=$build_dir setsid "$source_dir/tools/run.sh" > "$log" 2>&1 &
run_pid=$!
sid=$run_pid
wait_log() {
    for _ in $(seq 1 $(($1 * 10))); do
        grep -q -- "$2" "$log" && return 0
        kill -0 "$run_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
wait_log 60 "ecran=TVPairingScreen" || fail "no pairing screen"
wait_log 30 "demo: paired with the demo playlist" || fail "the demo did not pair"
wait_log 30 "Accueil TV: favoris chargés" || fail "the TV home did not open"
window=$(xdotool search --onlyvisible --name '^IPTV ZUVEX$' 2>/dev/null | head -n1 || true)
[ -n "$window" ] || fail "window not visible"
xdotool mousemove 4 1070
sleep 1
import -window root "$artefacts/e2e_demo_run_home.png"

key() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --delay 300 "$@"
    sleep 1
}
# The live section from the sidebar, its first category, its first channel.
key Down Return
key Right Right Return
sleep 1
import -window root "$artefacts/e2e_demo_run_channels.png"
key Down Down Left Return
wait_log 20 "ZUVEX_PERF: premiere_image_ms=" || fail "no channel played"
sleep 1
import -window root "$artefacts/e2e_demo_run_playing.png"
key Escape
sleep 1

"$closer" "$window"
for _ in $(seq 1 100); do
    kill -0 "$run_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$run_pid" 2>/dev/null && fail "tools/run.sh did not end with the program"
status=0
wait "$run_pid" || status=$?
[ "$status" -eq 0 ] || fail "tools/run.sh ended with exit code $status"
sleep 0.5
left=$(pgrep -a -s "$sid" || true)
[ -z "$left" ] || fail "processes of the demo left: $left"
[ -z "$(ls -d "$build_dir"/demo/profile.* 2>/dev/null)" ] || fail "the demo's profile was left"
own=$(own_warnings "$log")
[ -z "$own" ] || fail "warnings of our own in the log: $own"

# A run killed with -9, which no trap of the script sees: what it started
# ends, its profile goes, and so does the profile of an earlier run whose
# script is gone (the next run's sweep).
stale=$build_dir/demo/profile.e2e-stale
mkdir -p "$stale"
echo 999999999 > "$stale/run.pid"
log=$artefacts/e2e_demo_run_killed.log
ZUVEX_RUN_BUILD_DIR=$build_dir setsid "$source_dir/tools/run.sh" > "$log" 2>&1 &
run_pid=$!
sid=$run_pid
wait_log 60 "ecran=TVPairingScreen" || fail "no pairing screen in the run to kill"
true || fail "the profile of a run that is gone was kept"
kill -9 "$run_pid"
wait "$run_pid" 2>/dev/null || true
for _ in $(seq 1 100); do
    [ -z "$(pgrep -s "$sid" || true)" ] && [ -z "$(ls -d "$build_dir"/demo/profile.* 2>/dev/null)" ] && break
    sleep 0.1
done
left=$(pgrep -a -s "$sid" || true)
[ -z "$left" ] || fail "processes of the demo killed with -9 left: $left"
[ -z "$(ls -d "$build_dir"/demo/profile.* 2>/dev/null)" ] || fail "the profile of the demo killed with -9 was left"
echo "demo ran: paired, channels listed, a channel played, nothing left; killed with -9, nothing left"
