#!/bin/bash
# Installs what is missing, builds the program and starts it.
#   tools/run.sh                      the demo: the program against a local demo
#                                     provider and maker's service, paired by itself
#   tools/run.sh --touch              the same demo on the touch interface,
#                                     opened on its playlist form
#   tools/run.sh --service URL [ARG]  the program against the maker's service at
#                                     URL, in your own profile
# The demo runs in a profile of its own under build/dev/demo, with a private
# Secret Service, so nothing of it reaches your own profile or keyring; the
# program, the peers and that service stop when the program closes (Ctrl-C
# too).
set -eu
cd "$(dirname "$0")/.."
root=$PWD
build=${ZUVEX_RUN_BUILD_DIR:-build/dev}
case $build in /*) ;; *) build=$root/$build ;; esac

touch=0
service_url=""
case "${1:-}" in
--touch) touch=1; shift ;;
--service)
    [ $# -ge 2 ] || { echo "usage: tools/run.sh --service URL [ARGUMENTS...]" >&2; exit 2; }
    service_url=$2
    shift 2
    ;;
esac

if [ -z "${ZUVEX_RUN_BUILD_DIR:-}" ]; then
    tools/install-deps.sh
    cmake --preset dev
fi

if [ -n "$service_url" ]; then
    cmake --build "$build" --target zuvex_iptv app
    # Not exec'd: the program times its start-up from its process's start,
    # which an exec would move back to this script's start (install and
    # build included).
    ZUVEX_SERVICE_URL=$service_url "$build/stage/zuvex_iptv" "$@"
    exit
fi

# ---- the demo ----
cmake --build "$build" --target zuvex_iptv app zuvex_demo_peers
mkdir -p "$build/demo"
# One short clip with sound, made once, served for every channel, film and
# episode.
if [ ! -s "$build/demo/clip.ts" ]; then
    ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=640x360:rate=25 \
        -f lavfi -i sine=frequency=440:sample_rate=48000 -t 10 \
        -c:v mpeg2video -g 25 -q:v 4 -c:a mp2 -f mpegts "$build/demo/clip.ts.part"
    mv "$build/demo/clip.ts.part" "$build/demo/clip.ts"
fi

# A profile whose run is gone (a run killed with -9, a machine that went
# down) is removed by the next run: its run.pid names no live tools/run.sh.
for old in "$build"/demo/profile.*; do
    [ -d "$old" ] || continue
    run=$(cat "$old/run.pid" 2>/dev/null || true)
    case $run in ''|*[!0-9]*) ;; *)
        tr '\0' ' ' < "/proc/$run/cmdline" 2>/dev/null | grep -q 'run\.sh' && continue ;;
    esac
    rm -rf "$old"
done
profile=$(mktemp -d "$build/demo/profile.XXXXXX")
echo $$ > "$profile/run.pid"
pid=""
# Every process the demo starts, a line each, for the watcher below.
: > "$profile/pids"
started() { echo "$1" >> "$profile/pids"; }
stop_started() {
    local p
    while read -r p; do kill "$p" 2>/dev/null; done < "$profile/pids"
}
# A kill -9 of this script runs no trap: a watcher of its own, which the
# kill does not reach, then ends what the demo started and removes its
# profile. It waits with the shell's own read on a fifo nobody writes to,
# so that it leaves no sleep behind when it is ended itself.
mkfifo "$profile/watch"
# A process that has ended but is not yet reaped (a zombie) is not running:
# kill -0 would still reach it.
running() {
    local stat
    { read -r stat < "/proc/$1/stat"; } 2>/dev/null || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}
(
    set +e
    trap - EXIT
    exec 9<> "$profile/watch"
    while kill -0 $$ 2>/dev/null; do read -r -t 0.5 -u 9 _ || true; done
    stop_started
    for _ in $(seq 1 50); do
        alive=0
        while read -r p; do running "$p" && alive=1; done < "$profile/pids"
        [ "$alive" = 0 ] && break
        read -r -t 0.1 -u 9 _ || true
    done
    while read -r p; do kill -9 "$p" 2>/dev/null; done < "$profile/pids"
    rm -rf "$profile"
) > /dev/null 2>&1 &
watcher_pid=$!
cleanup() {
    # Whatever already ended, the rest still goes.
    set +e
    trap - EXIT INT TERM
    kill "$watcher_pid" 2>/dev/null
    stop_started
    wait 2>/dev/null
    rm -rf "$profile"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
fail() { echo "demo: $*" >&2; exit 1; }

echo "demo: a private Secret Service keeps the demo's login apart from your keyring"
# The bus stays this script's child (no --fork, which would put it in a
# session of its own), so the watcher and a look at the session find it.
dbus-daemon --session --nofork --nopidfile --print-address=3 3> "$profile/bus" &
started "$!"
for _ in $(seq 1 100); do [ -s "$profile/bus" ] && break; sleep 0.05; done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$profile/bus")
[ -n "$DBUS_SESSION_BUS_ADDRESS" ] || fail "the demo's session bus did not start"
export DBUS_SESSION_BUS_ADDRESS
export HOME=$profile XDG_DATA_HOME=$profile/data XDG_CONFIG_HOME=$profile/config XDG_CACHE_HOME=$profile/cache
echo -n demo | gnome-keyring-daemon --foreground --unlock --components=secrets > /dev/null 2>&1 &
started "$!"

# The peers: start_peers, ctl and wait_for, as the end-to-end runs use them.
. "$root/tests/e2e/fake_peers.sh"
start_peers "$build/tools/zuvex_demo_peers" "$profile/peers.log" "$build/demo/clip.ts"
started "$peers_pid"
provider=$(sed -n 's/^provider=//p' "$profile/peers")

if [ "$touch" = 1 ]; then
    # The touch interface takes a playlist only from its form (the landing
    # page's cards lead to a cloud sign-in this build does not have): the
    # demo opens on the form, and the user types the demo's login into it.
    export ZUVEX_TEST_TOUCH=1 ZUVEX_TEST_ROUTE=/credentials
    echo "demo: on the playlist form, type the server address $provider, the user demo and the password demo, then Valider"
fi

echo "demo: provider $provider (user demo, password demo), maker's service $service"
"$build/stage/zuvex_iptv" "$@" &
pid=$!
started "$pid"

if [ "$touch" = 0 ]; then
    # The phone's part: once the program shows its code, the demo playlist
    # is attached to it, a moment later so that the code can be seen.
    code_asked() { [ "$(ctl /code-asked)" = 1 ]; }
    if wait_for 60 code_asked; then
        sleep 3
        kill -0 "$pid" 2>/dev/null && ctl /pair > /dev/null && echo "demo: paired with the demo playlist"
    fi
fi
status=0
wait "$pid" || status=$?
pid=""
exit "$status"
