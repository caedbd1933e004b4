#!/bin/bash
# Zap time in the player against bare libmpv, on a virtual display: the
# installed program, driven by keys, opens the live channels of a loopback
# provider (fake peers serving a generated stream with one keyframe a
# second, a burst of one second then paced), the remote zaps ZAPS times, and each zap is timed
# from the key press to the first new picture by the program's own
# "ZUVEX_PERF: zap_touche_image_ms=" line (the key as the player handles it),
# by its "premiere_image_ms=" line (open to picture) and, as an upper bound,
# on the script's clock (xdotool start-up and log polling included).
# Then bare libmpv opens the same stream ZAPS times (mpv_first_picture),
# drawing its pictures through the render API as the player does, once with
# the engine's defaults and once with its own "low-latency" profile (the one
# the player asks for live channels); the faster of the two is the reference.
# Run from a dev build (the fake peers and the login seeder are test tools):
#   player_zap_bench.sh PROGRAM PEERS SEEDER CLOSER MPV_FIRST_PICTURE [ZAPS]
set -euo pipefail
program=$1 peers=$2 seeder=$3 closer=$4 bare=$5 zaps=${6:-12}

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
(cd / && exec "$program") > "$log" 2>&1 &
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

keyed=() sent=()
for i in $(seq 1 "$zaps"); do
    before=$(pictures)
    start=$(date +%s%N)
    xdotool key Down
    sent+=($(( ($(date +%s%N) - start) / 1000000 )))
    while [ "$(pictures)" -le "$before" ]; do
        kill -0 "$pid" 2>/dev/null || { echo "program ended"; exit 1; }
        sleep 0.005
    done
    keyed+=($(( ($(date +%s%N) - start) / 1000000 )))
    sleep 1.5
done
"$closer" "$window"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
pid=""
opened=($(grep -o 'premiere_image_ms=[0-9]*' "$log" | tail -n "$zaps" | cut -d= -f2))
inside=($(grep -o 'zap_touche_image_ms=[0-9]*' "$log" | tail -n "$zaps" | cut -d= -f2))
grep 'ZUVEX_PERF: premiere_image_ms=' "$log" | tail -n "$zaps"
[ "${#inside[@]}" -eq "$zaps" ] || { echo "expected $zaps zap lines, got ${#inside[@]}"; exit 1; }

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# One field of the reference's lines, e.g. field mpv_nu_ms "$out".
field() { echo "$2" | grep -o "$1=[0-9]*" | cut -d= -f2; }
m_bare=""
for options in "" "profile=low-latency"; do
    # shellcheck disable=SC2086 # the options are words
    out=$("$bare" "$provider/live/alpha/alpha-pw/111.ts" "$zaps" $options 2> /dev/null | grep '^ZUVEX_PERF: ')
    [ "$(echo "$out" | wc -l)" -eq "$zaps" ] || { echo "bare libmpv failed (${options:-defaults})"; exit 1; }
    shown=$(median $(field mpv_nu_ms "$out")) drawn=$(median $(field mpv_dessin_ms "$out"))
    width=$(median $(field mpv_largeur_ms "$out"))
    echo "bare libmpv (${options:-defaults}): mpv_nu_ms=$shown mpv_dessin_ms=$drawn mpv_largeur_ms=$width (medians of $zaps)"
    if [ -z "$m_bare" ] || [ "$shown" -lt "$m_bare" ]; then m_bare=$shown; fi
done

m_script=$(median "${keyed[@]}") m_key=$(median "${inside[@]}") m_open=$(median "${opened[@]}")
m_sent=$(median "${sent[@]}")
worst_key=$(printf '%s\n' "${inside[@]}" | sort -n | tail -n1)
echo "ZUVEX_PERF: zap_touche_image_ms=$m_key (worst $worst_key) zap_ouverture_image_ms=$m_open" \
     "script_touche_image_ms=$m_script xdotool_ms=$m_sent mpv_nu_ms=$m_bare (medians of $zaps)" \
     "load $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v k="$m_key" -v s="$m_script" -v b="$m_bare" \
    'BEGIN { printf "ratio key-to-picture / bare libmpv: %.2fx in the program (target <= 1.2x); %.2fx on the script clock (xdotool and log polling included)\n", k / b, s / b }'
