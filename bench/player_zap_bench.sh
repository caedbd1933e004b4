#!/bin/bash
# Zap time in the player against bare libmpv, on a virtual display, both
# timed to the new channel's first picture on screen: the installed program,
# driven by keys, opens the live channels of a loopback provider (fake peers
# serving a generated stream with one keyframe a second, a burst of one
# second then paced) and the remote zaps; bare libmpv (mpv_first_picture)
# opens the same stream again and again on one player with the options the
# player asks for live channels ("profile=low-latency"), drawing every
# picture through the render API into a window of the player's size. The two
# take turns: ROUNDS rounds of ZAPS/ROUNDS zaps of the program, then as many
# opens of the reference (after one open not counted, its process's first),
# the program frozen (SIGSTOP) meanwhile so that its playback does not draw
# beside the reference.
# Program figures per zap, from the zap key as the player handles it:
#   zap_touche_dessin_ms  to the window's frame swapped after the video
#                         view's first draw once the new stream's picture
#                         was reported (the picture on screen);
#   zap_touche_image_ms   to that report (libmpv's first video-out-params
#                         with a width);
#   script_touche_ms      the key press to the dessin line on the script's
#                         clock (xdotool start-up and log polling included).
# Reference per open, from "loadfile": mpv_dessin_ms (the swap after the
# first draw of the new stream's picture) and mpv_nu_ms (the report).
# Run from a dev build (the fake peers and the login seeder are test tools):
#   player_zap_bench.sh PROGRAM PEERS SEEDER CLOSER MPV_FIRST_PICTURE [ZAPS] [ROUNDS]
set -euo pipefail
program=$1 peers=$2 seeder=$3 closer=$4 bare=$5 zaps=${6:-12} rounds=${7:-4}
per_round=$(( (zaps + rounds - 1) / rounds ))

if [ -z "${ZUVEX_BENCH_INNER:-}" ]; then
    export ZUVEX_BENCH_INNER=1
    unset DBUS_SESSION_BUS_ADDRESS
    exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" dbus-run-session -- "$0" "$@"
fi

profile=$(mktemp -d)
peers_pid="" pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "$peers_pid" ] && kill "$peers_pid" 2>/dev/null || true
    rm -rf "$profile"
}
trap cleanup EXIT
export HOME=$profile XDG_DATA_HOME=$profile/data XDG_CONFIG_HOME=$profile/config XDG_CACHE_HOME=$profile/cache
unset QT_QPA_PLATFORM QT_QUICK_BACKEND
echo -n bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1

ffmpeg -loglevel error -y -f lavfi -i smptebars=size=320x240:rate=25 -t 10 -c:v mpeg2video -g 25 -q:v 4 \
    -f mpegts "$profile/live.ts"
rate=$(( $(stat -c %s "$profile/live.ts") / 10 ))
"$peers" "$profile/peers" "$profile/live.ts" "$rate" "$profile/live.ts" > /dev/null 2>&1 &
peers_pid=$!
for _ in $(seq 1 100); do
    [ -f "$profile/peers" ] && [ "$(wc -l < "$profile/peers")" -ge 3 ] && break
    sleep 0.1
done
provider=$(sed -n 's/^provider=//p' "$profile/peers")
export ZUVEX_SERVICE_URL=$(sed -n 's/^service=//p' "$profile/peers")
"$seeder" "$provider" alpha alpha-pw

log=$profile/run.log
(cd / && ZUVEX_PERF_ZAP=1 exec "$program") > "$log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do grep -q 'ecran=TvHomeScreen' "$log" && break; sleep 0.1; done
grep -q 'ecran=TvHomeScreen' "$log" || { echo "no TV home"; tail -n 30 "$log"; exit 1; }
window=$(xdotool search --onlyvisible --name '^IPTV ZUVEX$' | head -n1)
xdotool windowfocus --sync "$window" 2>/dev/null || true
# The pointer off every focus stop; then by keys the live section's first
# category and its first channel, as a viewer gets there.
xdotool mousemove 4 716
sleep 3
for k in Down Return Right Right Return; do xdotool key "$k"; sleep 0.6; done
sleep 1.5
for k in Down Down Left Return; do xdotool key "$k"; sleep 0.4; done
pictures() { grep -c 'ZUVEX_PERF: premiere_image_ms=' "$log" || true; }
for _ in $(seq 1 300); do [ "$(pictures)" -ge 1 ] && break; sleep 0.1; done
[ "$(pictures)" -ge 1 ] || { echo "no first picture"; tail -n 30 "$log"; exit 1; }
sleep 3.5   # the controls hide; the arrows zap from then on

drawn_lines() { grep -c 'ZUVEX_PERF: zap_touche_dessin_ms=' "$log" || true; }
keyed=() sent=() bare_drawn=() bare_shown=()
for round in $(seq 1 "$rounds"); do
    for _ in $(seq 1 "$per_round"); do
        before=$(drawn_lines)
        start=$(date +%s%N)
        xdotool key Down
        sent+=($(( ($(date +%s%N) - start) / 1000000 )))
        while [ "$(drawn_lines)" -le "$before" ]; do
            kill -0 "$pid" 2>/dev/null || { echo "program ended"; exit 1; }
            [ $(( ($(date +%s%N) - start) / 1000000 )) -lt 20000 ] || { echo "no picture 20 s after a zap"; tail -n 30 "$log"; exit 1; }
            sleep 0.005
        done
        keyed+=($(( ($(date +%s%N) - start) / 1000000 )))
        sleep 1.5
    done
    # The reference's turn, the program frozen.
    kill -STOP "$pid"
    out=$("$bare" "$provider/live/alpha/alpha-pw/111.ts" $((per_round + 1)) profile=low-latency 2> /dev/null |
        grep '^ZUVEX_PERF: mpv_' | tail -n +2)
    kill -CONT "$pid"
    [ "$(echo "$out" | wc -l)" -eq "$per_round" ] || { echo "bare libmpv failed in round $round"; exit 1; }
    bare_drawn+=($(echo "$out" | grep -o 'mpv_dessin_ms=[0-9]*' | cut -d= -f2))
    bare_shown+=($(echo "$out" | grep -o 'mpv_nu_ms=[0-9]*' | cut -d= -f2))
    echo "round $round: program dessin $(grep -o 'zap_touche_dessin_ms=[0-9]*' "$log" | tail -n "$per_round" | cut -d= -f2 | tr '\n' ' ')" \
         "| bare dessin $(echo "$out" | grep -o 'mpv_dessin_ms=[0-9]*' | cut -d= -f2 | tr '\n' ' ')" \
         "| load $(cut -d' ' -f1-3 /proc/loadavg)"
    # The player takes up its stream again before the next zap.
    sleep 3
done
"$closer" "$window"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
pid=""
total=$((per_round * rounds))
drawn=($(grep -o 'zap_touche_dessin_ms=[0-9]*' "$log" | cut -d= -f2))
inside=($(grep -o 'zap_touche_image_ms=[0-9]*' "$log" | tail -n "$total" | cut -d= -f2))
[ "${#drawn[@]}" -eq "$total" ] || { echo "expected $total zap lines, got ${#drawn[@]}"; exit 1; }

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
worst() { printf '%s\n' "$@" | sort -n | tail -n1; }
m_drawn=$(median "${drawn[@]}") m_key=$(median "${inside[@]}") m_script=$(median "${keyed[@]}")
m_sent=$(median "${sent[@]}") m_bare=$(median "${bare_drawn[@]}") m_bare_shown=$(median "${bare_shown[@]}")
echo "ZUVEX_PERF: zap_touche_dessin_ms=$m_drawn (worst $(worst "${drawn[@]}")) zap_touche_image_ms=$m_key" \
     "script_touche_ms=$m_script xdotool_ms=$m_sent mpv_dessin_ms=$m_bare (worst $(worst "${bare_drawn[@]}"))" \
     "mpv_nu_ms=$m_bare_shown (medians of $total, $rounds rounds in turns) load $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v d="$m_drawn" -v b="$m_bare" -v k="$m_key" -v n="$m_bare_shown" \
    'BEGIN { printf "ratio key to picture on screen / bare libmpv: %.2fx (target <= 1.2x); to the report: %.2fx\n", d / b, k / n }'
