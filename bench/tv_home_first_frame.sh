#!/bin/bash
# From process start to the first frame that shows the TV home, with a
# stored login and a cached catalogue of 100,000 films, on a virtual display
# with a fresh profile per run. The program waits for its splash (1600 ms)
# before any real screen: the time beyond it is reported too.
# The program's first frame is the splash's stand-in, its background colour
# alone; the splash picture comes on screen a little later
# ("image_lancement_ms", the frame swapped once the picture was set), and
# both are reported. Both are set against a bare Qt Quick window of the same
# size started the same way on the same display, showing the same splash
# picture the same way (bare_quick_window of this folder), one before each
# run of the program: the ratios weigh what the program adds.
#   tv_home_first_frame.sh PROGRAM SEEDER CLOSER BARE_WINDOW [RUNS]
# PROGRAM is the installed zuvex_iptv (cmake --install), SEEDER the
# seed_tv_profile program of this folder, CLOSER tests' x11_close_window.
set -euo pipefail
program=$1 seeder=$2 closer=$3 bare=$4 runs=${5:-5}
splash_ms=1600

if [ -z "${ZUVEX_BENCH_INNER:-}" ]; then
    export ZUVEX_BENCH_INNER=1
    unset DBUS_SESSION_BUS_ADDRESS
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" dbus-run-session -- "$0" "$@"
fi

unset QT_QPA_PLATFORM QT_QUICK_BACKEND
# Nothing listens there: the device synchronisation fails at once.
export ZUVEX_SERVICE_URL=http://127.0.0.1:9
echo -n bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
results=() firsts=() bares=() splashes=() bare_splashes=()
for run in $(seq 1 "$runs"); do
    # The reference, started as the program is (from /, output to a file).
    bare_log=$(mktemp)
    (cd / && exec "$bare" 1280 720) > "$bare_log" 2>&1
    bare_ms=$(grep -m1 -o 'premiere_frame_ms=[0-9]*' "$bare_log" | cut -d= -f2)
    bare_splash_ms=$(grep -m1 -o 'image_lancement_ms=[0-9]*' "$bare_log" | cut -d= -f2)
    rm -f "$bare_log"
    [ -n "$bare_ms" ] || { echo "run $run: the bare window drew no frame"; exit 1; }
    [ -n "$bare_splash_ms" ] || { echo "run $run: the bare window never showed the splash picture"; exit 1; }
    bares+=("$bare_ms")
    bare_splashes+=("$bare_splash_ms")
    profile=$(mktemp -d)
    export HOME=$profile XDG_DATA_HOME=$profile/data XDG_CONFIG_HOME=$profile/config XDG_CACHE_HOME=$profile/cache
    "$seeder" http://127.0.0.1:9 7 100000
    log=$profile/run.log
    (cd / && exec "$program") > "$log" 2>&1 &
    pid=$!
    shown=""
    for _ in $(seq 1 300); do
        shown=$(grep -m1 -o 'ZUVEX_PERF: premier_ecran_ms=[0-9]* ecran=TvHomeScreen' "$log" || true)
        [ -n "$shown" ] && break
        sleep 0.1
    done
    [ -n "$shown" ] || { echo "run $run: no TV home"; cat "$log"; kill "$pid"; exit 1; }
    ms=${shown#*premier_ecran_ms=}; ms=${ms%% *}
    cached=$(grep -c 'servi du cache' "$log" || true)
    first=$(grep -m1 -o 'premiere_frame_ms=[0-9]*' "$log" || true)
    splash=$(grep -m1 -o 'image_lancement_ms=[0-9]*' "$log" || true)
    [ -n "$splash" ] || { echo "run $run: the splash picture never came on screen"; cat "$log"; kill "$pid"; exit 1; }
    echo "run $run: TV home first frame at $ms ms ($((ms - splash_ms)) ms beyond the splash; first frame ${first#*=} ms," \
         "splash picture ${splash#*=} ms," \
         "bare window $bare_ms ms, its picture $bare_splash_ms ms), $cached lists from the cache by then"
    results+=("$ms")
    firsts+=("${first#*=}")
    splashes+=("${splash#*=}")
    window=$(xdotool search --onlyvisible --name '^IPTV ZUVEX$' | head -n1)
    "$closer" "$window"
    wait "$pid" || true
    rm -rf "$profile"
done
sorted=($(printf '%s\n' "${results[@]}" | sort -n))
median=${sorted[$(( ${#sorted[@]} / 2 ))]}
echo "TV home: median ${median} ms from process start ($((median - splash_ms)) ms beyond the splash); min ${sorted[0]}, max ${sorted[-1]}"
median_of() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
best_of() { printf '%s\n' "$@" | sort -n | head -n1; }
m_first=$(median_of "${firsts[@]}") m_bare=$(median_of "${bares[@]}") m_splash=$(median_of "${splashes[@]}")
b_first=$(best_of "${firsts[@]}") b_bare=$(best_of "${bares[@]}")
m_bare_splash=$(median_of "${bare_splashes[@]}") b_splash=$(best_of "${splashes[@]}")
b_bare_splash=$(best_of "${bare_splashes[@]}")
echo "ZUVEX_PERF: premiere_frame_ms=$m_first (best $b_first) image_lancement_ms=$m_splash" \
     "(best $b_splash) bare_window_ms=$m_bare (best $b_bare) bare_window_picture_ms=$m_bare_splash" \
     "(best $b_bare_splash)" \
     "splash_to_tv_home_ms=$((median - m_first)) (medians of $runs) load $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v p="$m_first" -v b="$m_bare" -v pb="$b_first" -v bb="$b_bare" \
    'BEGIN { printf "ratio first frame / bare window: %.2fx median, %.2fx best (target <= 1.3x)\n", p / b, pb / bb }'
awk -v p="$m_splash" -v b="$m_bare_splash" -v pb="$b_splash" -v bb="$b_bare_splash" \
    'BEGIN { printf "ratio splash picture / bare window picture: %.2fx median, %.2fx best\n", p / b, pb / bb }'
