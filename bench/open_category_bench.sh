#!/bin/bash
# Opening a film category of FILMS films (200,000 by default) in the real
# program, on a virtual display with a private bus, as a user does it with
# the remote: a paired TV with an empty catalogue cache, the films section,
# the first category (all the films) opened with OK. The provider serves
# every poster as a real picture on loopback, as a provider's image host
# does.
#   open_category_bench.sh PROGRAM PROVIDER SEEDER CLOSER [RUNS] [FILMS] [ARTEFACT_DIR]
# With UNREACHABLE_COVERS=1 in the environment, the series' covers point at
# hosts that do not resolve (a provider whose picture host is gone).
# PROGRAM is the installed zuvex_iptv (cmake --install of the release
# build), PROVIDER this folder's big_catalogue_provider, SEEDER its
# seed_tv_profile, CLOSER the tests' x11_close_window.
#
# Two cases, each on a fresh profile and a fresh program:
#   a. network: OK on the category as soon as its card shows, while the
#      section's complete film list (the same 200,000 films) is still
#      loading, as on a first visit;
#   b. loaded: OK once the complete list has been loaded, decoded and
#      written to the cache (the program has been idle for two seconds).
# Figures per opening:
#   key_to_posters_ms  from the selection of the category to the first frame
#                      on screen with its posters, the first row of tiles
#                      (the program's own line);
#   key_to_pictures_ms from the selection to the first frame on screen in
#                      which every poster in view shows its picture, faded
#                      in, with no poster added after (the program's own
#                      line, ZUVEX_PERF_PICTURES);
#   script_ms          from the key press to that line on the script's clock
#                      (xdotool and log polling included);
#   request_after_ms   from the key press to the category request reaching
#                      the provider;
#   worst_stall_ms     the interface thread's worst lateness of a 1 ms timer
#                      from the key to the pictures (the program measures it when
#                      ZUVEX_PERF_BLOCAGES is set);
#   idle_floor_ms      the same lateness over four idle seconds after;
#   renderer_cpu_ms    processor time of the renderer's threads (Qt's render
#                      thread and Mesa's llvmpipe) from the key to the posters.
# References, side by side in the same run: the transfer of the category's
# answer over loopback by curl, and a bare simdjson parse of it (the
# provider's best of 7, warm parser, padded buffer).
set -euo pipefail
program=$1 provider_bin=$2 seeder=$3 closer=$4 runs=${5:-3} films=${6:-200000} artefacts=${7:-}

if [ -z "${ZUVEX_BENCH_INNER:-}" ]; then
    export ZUVEX_BENCH_INNER=1
    unset DBUS_SESSION_BUS_ADDRESS
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" dbus-run-session -- "$0" "$@"
fi

unset QT_QPA_PLATFORM QT_QUICK_BACKEND
# Nothing listens there: the device synchronisation fails at once.
export ZUVEX_SERVICE_URL=http://127.0.0.1:9
export ZUVEX_PERF_BLOCAGES=1 ZUVEX_PERF_PICTURES=1
echo -n bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
work=$(mktemp -d)
pid="" provider_pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "$provider_pid" ] && kill "$provider_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$provider_bin" "$work/provider" "$films" 50000 20000 ${UNREACHABLE_COVERS:+unreachable-covers} \
    > "$work/requests.log" 2>&1 &
provider_pid=$!
for _ in $(seq 1 600); do
    [ -f "$work/provider" ] && [ "$(wc -l < "$work/provider")" -ge 3 ] && break
    sleep 0.1
done
provider=$(sed -n 's/^provider=//p' "$work/provider")
bare=$(sed -n 's/^bare_parse_ms=//p' "$work/provider")
answer_bytes=$(sed -n 's/^films_bytes=//p' "$work/provider")
[ -n "$provider" ] || { echo "the provider did not start"; exit 1; }
category_url="$provider/player_api.php?username=bench&password=bench-password&action=get_vod_streams&category_id=1"
transfer() {
    local best="" t
    for _ in 1 2 3; do
        t=$(curl -s -o /dev/null -w '%{time_total}' "$category_url")
        t=$(awk -v t="$t" 'BEGIN { printf "%d", t * 1000 }')
        if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    echo "$best"
}
transfer_ms=$(transfer)
echo "answer of the category: $answer_bytes bytes; transfer by curl ${transfer_ms} ms (best of 3);" \
     "bare simdjson parse ${bare} ms (best of 7)"

now_ms() { date +%s%3N; }
# The program's processor time in ticks, less the renderer's threads: a
# focused category card's light sweep keeps them drawing all the time.
cpu_ticks() {
    local t total=0
    for t in /proc/"$pid"/task/*; do
        case $(cat "$t/comm" 2>/dev/null) in llvmpipe-* | QSGRenderThread) continue ;; esac
        total=$((total + $(awk '{ print $14 + $15 }' "$t/stat" 2>/dev/null || echo 0)))
    done
    echo "$total"
}
# The renderer's threads' processor time in ticks.
renderer_ticks() {
    local t total=0
    for t in /proc/"$pid"/task/*; do
        case $(cat "$t/comm" 2>/dev/null) in
            llvmpipe-* | QSGRenderThread) total=$((total + $(awk '{ print $14 + $15 }' "$t/stat" 2>/dev/null || echo 0))) ;;
        esac
    done
    echo "$total"
}
# Waits until the program, its renderer aside, has used under 15 % of a
# core for two seconds in a row, at most $1 seconds.
wait_idle() {
    local quiet=0 before now
    before=$(cpu_ticks)
    for _ in $(seq 1 "$1"); do
        sleep 1
        now=$(cpu_ticks)
        if [ $((now - before)) -lt 15 ]; then
            quiet=$((quiet + 1))
            [ "$quiet" -ge 2 ] && return 0
        else
            quiet=0
        fi
        before=$now
    done
    return 1
}
key() {
    local k
    for k in "$@"; do
        xdotool key "$k"
        sleep 0.6
    done
}
# The worst blocage_ms of the lines logged between two instants (epoch ms;
# a line covers the second before it).
worst_stall() {
    grep -o 'blocage_ms=[0-9.]* epoch_ms=[0-9]*' "$log" |
        awk -v from="$1" -v to="$2" '{ split($1, b, "="); split($2, e, "=");
            if (e[2] > from && e[2] - 1000 <= to && b[2] > w) w = b[2] } END { printf "%.1f", w }'
}

declare -A key_ms pictures_ms script_ms request_ms stall_ms floor_ms render_ms
for run in $(seq 1 "$runs"); do
    for case in a b; do
        profile=$(mktemp -d -p "$work")
        export HOME=$profile XDG_DATA_HOME=$profile/data XDG_CONFIG_HOME=$profile/config XDG_CACHE_HOME=$profile/cache
        "$seeder" "$provider" 7 0
        log=$profile/run.log
        (cd / && exec "$program") > "$log" 2>&1 &
        pid=$!
        for _ in $(seq 1 300); do grep -q 'ecran=TvHomeScreen' "$log" && break; sleep 0.1; done
        grep -q 'ecran=TvHomeScreen' "$log" || { echo "no TV home"; tail -n 30 "$log"; exit 1; }
        window=$(xdotool search --onlyvisible --name '^IPTV ZUVEX$' | head -n1)
        xdotool windowfocus --sync "$window" 2>/dev/null || true
        # The pointer off every focus stop.
        xdotool mousemove 4 1076
        sleep 2
        # The films section: its favourites folder takes the focus, the
        # first category is right of it.
        requests_before=$(wc -l < "$work/requests.log")
        key Down Down Return
        if [ "$case" = a ]; then
            for _ in $(seq 1 100); do
                tail -n +$((requests_before + 1)) "$work/requests.log" | grep -q 'get_vod_categories' && break
                sleep 0.1
            done
            sleep 1
        else
            wait_idle 180 || { echo "the program did not settle"; exit 1; }
        fi
        key Right
        requests_before=$(wc -l < "$work/requests.log")
        shown_before=$(grep -c 'categorie_affiches_ms=' "$log" || true)
        pictured_before=$(grep -c 'categorie_images_ms=' "$log" || true)
        drawn_before=$(renderer_ticks)
        start=$(now_ms)
        xdotool key Return
        for _ in $(seq 1 3000); do
            [ "$(grep -c 'categorie_affiches_ms=' "$log" || true)" -gt "$shown_before" ] && break
            kill -0 "$pid" 2>/dev/null || { echo "program ended"; tail -n 30 "$log"; exit 1; }
            sleep 0.02
        done
        end=$(now_ms)
        drawing=$(( ($(renderer_ticks) - drawn_before) * 1000 / $(getconf CLK_TCK) ))
        line=$(grep 'categorie_affiches_ms=' "$log" | tail -n1)
        shown=$(echo "$line" | grep -o 'categorie_affiches_ms=[0-9]*' | cut -d= -f2)
        count=$(echo "$line" | grep -o 'affiches=[0-9]*' | cut -d= -f2)
        [ -n "$shown" ] || { echo "no posters"; tail -n 30 "$log"; exit 1; }
        for _ in $(seq 1 1500); do
            [ "$(grep -c 'categorie_images_ms=' "$log" || true)" -gt "$pictured_before" ] && break
            sleep 0.02
        done
        pictured=$(grep 'categorie_images_ms=' "$log" | tail -n1 | grep -o 'categorie_images_ms=[0-9-]*' | cut -d= -f2)
        in_view=$(grep 'categorie_images_ms=' "$log" | tail -n1 | grep -o 'images=[0-9]*' | cut -d= -f2)
        [ -n "$pictured" ] || { echo "the posters in view never all showed their pictures"; tail -n 30 "$log"; exit 1; }
        pictures_asked=$(tail -n +$((requests_before + 1)) "$work/requests.log" | grep -c '^picture' || true)
        pictures_span=$(tail -n +$((requests_before + 1)) "$work/requests.log" |
            awk -v s="$start" '$1 == "picture" { if (!f) f = $4 - s; l = $4 - s } END { printf "%s-%s", f, l }')
        asked=$(tail -n +$((requests_before + 1)) "$work/requests.log" | awk '$2 == "get_vod_streams" && $3 == "1" { print $4; exit }')
        request_after=$([ -n "$asked" ] && echo $((asked - start)) || echo "none")
        sleep 1
        [ -n "$artefacts" ] && mkdir -p "$artefacts" && import -window root "$artefacts/open_category_${case}_$run.png"
        stall=$(worst_stall "$start" "$((start + pictured))")
        wait_idle 180 || true
        idle_from=$(now_ms)
        sleep 4.2
        floor=$(worst_stall "$idle_from" "$(now_ms)")
        echo "run $run case $case: key_to_posters_ms=$shown key_to_pictures_ms=$pictured ($in_view in view," \
             "$pictures_asked pictures asked $pictures_span ms after the key) script_ms=$((end - start)) posters=$count" \
             "request_after_ms=$request_after worst_stall_ms=$stall idle_floor_ms=$floor renderer_cpu_ms=$drawing" \
             "load $(cut -d' ' -f1-3 /proc/loadavg)"
        key_ms[$case]+="$shown " pictures_ms[$case]+="$pictured " script_ms[$case]+="$((end - start)) " request_ms[$case]+="$request_after "
        stall_ms[$case]+="$stall " floor_ms[$case]+="$floor " render_ms[$case]+="$drawing "
        "$closer" "$window"
        for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill "$pid" 2>/dev/null || true
        pid=""
        rm -rf "$profile"
    done
done

stats() { printf '%s\n' $1 | sort -g | awk '{ v[NR] = $1 } END { printf "best %s median %s", v[1], v[int((NR + 1) / 2)] }'; }
for case in a b; do
    label=$([ "$case" = a ] && echo "network" || echo "full list loaded")
    echo "case $case ($label), $runs runs: key_to_posters_ms $(stats "${key_ms[$case]}");" \
         "key_to_pictures_ms $(stats "${pictures_ms[$case]}");" \
         "script_ms $(stats "${script_ms[$case]}"); worst_stall_ms $(stats "${stall_ms[$case]}");" \
         "idle_floor_ms $(stats "${floor_ms[$case]}"); renderer_cpu_ms $(stats "${render_ms[$case]}");" \
         "request_after_ms ${request_ms[$case]}"
done
best_a=$(printf '%s\n' ${key_ms[a]} | sort -n | head -n1)
best_b=$(printf '%s\n' ${key_ms[b]} | sort -n | head -n1)
awk -v a="$best_a" -v b="$best_b" -v t="$transfer_ms" -v p="$bare" 'BEGIN {
    bound = t + 3 * p + 500
    printf "target a: key to posters <= transfer + 3 x bare parse + 500 ms = %d ms; best %d ms: %s\n", bound, a, a <= bound ? "met" : "NOT met"
    printf "target b: key to posters <= 1000 ms; best %d ms: %s\n", b, b <= 1000 ? "met" : "NOT met" }'
